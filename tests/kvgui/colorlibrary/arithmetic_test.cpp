// Pixels worked out by hand from the formulas (in double precision, so compared with a tolerance).
#include "colorlibrarytesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace colortest;

namespace {

// The expected values were computed in double while the library works in float, so small rounding
// differences are allowed.
constexpr float kTolerance = 2e-5f;

// Each channel is checked on its own, so a failure names the channel that is off.
void expectPixel(Rgb actual, Rgb expected) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance);
    EXPECT_NEAR(actual.g, expected.g, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
}

struct AdjustmentCase {
    const char* phrase;
    Rgb in;
    Rgb out; // after the adjustment ran twice and the gamut fit
};

// Each adjustment runs on a warm pixel and a cool one. The cool pixel's channels sit evenly around
// 0.5: wherever its expected green stays at 0.5, the red and blue results still add up to 1, for
// example 0.2078598 + 0.7921402 for "colorful".
const AdjustmentCase kAdjustmentCases[] = {
    {"colors more lighter", {0.6f, 0.3f, 0.2f}, {0.6902400f, 0.4579200f, 0.3804800f}},
    {"colors more lighter", {0.25f, 0.5f, 0.75f}, {0.4192000f, 0.6128000f, 0.8064000f}},
    {"colors more darker", {0.6f, 0.3f, 0.2f}, {0.4335000f, 0.2167500f, 0.1445000f}},
    {"colors more darker", {0.25f, 0.5f, 0.75f}, {0.1806250f, 0.3612500f, 0.5418750f}},
    {"colors more vivid", {0.6f, 0.3f, 0.2f}, {0.7158919f, 0.3395719f, 0.2141319f}},
    {"colors more vivid", {0.25f, 0.5f, 0.75f}, {0.2462920f, 0.5598920f, 0.8734920f}},
    {"colors more dull", {0.6f, 0.3f, 0.2f}, {0.4671587f, 0.2504087f, 0.1781587f}},
    {"colors more dull", {0.25f, 0.5f, 0.75f}, {0.2445859f, 0.4252109f, 0.6058359f}},
    {"colors more colorful", {0.6f, 0.3f, 0.2f}, {0.6393309f, 0.2887626f, 0.1719065f}},
    {"colors more colorful", {0.25f, 0.5f, 0.75f}, {0.2078598f, 0.5000000f, 0.7921402f}},
    {"colors more red", {0.6f, 0.3f, 0.2f}, {0.6715575f, 0.2512275f, 0.1684175f}},
    {"colors more red", {0.25f, 0.5f, 0.75f}, {0.3929125f, 0.4280375f, 0.6350625f}},
    {"colors more green", {0.6f, 0.3f, 0.2f}, {0.4968600f, 0.4203300f, 0.1828100f}},
    {"colors more green", {0.25f, 0.5f, 0.75f}, {0.2182150f, 0.5971400f, 0.6494550f}},
    {"colors completely red", {0.6f, 0.3f, 0.2f}, {0.9675508f, 0.0437808f, 0.0328908f}},
    {"colors more gray", {0.6f, 0.3f, 0.2f}, {0.5245800f, 0.3647100f, 0.3114200f}},
    {"colors more gray", {0.25f, 0.5f, 0.75f}, {0.3667750f, 0.5000000f, 0.6332250f}},
    {"colors more foggy", {0.6f, 0.3f, 0.2f}, {0.6579831f, 0.4666928f, 0.4029294f}},
    {"colors more foggy", {0.25f, 0.5f, 0.75f}, {0.4404993f, 0.5999078f, 0.7593163f}},
    {"colors more hazy", {0.6f, 0.3f, 0.2f}, {0.6079926f, 0.4039041f, 0.3358746f}},
    {"colors more hazy", {0.25f, 0.5f, 0.75f}, {0.3698894f, 0.5399631f, 0.7100369f}},
    {"colors more sedate", {0.6f, 0.3f, 0.2f}, {0.5672400f, 0.3655200f, 0.2982800f}},
    {"colors more sedate", {0.25f, 0.5f, 0.75f}, {0.3319000f, 0.5000000f, 0.6681000f}},
    {"colors more contrasty", {0.6f, 0.3f, 0.2f}, {0.5709904f, 0.2735051f, 0.1743433f}},
    {"colors more contrasty", {0.25f, 0.5f, 0.75f}, {0.2520956f, 0.5000000f, 0.7479044f}},
    {"colors more strong", {0.6f, 0.3f, 0.2f}, {0.5689298f, 0.2558298f, 0.1514632f}},
    {"colors more strong", {0.25f, 0.5f, 0.75f}, {0.1941289f, 0.4550456f, 0.7159622f}},
    {"colors more zippy", {0.6f, 0.3f, 0.2f}, {0.6363719f, 0.2799419f, 0.1611319f}},
    {"colors more zippy", {0.25f, 0.5f, 0.75f}, {0.2029750f, 0.5000000f, 0.7970250f}},
    {"colors more lively", {0.6f, 0.3f, 0.2f}, {0.7007719f, 0.2615419f, 0.1151319f}},
    {"colors more lively", {0.25f, 0.5f, 0.75f}, {0.1339750f, 0.5000000f, 0.8660250f}},
    {"colors more flat", {0.6f, 0.3f, 0.2f}, {0.5159463f, 0.3426663f, 0.2849063f}},
    {"colors more flat", {0.25f, 0.5f, 0.75f}, {0.3556000f, 0.5000000f, 0.6444000f}},
    {"colors more warm", {0.6f, 0.3f, 0.2f}, {0.6420000f, 0.2874000f, 0.1706000f}},
    {"colors more warm", {0.25f, 0.5f, 0.75f}, {0.2920000f, 0.4874000f, 0.7206000f}},
    {"colors more cool", {0.6f, 0.3f, 0.2f}, {0.5580000f, 0.3126000f, 0.2294000f}},
    {"colors more cool", {0.25f, 0.5f, 0.75f}, {0.2080000f, 0.5126000f, 0.7794000f}},
    {"colors more sunny", {0.6f, 0.3f, 0.2f}, {0.6818828f, 0.3768216f, 0.2496162f}},
    {"colors more sunny", {0.25f, 0.5f, 0.75f}, {0.3020716f, 0.5818076f, 0.8360252f}},
    {"colors more bright", {0.6f, 0.3f, 0.2f}, {0.6708780f, 0.3708780f, 0.2708780f}},
    {"colors more bright", {0.25f, 0.5f, 0.75f}, {0.3247891f, 0.5747891f, 0.8247891f}},
    {"colors more cloudy", {0.6f, 0.3f, 0.2f}, {0.4360051f, 0.2627251f, 0.2049651f}},
    {"colors more cloudy", {0.25f, 0.5f, 0.75f}, {0.2837866f, 0.4281866f, 0.5725866f}},
};

