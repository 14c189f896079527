// The vocabulary's data. The coefficients are the product's calibrated values, kept as they are.
#include "cp_tables.h"

#include "cp_words.h"

#include <array>
#include <cstddef>

namespace cp {
namespace {

namespace w = cp::word;

constexpr Plane kRed[] = {{3.05392f, -5.42919f, 2.37527f, 0.389219f}, {4.71405f, 0.0f, -4.71405f, 0.057181f}};
// The third row is repeated exactly in kFoliageGreen.
constexpr Plane kGreen[] = {{-6.30178f, 4.41125f, 0.0f, 1.630207f},
                            {0.98058f, 2.94174f, -3.92232f, 0.411647f},
                            {-4.08248f, 8.16497f, -4.08248f, -0.224782f}};
// The rows from here to kPurple have channel coefficients that sum to 0 and zero offsets, so every
// gray scores 0 and adding the same amount to all channels never changes membership. Pure blue (0,
// 0, 1) gives 5 and 4, which caps at 1.
constexpr Plane kBlue[] = {{-1.0f, -4.0f, 5.0f, 0.0f}, {-5.0f, 1.0f, 4.0f, 0.0f}};
constexpr Plane kCyan[] = {{-2.5f, -2.5f, 5.0f, 0.0f}, {-5.0f, 5.0f, 0.0f, 0.0f}};
constexpr Plane kMagenta[] = {{-1.0f, -4.0f, 5.0f, 0.0f}, {5.0f, -3.0f, -2.0f, 0.0f}};
constexpr Plane kYellow[] = {{-2.46219f, 4.10365f, -1.44835f, 0.589653f},
                             {7.5272f, -6.52357f, -0.88555f, 0.749107f},
                             {41.55053f, 41.55053f, -80.91419f, -3.154844f}};
// 5 (x - 0.7) per channel
constexpr Plane kWhite[] = {{5.0f, 0.0f, 0.0f, -3.5f}, {0.0f, 5.0f, 0.0f, -3.5f}, {0.0f, 0.0f, 5.0f, -3.5f}};
// -5 (x - 0.5) per channel
constexpr Plane kBlack[] = {{-5.0f, 0.0f, 0.0f, 2.5f}, {0.0f, -5.0f, 0.0f, 2.5f}, {0.0f, 0.0f, -5.0f, 2.5f}};

// Two planes per ordered channel pair (x, y), z the third channel.
constexpr std::array<Plane, 2> grayPair(int x, int y, int z) {
    // Both arrays start at zero. Each slot is then written exactly once, because every call below
    // passes three distinct channels.
    std::array<float, 3> first{};
    std::array<float, 3> second{};
    first[x] = 15.20072f;
    first[y] = -12.94875f;
    first[z] = 1.12597f;
    second[x] = 12.94877f;
    second[y] = -15.20071f;
    second[z] = -1.12599f;
    // Both planes of a pair use the same channel permutation but have their own offsets.
    return {{{first[0], first[1], first[2], 0.155503f}, {second[0], second[1], second[2], 3.533405f}}};
}
// Channel indices into first and second, in plane order (r, g, b).
constexpr int R = 0, G = 1, B = 2;
// The six calls are the six permutations of the channels, so every ordered pair (x, y) appears
// once.
constexpr std::array<Plane, 2> kGrayPairs[] = {grayPair(G, R, B), grayPair(B, R, G), grayPair(B, G, R),
                                               grayPair(R, G, B), grayPair(R, B, G), grayPair(G, B, R)};
// Fourteen slots: two planes on r + g + b, then one pair for each permutation.
constexpr std::array<Plane, 14> grayPlanes() {
    // These two rows weight the three channels equally, so they depend only on r + g + b. One row
    // bounds it from below and the other from above.
    std::array<Plane, 14> planes{{{5.7735f, 5.7735f, 5.7735f, -3.330097f}, {-5.7735f, -5.7735f, -5.7735f, 13.990403f}}};
    // Fills slots 2 to 13 in kGrayPairs order, so all 14 slots are written before planeMembership
    // reads them.
    for (std::size_t i = 0; i < 6; ++i) {
        planes[2 + 2 * i] = kGrayPairs[i][0];
        planes[3 + 2 * i] = kGrayPairs[i][1];
    }
    return planes;
}
// Evaluated at compile time, so the gray row of kColorRanges can point at its data.
constexpr std::array<Plane, 14> kGray = grayPlanes();

// These three planes are used only when the skintone row is selected.
constexpr Plane kSkintone[] = {{0.0f, 7.07107f, -7.07107f, 0.999991f},
                               {5.88348f, -7.84465f, 1.96116f, -0.176662f},
                               {-7.81404f, 2.79073f, 5.58146f, 4.906983f}};
constexpr Plane kYellowGreen[] = {{-1.25f, 1.25f, 0.0f, 0.0f}, {4.0f, 1.0f, -5.0f, 0.0f}};
constexpr Plane kOrange[] = {{5.0f, -5.0f, 0.0f, 0.0f}, {0.0f, 5.0f, -5.0f, 0.0f}};
constexpr Plane kPurple[] = {{-4.0f, -1.0f, 5.0f, 0.0f}, {5.0f, -5.0f, 0.0f, 0.0f}};
constexpr Plane kPink[] = {{-1.07833f, -6.46997f, 7.54829f, 0.191274f},
                           {3.23498f, 0.53916f, -3.77415f, 0.595636f},
                           {70.71068f, -70.71068f, 0.0f, -6.071219f}};
constexpr Plane kBrown[] = {{-0.93659f, 7.49269f, -6.5561f, 0.438023f},
                            {6.5561f, -7.49269f, 0.93659f, 0.438023f},
                            {-7.89352f, 0.0f, -6.13941f, 7.314846f}};
// The first plane, 10 (b - r), needs blue above red. The fourth plane weights all channels
// equally, so dark pixels score low whatever their hue. sunny reads these planes through
// colorRange(ColorIndex::SkyBlue).
constexpr Plane kSkyBlue[] = {{-10.0f, 0.0f, 10.0f, 0.0f},
                              {-5.83333f, 5.0f, 0.83333f, 1.499982f},
                              {-0.5f, -4.5f, 5.0f, 1.0f},
                              {1.66667f, 1.66667f, 1.66667f, -1.000002f}};
constexpr Plane kFoliageGreen[] = {{-3.83201f, 3.06561f, -0.958f, 1.766403f},
                                   {0.0f, 2.23607f, -4.47214f, 2.341657f},
                                   {-4.08248f, 8.16497f, -4.08248f, -0.224782f}};

// The count is deduced from the array type, so each row's plane count follows its array. Passing a
// pointer instead of an array would not compile.
template <std::size_t N>
constexpr int countOf(const Plane (&)[N]) {
    return static_cast<int>(N);
}

// In ColorIndex order.
constexpr ColorRange kColorRanges[] = {
    {w::colors, 0.0f, 1.0f, 0.0f, 1.0f, nullptr, 0},
    {w::red_colors, 0.0330033f, 0.9438944f, 0.0990099f, 1.0f, kRed, countOf(kRed)},
    {w::green_colors, 0.029703f, 0.9372937f, 0.0891089f, 1.0f, kGreen, countOf(kGreen)},
    {w::blue_colors, 0.0429043f, 0.9240924f, 0.1287129f, 1.0f, kBlue, countOf(kBlue)},
    {w::cyan_colors, 0.0891089f, 0.9306931f, 0.1584158f, 1.0f, kCyan, countOf(kCyan)},
    {w::magenta_colors, 0.0990099f, 0.9438944f, 0.1584158f, 1.0f, kMagenta, countOf(kMagenta)},
    {w::yellow_colors, 0.029703f, 0.9933993f, 0.019802f, 1.0f, kYellow, countOf(kYellow)},
    {w::white_colors, 0.8019802f, 1.0f, 0.0f, 0.1980198f, kWhite, countOf(kWhite)},
    {w::black_colors, 0.0f, 0.3960396f, 0.0f, 0.3960396f, kBlack, countOf(kBlack)},
    {w::gray_colors, 0.2244224f, 0.7755775f, 0.0f, 0.0891089f, kGray.data(), static_cast<int>(kGray.size())},
    {w::skintone_colors, 0.039604f, 0.9570957f, 0.0990099f, 0.7425743f, kSkintone, countOf(kSkintone)},
    {w::yellow_green_colors, 0.1485149f, 0.7227723f, 0.4257426f, 1.0f, kYellowGreen, countOf(kYellowGreen)},
    {w::orange_colors, 0.1089109f, 0.8910891f, 0.2178218f, 1.0f, kOrange, countOf(kOrange)},
    {w::purple_colors, 0.0990099f, 0.9108911f, 0.1881188f, 1.0f, kPurple, countOf(kPurple)},
    {w::pink_colors, 0.0528053f, 0.9669967f, 0.0990099f, 1.0f, kPink, countOf(kPink)},
    {w::brown_colors, 0.019802f, 0.5346535f, 0.039604f, 0.8613861f, kBrown, countOf(kBrown)},
    {w::sky_blue_colors, 0.30033f, 0.980198f, 0.0594059f, 1.0f, kSkyBlue, countOf(kSkyBlue)},
    {w::foliage_green_colors, 0.029703f, 0.9372937f, 0.0891089f, 1.0f, kFoliageGreen, countOf(kFoliageGreen)},
};
// This checks only the number of rows, not their order. colorRange indexes by position, so
// swapping two rows would still compile but give the wrong planes for that colour. The first row
// has no planes and count 0, so planeMembership returns 1 for every pixel.
static_assert(std::size(kColorRanges) == static_cast<std::size_t>(ColorIndex::Count));

// Each row has a flag, then two counts, each followed by that many value pairs. all and non list
// no pairs.
constexpr Adjective kAdjectives[] = {
    {w::all, false, 0, {}, 0, {}},
    {w::light, false, 1, {{0.4, 0.6}}, 0, {}},
    {w::dark, false, 1, {{0.6, 0.4}}, 0, {}},
    {w::very_light, false, 1, {{0.55, 0.75}}, 0, {}},
    {w::very_dark, false, 1, {{0.4, 0.2}}, 0, {}},
    {w::medium, false, 2, {{0.8, 0.6}, {0.2, 0.4}}, 0, {}},
    {w::medium_light, false, 2, {{0.9, 0.7}, {0.3, 0.5}}, 0, {}},
    {w::medium_dark, false, 2, {{0.8, 0.6}, {0.1, 0.3}}, 0, {}},
    {w::vivid, false, 0, {}, 1, {{0.45, 0.55}}},
    {w::moderate, false, 0, {}, 2, {{0.65, 0.55}, {0.35, 0.45}}},
    {w::pale, false, 1, {{0.4, 0.5}}, 1, {{0.5, 0.4}}},
    {w::very_pale, false, 1, {{0.6, 0.7}}, 1, {{0.4, 0.3}}},
    {w::brilliant, false, 1, {{0.45, 0.55}}, 1, {{0.35, 0.45}}},
    {w::strong, false, 1, {{0.65, 0.4}}, 1, {{0.4, 0.6}}},
    {w::very_deep, false, 1, {{0.45, 0.35}}, 1, {{0.45, 0.55}}},
    {w::non, true, 0, {}, 0, {}},
};

constexpr Magnitude kMagnitudes[] = {
    {w::completely, 1.0f},
    {w::a_lot_more, 0.75f},
    {w::considerably_more, 0.43f},
    {w::more, 0.3f},
    {w::a_little_more, 0.15f},
    {w::slightly_more, 0.09f},
    {w::barely_more, 0.04f},
    {w::barely_less, -0.04f},
    {w::slightly_less, -0.09f},
    {w::a_little_less, -0.15f},
    {w::less, -0.3f},
    {w::considerably_less, -0.43f},
    {w::a_lot_less, -0.75f},
};

// light, dark and strong are also rows of kAdjectives. Lookups search one table at a time, so the
// shared words do not clash. Only the Toward rows name a real Target.
constexpr Adjustment kAdjustments[] = {
    {w::light, Adjust::Lighten, Target::None, 1.0, 1.0},      {w::dark, Adjust::Darken, Target::None, 1.0, 1.0},
    {w::vibrant, Adjust::Vibrance, Target::None, 0.4, 1.0},   {w::dull, Adjust::Dull, Target::None, 0.5, 1.0},
    {w::colorful, Adjust::Saturate, Target::None, 0.27, 1.0}, {w::red, Adjust::Toward, Target::Red, 0.3, 0.67},
    {w::green, Adjust::Toward, Target::Green, 0.3, 0.67},     {w::blue, Adjust::Toward, Target::Blue, 0.3, 0.67},
    {w::cyan, Adjust::Toward, Target::Cyan, 0.3, 0.67},       {w::magenta, Adjust::Toward, Target::Magenta, 0.3, 0.67},
    {w::yellow, Adjust::Toward, Target::Yellow, 0.3, 0.67},   {w::orange, Adjust::Toward, Target::Orange, 0.3, 0.67},
    {w::brown, Adjust::Toward, Target::Brown, 0.3, 0.67},     {w::purple, Adjust::Toward, Target::Purple, 0.3, 0.67},
    {w::pink, Adjust::Toward, Target::Pink, 0.3, 0.67},       {w::white, Adjust::Toward, Target::White, 0.9, 1.0},
    {w::black, Adjust::Toward, Target::Black, 0.9, 1.0},      {w::gray, Adjust::Toward, Target::Gray, 0.9, 1.0},
    {w::foggy, Adjust::Fog, Target::None, 0.73, 1.0},         {w::hazy, Adjust::Haze, Target::None, 0.73, 1.0},
    {w::sedate, Adjust::Sedate, Target::None, 1.0, 1.0},      {w::contrasty, Adjust::Contrasty, Target::None, 0.7, 1.0},
    {w::strong, Adjust::Strong, Target::None, 0.3, 1.0},      {w::zippy, Adjust::Zippy, Target::None, 1.0, 1.0},
    {w::lively, Adjust::Lively, Target::None, 1.0, 1.0},      {w::flat, Adjust::Flat, Target::None, 1.0, 1.0},
    {w::warm, Adjust::Warm, Target::None, 1.0, 1.0},          {w::cool, Adjust::Cool, Target::None, 1.0, 1.0},
    {w::sunny, Adjust::Sunny, Target::None, 0.7, 1.0},        {w::bright, Adjust::Brighten, Target::None, 0.5, 1.0},
    {w::cloudy, Adjust::Cloudy, Target::None, 0.8, 1.0},
};

// In Target order.
constexpr float kTargets[][3] = {
    {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.1f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f},
    {1.0f, 0.5f, 0.0f}, {0.4f, 0.2f, 0.0f}, {0.5f, 0.0f, 1.0f}, {1.0f, 0.4f, 1.0f},
};
// As with the colour ranges, only the row count is checked against the Target enum.
static_assert(std::size(kTargets) == static_cast<std::size_t>(Target::Count));

// Linear scan in table order: the first row whose word matches is returned, and nullptr if none
// does.
template <class Row, std::size_t N>
const Row* findByWord(const Row (&rows)[N], const char* word) {
    for (const Row& row : rows) {
        // This compares pointers, not text. word must be the canonical pointer from cp::word, as
        // token_nl_word returns it. A copy of the same text at another address finds nothing.
        if (row.word == word) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// The index is used directly, so it must be below ColorIndex::Count.
const ColorRange& colorRange(ColorIndex index) { return kColorRanges[static_cast<int>(index)]; }
// The result points at three floats in a namespace-scope array, so it stays valid for the whole
// run. The index must be below Target::Count.
const float* targetColor(Target target) { return kTargets[static_cast<int>(target)]; }

// Each lookup searches its own table, so the same word can resolve differently in different lists.
const ColorRange* findColorRange(const char* word) { return findByWord(kColorRanges, word); }
const Adjective* findAdjective(const char* word) { return findByWord(kAdjectives, word); }
const Magnitude* findMagnitude(const char* word) { return findByWord(kMagnitudes, word); }
const Adjustment* findAdjustment(const char* word) { return findByWord(kAdjustments, word); }

} // namespace cp
