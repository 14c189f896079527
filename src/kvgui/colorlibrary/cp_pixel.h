// The colour arithmetic, written once for one pixel (float) and for a vector of pixels side by side
// (vfloat). The per-pixel reference path and the block path instantiate the same templates, so
// both run the same IEEE operations in the same order and give the same bytes. Branches are
// selects: every lane computes both sides and keeps the one its condition picks.
//
// Everything here has internal linkage: translation units compiled for different instruction
// sets each keep their own copy.
#pragma once

#include "cp_tables.h"

#include <cstdint>

namespace cp {
namespace {

// As wide as the instruction set compiled for handles natively; wider vectors would be split
// into one lane at a time.
#ifdef __AVX2__
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;
#endif
using vfloat = float __attribute__((vector_size(kLanes * sizeof(float))));
using vmask = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));
using vdouble = double __attribute__((vector_size(kLanes * sizeof(double))));

template <class V>
using Mask = decltype(V{} < V{});

inline float select(bool mask, float a, float b) { return mask ? a : b; }
inline vfloat select(vmask mask, vfloat a, vfloat b) {
    return reinterpret_cast<vfloat>((mask & reinterpret_cast<vmask>(a)) | (~mask & reinterpret_cast<vmask>(b)));
}

inline bool any(bool mask) { return mask; }
inline bool any(vmask mask) {
    uint64_t halves[kLanes / 2];
    __builtin_memcpy(halves, &mask, sizeof halves);
    uint64_t folded = 0;
    for (uint64_t half : halves) {
        folded |= half;
    }
    return folded != 0;
}

inline bool both(bool a, bool b) { return a && b; }
inline vmask both(vmask a, vmask b) { return a & b; }

template <class V>
inline V splat(float x) {
    if constexpr (sizeof(V) == sizeof(float)) {
        return x;
    } else {
        V v{};
        for (int lane = 0; lane < kLanes; ++lane) {
            v[lane] = x;
        }
        return v;
    }
}

// The mean is taken in double precision and stored as float.
inline float mean3(float r, float g, float b) {
    return static_cast<float>((static_cast<double>(r) + static_cast<double>(g) + static_cast<double>(b)) / 3.0);
}
inline vfloat mean3(vfloat r, vfloat g, vfloat b) {
    const vdouble sum =
        __builtin_convertvector(r, vdouble) + __builtin_convertvector(g, vdouble) + __builtin_convertvector(b, vdouble);
    return __builtin_convertvector(sum / 3.0, vfloat);
}

template <class V>
inline V max2(V a, V b) {
    return select(b > a, b, a);
}
template <class V>
inline V min2(V a, V b) {
    return select(b < a, b, a);
}
template <class V>
inline V clamp01(V x) {
    return select(x < 0.0f, splat<V>(0.0f), select(x > 1.0f, splat<V>(1.0f), x));
}
template <class V>
inline V chroma(V r, V g, V b) {
    return max2(max2(r, g), b) - min2(min2(r, g), b);
}

template <class V>
inline Mask<V> outsideUnit(V r, V g, V b) {
    return (r < 0.0f) | (r > 1.0f) | (g < 0.0f) | (g > 1.0f) | (b < 0.0f) | (b > 1.0f);
}

// Membership in a range bounded by planes: the smallest plane value, 0 once any is 0 or below.
template <class V>
inline V planeMembership(const Plane* planes, int count, V r, V g, V b) {
    V w = splat<V>(1.0f);
    Mask<V> outside{};
    for (int i = 0; i < count; ++i) {
        const Plane& p = planes[i];
        const V v = ((p.r * r + p.g * g) + p.b * b) + p.offset;
        w = select(v < w, v, w);
        outside |= (v <= 0.0f);
    }
    return select(outside, splat<V>(0.0f), w);
}

// A ramp lowers the membership to its own value where that is smaller, to 0 where it is not positive.
template <class V>
inline V lowerTo(V w, V t) {
    return select(t < w, select(t <= 0.0f, splat<V>(0.0f), t), w);
}

template <class V>
inline V lightnessRamp(const float ramp[2], V r, V g, V b, V w) {
    return lowerTo(w, (((r + g) + b) - ramp[0]) * ramp[1]);
}
template <class V>
inline V chromaRamp(const float ramp[2], V c, V w) {
    return lowerTo(w, (c - ramp[0]) * ramp[1]);
}