// Runs the test below once for each row of kAdjustmentCases.
class Adjustment : public ::testing::TestWithParam<AdjustmentCase> {};

TEST_P(Adjustment, ChangesThePixelTwiceByItsFormula) {
    const AdjustmentCase& c = GetParam();
    // applied parses the phrase into a new list and runs it at softness 0.3, as the image pipeline
    // does.
    expectPixel(applied({c.phrase}, c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(Pixels, Adjustment, ::testing::ValuesIn(kAdjustmentCases));

// A "colors more warm" step raises red by 0.042 (0.6 to 0.642 in the table), and the membership
// scales that step.
TEST(Membership, ScalesTheAmountByHowRedThePixelIs) {
    // (0.5, 0.4, 0.35) is red to 0.5758475 by the red planes; "light" lowers that to 0.1059782.
    const Rgb pinkish{0.5f, 0.4f, 0.35f};
    // Full reds: 0.042 * 0.5758475 = 0.0241856, so red goes from 0.5 to 0.5241856.
    expectPixel(applied({"reds more warm"}, pinkish), {0.5241856f, 0.3927443f, 0.3330701f});
    // "light" lowers the membership to 0.1059782, so red only rises by 0.0044511.
    expectPixel(applied({"light reds more warm"}, pinkish), {0.5044511f, 0.3986647f, 0.3468842f});
    // The complement uses 1 - 0.5758475 = 0.4241525 of the step, so red rises by 0.0178144.
    expectPixel(applied({"all except reds more warm"}, pinkish), {0.5178144f, 0.3946557f, 0.3375299f});
}

// The blue pixel has no red membership, so the red-selected phrases do not move it, even at
// "completely" or "a lot".
TEST(Membership, PixelOutsideTheRangeIsUntouched) {
    const Rgb blue{0.2f, 0.5f, 0.7f};
    expectPixel(applied({"reds completely red", "dark reds a lot more warm"}, blue), blue);
    // The complement applies the whole warm step here: 0.2 + 0.042 = 0.242, as in the cool row of
    // the warm table.
    expectPixel(applied({"all colors except reds more warm"}, blue), {0.242f, 0.4874f, 0.6706f});
}

// One out-of-range pixel, the softness to fit it with, and the expected in-range result.
struct FitCase {
    Rgb in;
    float softness;
    Rgb out;
};

const FitCase kFitCases[] = {
    {{1.2f, 0.5f, 0.1f}, 0.0f, {1.0f, 0.5333333f, 0.2666667f}},
    {{1.2f, 0.5f, 0.1f}, 0.3f, {1.0f, 0.4824242f, 0.1866667f}},
    {{1.5f, -0.2f, 0.3f}, 0.0f, {1.0f, 0.1793103f, 0.4206897f}},
    {{1.5f, -0.2f, 0.3f}, 0.3f, {1.0f, 0.1255172f, 0.3827181f}},
    {{-0.3f, 0.1f, 0.2f}, 0.0f, {0.0f, 0.0f, 0.0f}},
    {{-0.3f, 0.1f, 0.2f}, 0.3f, {0.0f, 0.12f, 0.15f}},
    {{0.9f, 1.3f, 0.95f}, 0.0f, {1.0f, 1.0f, 1.0f}},
    {{0.9f, 1.3f, 0.95f}, 0.3f, {0.88f, 1.0f, 0.895f}},
    {{0.0f, 1.0f, 0.5f}, 0.3f, {0.0f, 1.0f, 0.5f}},
};

class GamutFit : public ::testing::TestWithParam<FitCase> {};

// The list is empty, so no mutation runs and only the gamut fit moves the pixel.
TEST_P(GamutFit, BringsThePixelIntoRangeWithTheGivenSoftness) {
    const FitCase& c = GetParam();
    List empty = newList();
    Rgb p = c.in;
    // The return value is the number of mutations applied, 0 here.
    EXPECT_EQ(cp_apply_mutations(&p.r, &p.g, &p.b, c.softness, empty.get()), 0);
    expectPixel(p, c.out);
}

INSTANTIATE_TEST_SUITE_P(Pixels, GamutFit, ::testing::ValuesIn(kFitCases));

// An adjustment that throws the pixel far out of range and records what it was given.
std::vector<Rgb> seen;
// Ignores the weight and the mutation; it only records the pixel and then throws it out of range.
void runaway(float* r, float* g, float* b, float, cp_mutation*) {
    seen.push_back({*r, *g, *b});
    *r = 200000.0f;
    *g = 0.0f;
    *b = 0.0f;
}

// Nine mutations each call the runaway op twice, so 18 calls are recorded. After the fourth and
// the eighth mutation the range guard pulls the values back toward their mean.
TEST(RangeGuard, PullsRunawayValuesBackAfterEveryFourthMutation) {
    List list = parsed(std::vector<std::string>(9, "colors more red"));
    for (cp_mutation* m = list->first; m != nullptr; m = m->next) {
        // Every parsed mutation gets the runaway op, so its normal formula never runs.
        m->adjustment_op = runaway;
    }
    seen.clear();
    Rgb p{0.5f, 0.5f, 0.5f};
    // At softness 0.3 all nine mutations run and are counted.
    EXPECT_EQ(cp_apply_mutations(&p.r, &p.g, &p.b, 0.3f, list.get()), 9);

    // (x - 2m) 0.01 + m with m = 200000 / 3
    const Rgb guarded{67333.336f, 65333.332f, 65333.332f};
    // What any call that did not follow a guard receives: the values the previous call wrote.
    const Rgb raw{200000.0f, 0.0f, 0.0f};
    ASSERT_EQ(seen.size(), 18u);
    // Call 0 gets the starting pixel and is skipped. For later calls, (call - 1) / 2 is the
    // mutation that made the previous call.
    for (std::size_t call = 1; call < seen.size(); ++call) {
        const std::size_t previousMutation = (call - 1) / 2;
        // Mutations 3 and 7, the fourth and eighth, are the ones followed by the guard, so calls 8
        // and 16 see the pulled-back values.
        const bool wasGuarded = previousMutation == 3 || previousMutation == 7;
        const Rgb expected = wasGuarded ? guarded : raw;
        EXPECT_NEAR(seen[call].r, expected.r, 0.01f) << "call " << call;
        EXPECT_NEAR(seen[call].g, expected.g, 0.01f) << "call " << call;
    }
}

struct Bytes {
    unsigned char r, g, b;
};

// One pixel through the image pipeline, laid out as the preview lays it out (blue first).
void expectThroughPipeline(const float* table, const float* sliders, Bytes in, Rgb expected) {
    // Memory holds blue first, as the preview lays it out.
    unsigned char pixel[3] = {in.b, in.g, in.r};
    // The planes are listed red, green, blue, so red points at the last byte.
    unsigned char* planes[3] = {pixel + 2, pixel + 1, pixel};
    // Input and output are the same planes, holding one pixel in a row of width one with no
    // padding and no phrases.
    cp_adjust_image(planes, planes, 3, 1, 1, 0, table, sliders, nullptr);
    // The exact value lies within half a step of the byte written.
    EXPECT_NEAR(pixel[2], expected.r * 255.0f, 0.51f);
    EXPECT_NEAR(pixel[1], expected.g * 255.0f, 0.51f);
    EXPECT_NEAR(pixel[0], expected.b * 255.0f, 0.51f);
}

// Vertex colours chosen so that every vertex and every order gives a different result.
constexpr float kCurveTable[19] = {0.0f, 0.9f,  0.1f, 0.05f, 0.1f,  0.8f, 0.2f,  0.05f, 0.1f, 0.95f,
                                   0.1f, 0.85f, 0.9f, 0.9f,  0.15f, 0.8f, 0.95f, 0.9f,  0.1f};

// An input pixel in bytes and the expected result as fractions of 255.
struct CurveCase {
    Bytes in;
    Rgb out;
};

// One case per order of the three channels. The comment names the order and the two vertices whose
// colours the pixel is interpolated between.
const CurveCase kCurveCases[] = {
    {{204, 153, 51}, {0.76f, 0.58f, 0.25f}},                       // R >= G >= B: red, yellow
    {{153, 204, 51}, {0.60f, 0.72f, 0.28f}},                       // G > R >= B: green, yellow
    {{51, 204, 153}, {0.26f, 0.70f, 0.60f}},                       // G >= B > R: cyan, green
    {{51, 153, 204}, {0.25f, 0.56f, 0.75f}},                       // B > G > R: cyan, blue
    {{204, 51, 153}, {0.74f, 0.28f, 0.53f}},                       // R >= B > G: magenta, red
    {{153, 51, 204}, {0.57f, 0.28f, 0.71f}},                       // B > R >= G: magenta, blue
    {{128, 128, 128}, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f}}, // grays stay gray
};

class CurveTable : public ::testing::TestWithParam<CurveCase> {};

// Only the table is passed, with no sliders and no phrases.
TEST_P(CurveTable, InterpolatesBetweenTheVerticesOfTheChannelOrder) {
    expectThroughPipeline(kCurveTable, nullptr, GetParam().in, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Orders, CurveTable, ::testing::ValuesIn(kCurveCases));

// Changing only the first table entry raises every channel of the first curve case, from (0.76,
// 0.58, 0.25) to (0.842, 0.692, 0.332).
TEST(CurveTable, CurveBendsTheChannelsFirst) {
    float table[19];
    std::copy(std::begin(kCurveTable), std::end(kCurveTable), table);
    table[0] = 0.5f;
    expectThroughPipeline(table, nullptr, {204, 153, 51}, {0.842f, 0.692f, 0.332f});
}

// Six slider values, one input pixel and the expected result.
struct SliderCase {
    float sliders[6];
    Bytes in;
    Rgb out;
};

// Three slider settings, each applied to the same two pixels. The bright second pixel hits the
// top: green reaches 1.0 under the first setting, and under the last setting the first pixel's
// blue reaches 0.
const SliderCase kSliderCases[] = {
    {{0.2f, 0.1f, 0.3f, 0.1f, -0.2f, 0.3f}, {153, 77, 51}, {0.7683078f, 0.3348747f, 0.0923234f}},
    {{0.2f, 0.1f, 0.3f, 0.1f, -0.2f, 0.3f}, {230, 242, 26}, {0.9480125f, 1.0000000f, 0.1082866f}},
    {{-0.1f, -0.3f, -0.4f, 0.0f, 0.0f, 0.0f}, {153, 77, 51}, {0.5632594f, 0.3546319f, 0.2832594f}},
    {{-0.1f, -0.3f, -0.4f, 0.0f, 0.0f, 0.0f}, {230, 242, 26}, {0.7560181f, 0.7889593f, 0.1960181f}},
    {{0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, {153, 77, 51}, {0.8846875f, 0.2255086f, 0.0f}},
    {{0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, {230, 242, 26}, {0.9447575f, 1.0f, 0.0056347f}},
};

class Sliders : public ::testing::TestWithParam<SliderCase> {};

// Sliders only, with no table and no phrases.
TEST_P(Sliders, MoveLightnessContrastAndChannelCurves) {
    expectThroughPipeline(nullptr, GetParam().sliders, GetParam().in, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Pixels, Sliders, ::testing::ValuesIn(kSliderCases));

} // namespace
