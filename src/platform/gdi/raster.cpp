/*
 * Implements the raster layer behind blits, fills and shapes. ApplyRop3 evaluates a ternary raster
 * operation bitwise on 24-bit pixels, and FillTarget runs it with a solid pattern over a target
 * rectangle cut to the DC's clip. Blit maps each clipped destination pixel back to one source
 * pixel by nearest-neighbour scaling, with flips, monochrome/colour conversion and an optional
 * transparent key. BitBlt, StretchBlt, TransparentBlt and PatBlt only check handles and build a
 * BlitRequest, while FillRect, FrameRect and InvertRect go straight to FillTarget. The
 * pixel-writing paths flush the target bitmap before touching it and mark it dirty afterwards.
 */
#include "raster.h"

#include "win32/user.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::gdi {
namespace {

// Masks off the top byte, so pixels and ROP results keep only 24 colour bits.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Source pixels as the destination sees them: monochrome sources take the destination's text
// (0) and background (1) colours; colour sources become white where they match the source
// DC's background colour when copied into a monochrome bitmap.
struct SourceConversion {
    // ConversionFor sets at most one of toColour and toMonochrome; with neither set, pixels pass
    // through unchanged.
    bool toColour = false;
    bool toMonochrome = false;
    std::uint32_t zero = 0;
    std::uint32_t one = kWhitePixel;
    std::uint32_t sourceBackground = 0;

    std::uint32_t operator()(std::uint32_t pixel) const {
        if (toColour) {
            return pixel != 0 ? one : zero;
        }
        if (toMonochrome) {
            return pixel == sourceBackground ? kWhitePixel : kBlackPixel;
        }
        return pixel;
    }
};

SourceConversion ConversionFor(DeviceContext& dst, DeviceContext& src) {
    SourceConversion conversion;
    bool srcMono = src.target().monochrome();
    bool dstMono = dst.target().monochrome();
    // A conversion is only needed when the depths differ; two colour targets, or two monochrome
    // ones, copy pixels as they are.
    if (srcMono && !dstMono) {
        conversion.toColour = true;
        conversion.zero = ToPixel(dst.state().textColor);
        conversion.one = ToPixel(dst.state().bkColor);
    } else if (!srcMono && dstMono) {
        conversion.toMonochrome = true;
        // The background colour is taken from the source DC, not from the destination.
        conversion.sourceBackground = ToPixel(src.state().bkColor);
    }
    return conversion;
}

// A snapshot of the source area when source and destination share a bitmap, so that
// overlapping copies read the pixels as they were before the blit.
class SourcePixels {
public:
    SourcePixels(Bitmap& source, bool copy) : source_(source) {
        if (copy) {
            // The snapshot holds the whole source bitmap row by row, not just the blitted area,
            // and is only taken when `copy` is set.
            copy_.reserve(static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height()));
            for (int y = 0; y < source.height(); ++y) {
                copy_.insert(copy_.end(), source.row(y), source.row(y) + source.width());
            }
        }
    }
    // The bounds are those of the source bitmap, not of any clip; Blit skips destination pixels
    // whose source falls outside.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < source_.width() && y < source_.height(); }
    std::uint32_t at(int x, int y) {
        if (copy_.empty()) {
            return source_.pixel(x, y);
        }
        // Snapshot pixels are masked to 24 bits here; without a snapshot, the bitmap's own pixel()
        // is read.
        return copy_[static_cast<std::size_t>(y) * static_cast<std::size_t>(source_.width()) +
                     static_cast<std::size_t>(x)] &
               kColourBits;
    }

private:
    Bitmap& source_;
    std::vector<std::uint32_t> copy_;
};

} // namespace

std::uint32_t ApplyRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    switch (code) {
    case 0x00: result = 0; break;
    case 0x11: result = ~(s | d); break;
    case 0x33: result = ~s; break;
    case 0x44: result = s & ~d; break;
    case 0x55: result = ~d; break;
    case 0x5A: result = p ^ d; break;
    case 0x66: result = s ^ d; break;
    case 0x88: result = s & d; break;
    case 0xAA: result = d; break;
    case 0xBB: result = ~s | d; break;
    case 0xC0: result = p & s; break;
    case 0xCC: result = s; break;
    case 0xEE: result = s | d; break;
    case 0xF0: result = p; break;
    case 0xFB: result = p | ~s | d; break;
    case 0xFF: result = ~0u; break;
    default:
        // Any other code: the OR of the minterms its truth table selects.
        for (int index = 0; index < 8; ++index) {
            if ((code >> index) & 1) {
                // Bit `index` of the code covers the case where p is bit 2 of index, s is bit 1
                // and d is bit 0. For example, 0x0F sets bits 0 to 3, all with p clear, so the
                // result is ~p.
                std::uint32_t term = ((index & 4) ? p : ~p) & ((index & 2) ? s : ~s) & ((index & 1) ? d : ~d);
                result |= term;
            }
        }
        break;
    }
    // Complements set the top byte, so the result is masked back to 24 bits.
    return result & kColourBits;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Any empty or inverted overlap becomes all zeros, so callers only need to test right > left.
    if (r.right <= r.left || r.bottom <= r.top) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