// Brings a pixel back into [0, 1] keeping its hue; softness lets part of the overshoot remain.
template <class V>
inline void fitGamut(V& r, V& g, V& b, float softness) {
    const Mask<V> outside = outsideUnit(r, g, b);
    if (!any(outside)) {
        return;
    }
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    V dr = r - m;
    V dg = g - m;
    V db = b - m;
    const V hi = max2(max2(dr, dg), db);
    const V lo = min2(min2(dr, dg), db);

    const Mask<V> wide = (hi - lo) >= 1.0f;
    const V f = 1.0f / (hi - lo);
    V narrowOffset = splat<V>(0.0f);
    narrowOffset = select(hi + mc > 1.0f, (1.0f - hi) - mc, narrowOffset);
    narrowOffset = select(lo + mc < 0.0f, -lo - mc, narrowOffset);
    V o = select(wide, -(f * lo + mc), narrowOffset);
    dr = select(wide, dr * f, dr);
    dg = select(wide, dg * f, dg);
    db = select(wide, db * f, db);

    const Mask<V> tooBright = o < -1e-6f;
    const Mask<V> tooDark = o > 1e-6f;
    const V brightScale = ((1.0f - mc) - o * softness) / ((1.0f - mc) - o);
    const V darkScale = (o * softness + mc) / (o + mc);
    const V k = select(tooBright, brightScale, darkScale);
    const Mask<V> soften = tooBright | tooDark;
    dr = select(soften, dr * k, dr);
    dg = select(soften, dg * k, dg);
    db = select(soften, db * k, db);
    o = select(soften, o * softness, o);

    r = select(outside, (dr + mc) + o, r);
    g = select(outside, (dg + mc) + o, g);
    b = select(outside, (db + mc) + o, b);
}

// Pulls runaway values back before later mutations turn them into infinities.
template <class V>
inline void guardRange(V& r, V& g, V& b) {
    const Mask<V> runaway =
        (r < -100000.0f) | (r > 100000.0f) | (g < -100000.0f) | (g > 100000.0f) | (b < -100000.0f) | (b > 100000.0f);
    if (!any(runaway)) {
        return;
    }
    const V m = mean3(r, g, b);
    r = select(runaway, (r - 2.0f * m) * 0.01f + m, r);
    g = select(runaway, (g - 2.0f * m) * 0.01f + m, g);
    b = select(runaway, (b - 2.0f * m) * 0.01f + m, b);
}

// --- adjustment operations; a is the amount (membership x weight) ---

template <class V>
inline V lightenChannel(V x, V a) {
    const V up = 1.0f - (1.0f - x) * (1.0f - 0.4f * a);
    const V down = x * (1.0f + 0.5f * a);
    return select(a > 0.0f, up, select(a < 0.0f, down, x));
}
template <class V>
inline void lighten(V& r, V& g, V& b, V a) {
    r = lightenChannel(r, a);
    g = lightenChannel(g, a);
    b = lightenChannel(b, a);
}

template <class V>
inline void saturate(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    r = m + (1.0f + a) * (r - m);
    g = m + (1.0f + a) * (g - m);
    b = m + (1.0f + a) * (b - m);
}

// Shared shape of the operations that scale the spread around the mean and move the mean:
// x becomes spread * dx + newMean.
template <class V>
inline void respread(V& r, V& g, V& b, V m, V spread, V newMean) {
    r = spread * (r - m) + newMean;
    g = spread * (g - m) + newMean;
    b = spread * (b - m) + newMean;
}

template <class V>
inline void vibrance(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    respread(r, g, b, m, 1.0f + a, mc * ((1.0f + a) - a * mc));
}

template <class V>
inline V contrastMean(V mc, V a) {
    return mc * ((1.0f - a) + (a * mc) * (3.0f - 2.0f * mc));
}

template <class V>
inline void contrastCurve(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    const V n = contrastMean(clamp01(m), a);
    r = (r - m) + n;
    g = (g - m) + n;
    b = (b - m) + n;
}

template <class V>
inline void contrasty(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    respread(r, g, b, m, 1.0f - 0.02f * a, contrastMean(clamp01(m), a));
}

