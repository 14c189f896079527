// The vocabulary's data: colour ranges, adjectives, magnitudes and adjustments, found by the
// address of their canonical word.
#pragma once

namespace cp {

// One bounding plane of a colour range: r * R + g * G + b * B + offset.
struct Plane {
    float r, g, b, offset;
};

enum class ColorIndex {
    Colors,
    Red,
    Green,
    Blue,
    Cyan,
    Magenta,
    Yellow,
    White,
    Black,
    Gray,
    Skintone,
    YellowGreen,
    Orange,
    Purple,
    Pink,
    Brown,
    SkyBlue,
    FoliageGreen,
    Count
};

struct ColorRange {
    const char* word;
    float lightnessLow, lightnessHigh, chromaLow, chromaHigh;
    const Plane* planes;
    int planeCount;
};

// Ramp between two fractions of a span: 0 at `from`, 1 at `to`.
struct Ramp {
    double from, to;
};

struct Adjective {
    const char* word;
    bool invert; // "non": everything outside the range
    int lightnessRamps;
    Ramp lightness[2];
    int chromaRamps;
    Ramp chroma[2];
};

struct Magnitude {
    const char* word;
    float weight;
};

enum class Adjust {
    Lighten,
    Darken,
    Vibrance,
    Dull,
    Saturate,
    Toward,
    Fog,
    Haze,
    Sedate,
    Contrasty,
    Strong,
    Zippy,
    Lively,
    Flat,
    Warm,
    Cool,
    Sunny,
    Brighten,
    Cloudy
};
constexpr int kAdjustCount = static_cast<int>(Adjust::Cloudy) + 1;

enum class Target {
    None,
    Red,
    Green,
    Blue,
    Cyan,
    Magenta,
    Yellow,
    White,
    Black,
    Gray,
    Orange,
    Brown,
    Purple,
    Pink,
    Count
};

struct Adjustment {
    const char* word;
    Adjust kind;
    Target target;
    double scaleBelow; // weight factor when |weight| < 0.99
    double scaleAbove; // and when it is 0.99 or more
};

const ColorRange& colorRange(ColorIndex index);
const float* targetColor(Target target);

// Each returns nullptr for a word that is not one of its canonical words.
const ColorRange* findColorRange(const char* word);
const Adjective* findAdjective(const char* word);
const Magnitude* findMagnitude(const char* word);
const Adjustment* findAdjustment(const char* word);

} // namespace cp