std::optional<COLORREF> BrushColor(DeviceContext& dc, HBRUSH handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Handle values 1 through COLOR_MENUBAR + 1 are not objects but system colour indices plus
    // one: handle 6 paints GetSysColor(5).
    if (value > 0 && value <= static_cast<std::uintptr_t>(COLOR_MENUBAR + 1)) {
        return GetSysColor(static_cast<int>(value) - 1);
    }
    auto* brush = FindObjectAs<Brush>(handle, ObjectKind::Brush);
    // Unknown handles and hollow brushes paint nothing; other brushes go through
    // DeviceContext::brushColor.
    if (brush == nullptr || brush->hollow()) {
        return std::nullopt;
    }
    return dc.brushColor(*brush);
}

std::uint32_t TargetPixel(DeviceContext& dc, COLORREF color) {
    std::uint32_t pixel = ToPixel(color);
    if (!dc.target().monochrome()) {
        return pixel;
    }
    // Luminance uses weights of 30, 59 and 11 percent and is compared with 128 scaled by 100.
    // RGB(128, 128, 128) gives 12800 and turns white; pure red gives 7650 and turns black.
    int luminance = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
    return luminance >= 128 * 100 ? kWhitePixel : kBlackPixel;
}

void FillTarget(DeviceContext& dc, const RECT& targetRect, std::uint32_t pattern, std::uint8_t code) {
    RECT area = IntersectRects(targetRect, dc.clip());
    // IntersectRects returns all zeros when nothing overlaps, so right <= left means there is
    // nothing to fill.
    if (area.right <= area.left) {
        return;
    }
    Bitmap& bitmap = dc.target();
    bitmap.flush();
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* line = bitmap.row(y);
        // PATCOPY (0xF0) only copies the pattern and skips the per-pixel ROP; other codes combine
        // the pattern with each destination pixel and a zero source.
        if (code == 0xF0) {
            std::fill(line + area.left, line + area.right, pattern);
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            line[x] = ApplyRop3(code, pattern, 0, line[x] & kColourBits);
        }
    }
    bitmap.markDirty();
}

namespace {

struct BlitRequest {
    // `src` is null for pattern-only operations, and then srcLogical is never read.
    DeviceContext* dst;
    RECT dstLogical; // may have negative extent: flips
    DeviceContext* src;
    RECT srcLogical;
    std::uint8_t code;
    std::optional<std::uint32_t> transparent; // source pixels of this value are skipped
};

void Blit(const BlitRequest& request) {
    DeviceContext& dst = *request.dst;
    // A flip happens when exactly one of the two rectangles runs backwards; two reversed
    // rectangles cancel out.
    bool flipX =
        (request.dstLogical.right < request.dstLogical.left) != (request.srcLogical.right < request.srcLogical.left);
    bool flipY =
        (request.dstLogical.bottom < request.dstLogical.top) != (request.srcLogical.bottom < request.srcLogical.top);
    // A mirrored destination mirrors the image too, unless bitmap orientation is preserved.
    if (dst.mirrored() && (dst.state().layout & LAYOUT_BITMAPORIENTATIONPRESERVED) == 0) {
        flipX = !flipX;
    }
    RECT dstRect = dst.toTarget(request.dstLogical);
    int dw = dstRect.right - dstRect.left;
    int dh = dstRect.bottom - dstRect.top;
    // A zero-width or zero-height destination draws nothing.
    if (dw == 0 || dh == 0) {
        return;
    }
    RECT area = IntersectRects(dstRect, dst.clip());
    std::uint32_t pattern = 0;
    // The brush is only looked up when the code reads the pattern; a null or hollow brush acts as
    // black.
    if (RopUsesPattern(request.code)) {
        pattern = TargetPixel(dst, BrushColor(dst, HandleOf<HBRUSH>(dst.state().brush)).value_or(RGB(0, 0, 0)));
    }
    Bitmap& out = dst.target();
    out.flush();
    if (request.src == nullptr) {
        // Without a source, the clipped area is filled the way PatBlt fills it.
        FillTarget(dst, area, pattern, request.code);
        return;
    }

    DeviceContext& src = *request.src;
    RECT srcRect = src.toTarget(request.srcLogical);
    int sw = srcRect.right - srcRect.left;
    int sh = srcRect.bottom - srcRect.top;
    if (sw == 0 || sh == 0) {
        return;
    }
    Bitmap& in = src.target();
    in.flush();
    // A snapshot is taken only for a blit within one bitmap, so overlapping moves read the old
    // pixels.
    SourcePixels pixels(in, &in == &out);
    SourceConversion convert = ConversionFor(dst, src);
    for (int y = area.top; y < area.bottom; ++y) {
        int v = y - dstRect.top;
        // Nearest-neighbour mapping by integer division: with dh = 4 and sh = 2, rows v = 0 to 3
        // read source rows 0, 0, 1, 1, and when flipped they read 1, 1, 0, 0.
        int sy = srcRect.top + (flipY ? dh - 1 - v : v) * sh / dh;
        std::uint32_t* line = out.row(y);
        for (int x = area.left; x < area.right; ++x) {
            int u = x - dstRect.left;
            int sx = srcRect.left + (flipX ? dw - 1 - u : u) * sw / dw;
            // Where the source pixel lies outside the source bitmap, the destination pixel is left
            // unchanged.
            if (!pixels.contains(sx, sy)) {
                continue;
            }
            std::uint32_t raw = pixels.at(sx, sy);
            // The transparent key is compared with the raw source pixel, before any monochrome or
            // colour conversion.
            if (request.transparent && raw == *request.transparent) {
                continue;
            }
            line[x] = ApplyRop3(request.code, pattern, convert(raw), line[x] & kColourBits);
        }
    }
    out.markDirty();
}

// A negative width or height yields right < left or bottom < top, which Blit reads as a flip.
RECT LogicalRect(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

} // namespace
} // namespace platform::gdi