template <class V>
inline void toward(V& r, V& g, V& b, V a, const float target[3]) {
    const V er = r - target[0];
    const V eg = g - target[1];
    const V eb = b - target[2];
    const V e = mean3(er, eg, eb);
    r = (target[0] + (1.0f - a) * (er - e)) + (1.0f - 0.5f * a) * e;
    g = (target[1] + (1.0f - a) * (eg - e)) + (1.0f - 0.5f * a) * e;
    b = (target[2] + (1.0f - a) * (eb - e)) + (1.0f - 0.5f * a) * e;
}

// fog, haze and sedate: x becomes spread * dx + meanScale * mc + lift * a.
template <class V>
inline void wash(V& r, V& g, V& b, V a, float spreadLoss, float meanLoss, float lift) {
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    const V spread = 1.0f - spreadLoss * a;
    const V base = (1.0f - meanLoss * a) * mc;
    r = (spread * (r - m) + base) + lift * a;
    g = (spread * (g - m) + base) + lift * a;
    b = (spread * (b - m) + base) + lift * a;
}

template <class V>
inline void strong(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    respread(r, g, b, m, 1.0f + 0.24f * a, mc * ((1.0f - a) + a * mc));
}

template <class V>
inline void warm(V& r, V& g, V& b, V a) {
    const V s = 0.7f * a;
    r = r + 0.1f * s;
    g = g - 0.03f * s;
    b = b - 0.07f * s;
}

template <class V>
inline void brighten(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    respread(r, g, b, m, splat<V>(1.0f), mc * ((1.0f + a) - a * mc));
}

template <class V>
inline void cloudy(V& r, V& g, V& b, V a) {
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    respread(r, g, b, m, 1.0f - a, mc * ((1.0f - 0.6f * a) + (0.6f * a) * mc));
}

template <class V>
inline void sunny(V& r, V& g, V& b, V a) {
    const ColorRange& sky = colorRange(ColorIndex::SkyBlue);
    const V s = planeMembership(sky.planes, sky.planeCount, r, g, b);
    const V k = 1.0f + 0.04f * a;
    const V m = mean3(r, g, b);
    const V mc = clamp01(m);
    const V n = mc * ((1.0f + 0.7f * a) - (0.7f * a) * mc);
    r = ((r - m) + a * (0.02f - 0.06f * s)) * k + n;
    g = ((g - m) + 0.02f * a) * k + n;
    b = ((b - m) + a * (0.06f * s - 0.04f)) * k + n;
}

template <Adjust K, class V>
inline void adjust(const float target[3], V& r, V& g, V& b, V a) {
    if constexpr (K == Adjust::Lighten) {
        lighten(r, g, b, a);
    } else if constexpr (K == Adjust::Darken) {
        lighten(r, g, b, -a);
    } else if constexpr (K == Adjust::Vibrance) {
        vibrance(r, g, b, a);
    } else if constexpr (K == Adjust::Dull) {
        vibrance(r, g, b, -a);
    } else if constexpr (K == Adjust::Saturate) {
        saturate(r, g, b, a);
    } else if constexpr (K == Adjust::Toward) {
        toward(r, g, b, a, target);
    } else if constexpr (K == Adjust::Fog) {
        wash(r, g, b, a, 0.92f, 0.8f, 0.65f);
    } else if constexpr (K == Adjust::Haze) {
        wash(r, g, b, a, 0.8f, 0.8f, 0.5f);
    } else if constexpr (K == Adjust::Sedate) {
        wash(r, g, b, a, 0.6f, 0.6f, 0.3f);
    } else if constexpr (K == Adjust::Contrasty) {
        contrasty(r, g, b, a);
    } else if constexpr (K == Adjust::Strong) {
        strong(r, g, b, a);
    } else if constexpr (K == Adjust::Zippy) {
        contrastCurve(r, g, b, 0.2f * a);
        saturate(r, g, b, 0.3f * a);
    } else if constexpr (K == Adjust::Lively) {
        contrastCurve(r, g, b, 0.2f * a);
        saturate(r, g, b, 0.7f * a);
        fitGamut(r, g, b, 0.0f);
    } else if constexpr (K == Adjust::Flat) {
        contrastCurve(r, g, b, -0.4f * a);
        saturate(r, g, b, -0.8f * a);
    } else if constexpr (K == Adjust::Warm) {
        warm(r, g, b, a);
    } else if constexpr (K == Adjust::Cool) {
        warm(r, g, b, -a);
    } else if constexpr (K == Adjust::Sunny) {
        sunny(r, g, b, a);
    } else if constexpr (K == Adjust::Brighten) {
        brighten(r, g, b, a);
    } else {
        static_assert(K == Adjust::Cloudy);
        cloudy(r, g, b, a);
    }
}

// --- the curve and vertex table and the sliders ---

template <class V>
inline V curveChannel(V x, float t0) {
    return x + (t0 * x) * (1.0f - x);
}

// Interpolates between black, white and two of the six vertex colours picked by the order of
// the channels: base * (1, 1, 1) + d1 * first + d2 * second.
template <class V>
inline void curveAndVertices(const float* t, V& r, V& g, V& b) {
    r = curveChannel(r, t[0]);
    g = curveChannel(g, t[0]);
    b = curveChannel(b, t[0]);
    const float* red = t + 1;
    const float* green = t + 4;
    const float* blue = t + 7;
    const float* cyan = t + 10;
    const float* magenta = t + 13;
    const float* yellow = t + 16;
    struct Case {
        Mask<V> when;
        V base, d1, d2;
        const float* first;
        const float* second;
    };
    // The first matching row wins; the last is what remains.
    const Case cases[] = {
        {both(r >= g, g >= b), b, r - g, g - b, red, yellow}, {both(g > r, r >= b), b, g - r, r - b, green, yellow},
        {both(g >= b, b > r), r, b - r, g - b, cyan, green},  {both(b > g, g > r), r, g - r, b - g, cyan, blue},
        {both(r >= b, b > g), g, b - g, r - b, magenta, red}, {Mask<V>{}, g, r - g, b - r, magenta, blue},
    };
    V out[3];
    for (int channel = 0; channel < 3; ++channel) {
        const auto valueOf = [channel](const Case& c) {
            return (c.base + c.d1 * c.first[channel]) + c.d2 * c.second[channel];
        };
        V result = valueOf(cases[5]);
        for (int i = 4; i >= 0; --i) {
            result = select(cases[i].when, valueOf(cases[i]), result);
        }
        out[channel] = result;
    }
    r = out[0];
    g = out[1];
    b = out[2];
}

template <class V>
inline V sliderCurve(V x, float s) {
    return x + (x * x - x) * s;
}

template <class V>
inline void sliders(const float* s, V& r, V& g, V& b) {
    const V m = mean3(r, g, b);
    V n = m + s[0] * (m - m * m);
    if (s[2] < -0.001f) {
        n = n + ((6.0f - 4.0f * n) * n - 2.0f) * (s[2] * n);
    } else if (s[2] > 0.001f) {
        n = n + ((3.0f - 2.0f * n) * n - 1.0f) * (s[2] * n);
    }
    float f = 1.0f + s[1];
    if (f > 1.0f) {
        f = 1.5f * f;
    }
    r = (r - m) * f + n;
    g = (g - m) * f + n;
    b = (b - m) * f + n;
    fitGamut(r, g, b, 0.3f);
    r = sliderCurve(r, s[3]);
    g = sliderCurve(g, s[4]);
    b = sliderCurve(b, s[5]);
}

// --- bytes ---

// x / 255 for every byte value, as the pipeline reads them.
struct ByteToUnit {
    float table[256];
    constexpr ByteToUnit() : table() {
        for (int i = 0; i < 256; ++i) {
            table[i] = static_cast<float>(i * 0.00392156862745098);
        }
    }
};
constexpr ByteToUnit kByteToUnit{};

// Clamped to [0, 1] first: the curve table and a soft gamut fit can leave values outside.
template <class V>
inline auto unitToByte(V x) {
    const V scaled = clamp01(select(x == x, x, splat<V>(0.0f))) * 255.0f + 0.5f;
    if constexpr (sizeof(V) == sizeof(float)) {
        return static_cast<unsigned char>(static_cast<int>(scaled));
    } else {
        return __builtin_convertvector(scaled, vmask);
    }
}

} // namespace
} // namespace cp