using namespace platform::gdi;

BOOL WINAPI BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, DWORD rop) {
    DeviceContext* dst = FindDc(hdst);
    DeviceContext* src = FindDc(hsrc);
    std::uint8_t code = Rop3Code(rop);
    // A source DC is required, and passed on, only when the code reads the source, so a PATCOPY
    // BitBlt works without one.
    if (dst == nullptr || (RopUsesSource(code) && src == nullptr)) {
        return FALSE;
    }
    // The source rectangle keeps the destination's extent: a plain copy never scales.
    Blit({dst, LogicalRect(x, y, width, height), RopUsesSource(code) ? src : nullptr,
          LogicalRect(srcX, srcY, width, height), code, std::nullopt});
    return TRUE;
}

BOOL WINAPI StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop) {
    DeviceContext* dst = FindDc(hdst);
    DeviceContext* src = FindDc(hsrc);
    std::uint8_t code = Rop3Code(rop);
    if (dst == nullptr || (RopUsesSource(code) && src == nullptr)) {
        return FALSE;
    }
    // Source and destination extents may differ, which scales the image, and a negative extent on
    // either side flips it.
    Blit({dst, LogicalRect(x, y, width, height), RopUsesSource(code) ? src : nullptr,
          LogicalRect(srcX, srcY, srcWidth, srcHeight), code, std::nullopt});
    return TRUE;
}

BOOL WINAPI TransparentBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                           int srcHeight, UINT transparent) {
    DeviceContext* dst = FindDc(hdst);
    DeviceContext* src = FindDc(hsrc);
    // Negative extents are refused here, unlike StretchBlt.
    if (dst == nullptr || src == nullptr || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        return FALSE;
    }
    // For a monochrome source, the key is reduced to black or white the same way as a colour, so
    // it can match the source's pixels.
    std::uint32_t key = src->target().monochrome() ? TargetPixel(*src, transparent) : ToPixel(transparent);
    // This is always a plain source copy; only the key decides which pixels are skipped.
    Blit({dst, LogicalRect(x, y, width, height), src, LogicalRect(srcX, srcY, srcWidth, srcHeight), Rop3Code(SRCCOPY),
          key});
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = FindDc(hdc);
    std::uint8_t code = Rop3Code(rop);
    // PatBlt refuses any code that reads the source.
    if (dc == nullptr || RopUsesSource(code)) {
        return FALSE;
    }
    Blit({dc, LogicalRect(x, y, width, height), nullptr, RECT{}, code, std::nullopt});
    return TRUE;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // Modes outside BLACKONWHITE to HALFTONE fail; a valid mode is stored and the previous one
    // returned.
    if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    return std::exchange(dc->state().stretchMode, mode);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return 0;
    }
    std::optional<COLORREF> color = BrushColor(*dc, brush);
    // A brush with no colour (the null brush or a stale handle) draws nothing but still reports
    // success.
    if (color) {
        FillLogical(*dc, *rect, *color);
    }
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return 0;
    }
    std::optional<COLORREF> color = BrushColor(*dc, brush);
    // Nothing is drawn for an empty rectangle or a colourless brush, yet 1 is still returned.
    if (!color || rect->right <= rect->left || rect->bottom <= rect->top) {
        return 1;
    }
    const RECT& r = *rect;
    // Four one-pixel strips inside the rectangle, top, bottom, left and right, overlapping at the
    // corners.
    FillLogical(*dc, RECT{r.left, r.top, r.right, r.top + 1}, *color);
    FillLogical(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *color);
    FillLogical(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, *color);
    FillLogical(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, *color);
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    // DSTINVERT ignores the pattern, so 0 is passed.
    FillTarget(*dc, dc->toTarget(*rect), 0, Rop3Code(DSTINVERT));
    return TRUE;
}
