/*
 * Checks the block image path, cp_adjust_image, byte for byte against cp_adjust_image_reference on
 * bottom-up 24-bit pictures whose rows are padded to 4 bytes. run copies a Picture, fills the
 * output with marker bytes, builds the null-terminated phrase array, calls one pipeline and
 * confirms the input was not written, so each comparison sees only what that pipeline produced.
 * BlockKernel tests run twice, once per kernel, through cp::useBaselineBlocksOnly, and TearDown
 * switches the widest kernel back on for the tests after them. Pictures and phrase choices come
 * from fixed seeds, so every run sees the same bytes.
 */
#include "colorlibrarytesting.h"

#include "cp_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

using namespace colortest;

namespace {

// A bottom-up 24-bit picture with rows padded to 4 bytes, as the preview hands it over.
struct Picture {
    // Pixels per row.
    long width;
    // Number of rows.
    long height;
    // Bytes added after each row so that it ends on a 4-byte boundary.
    long padding;
    // All rows back to back, each 3 * width pixel bytes followed by padding bytes.
    std::vector<unsigned char> bytes;

    // Padding is what 3 * width lacks to the next multiple of 4: width 2 gives 6 bytes and padding
    // 2, so a row takes 8 bytes; width 257 gives 771 bytes and padding 1.
    Picture(long w, long h) : width(w), height(h), padding((4 - (3 * w) % 4) % 4), bytes((3 * w + padding) * h) {}

    // Pixels are stored blue, green, red, so the red plane starts at offset 2 and the blue plane
    // at offset 0.
    void planes(unsigned char* out[3]) {
        out[0] = bytes.data() + 2;
        out[1] = bytes.data() + 1;
        out[2] = bytes.data();
    }
};

using Pipeline = void (*)(unsigned char* const[3], unsigned char* const[3], int, long, long, long, const float*,
                          const float*, const char* const*);

// The returned bytes include padding, so tests comparing two runs also see whether either pipeline
// wrote into the padding.
std::vector<unsigned char> run(Pipeline pipeline, const Picture& source, const float* table, const float* sliders,
                               const std::vector<std::string>& phrases) {
    // Both copies are taken from source so that the input check further down can compare against
    // bytes nothing has touched.
    Picture in = source;
    Picture out = source;
    // 0xAB in every pixel byte makes any pixel the pipeline skips show up as a difference.
    std::fill(out.bytes.begin(), out.bytes.end(), 0xAB);
    // Padding bytes are not pixels: they must come through as they were in the output.
    for (long row = 0; row < out.height; ++row) {
        // 0x5A is a different marker from the input's padding, so the expected bytes
        // (withPaddingOf(picture, 0x5A)) only match if the pipeline leaves output padding alone
        // rather than copying it from the input.
        for (long i = 0; i < out.padding; ++i) {
            out.bytes[row * (3 * out.width + out.padding) + 3 * out.width + i] = 0x5A;
        }
    }
    std::vector<const char*> list;
    for (const std::string& p : phrases) {
        list.push_back(p.c_str());
    }
    // The pipeline reads phrases up to a null pointer, so the terminator has to be last.
    list.push_back(nullptr);
    unsigned char* inPlanes[3];
    unsigned char* outPlanes[3];
    in.planes(inPlanes);
    out.planes(outPlanes);
    pipeline(inPlanes, outPlanes, 3, in.width * in.height, in.width, in.padding, table, sliders,
             phrases.empty() ? nullptr : list.data());
    EXPECT_EQ(in.bytes, source.bytes) << "the input is never written";
    return out.bytes;
}

Picture everyByteValue() {
    // A width of 257 gives padding 1 and rows of 771 pixel bytes, so pixel blocks do not line up
    // with row ends.
    Picture p(257, 3); // odd width: padded rows, blocks that end mid-row
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
        // Because 7 and 256 share no factor, each run of 256 consecutive bytes takes all 256
        // values, and i / 256 shifts the pattern from one run to the next.
        p.bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    }
    return p;
}

Picture randomPicture(long width, long height, unsigned seed) {
    Picture p(width, height);
    // A fixed seed means a failure can be reproduced with the same bytes.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (unsigned char& b : p.bytes) {
        b = static_cast<unsigned char>(byte(random));
    }
    return p;
}

// Gives the bytes a pipeline must produce when it changes no pixel: the source pixels with the
// padding set to the marker that run writes.
std::vector<unsigned char> withPaddingOf(const Picture& source, unsigned char fill) {
    std::vector<unsigned char> bytes = source.bytes;
    for (long row = 0; row < source.height; ++row) {
        for (long i = 0; i < source.padding; ++i) {
            bytes[row * (3 * source.width + source.padding) + 3 * source.width + i] = fill;
        }
    }
    return bytes;
}

// The block path on both kernels: the widest this processor has, and the baseline.
class BlockKernel : public ::testing::TestWithParam<bool> {
protected:
    // true limits the block path to the baseline kernel for the duration of this test.
    void SetUp() override { cp::useBaselineBlocksOnly(GetParam()); }
    void TearDown() override { cp::useBaselineBlocksOnly(false); }
};

// The name generator labels the two runs of each test so a failure shows which kernel was used.
INSTANTIATE_TEST_SUITE_P(Kernels, BlockKernel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baseline" : "Widest"; });

TEST_P(BlockKernel, NothingToApplyWritesEveryByteBack) {
    const Picture picture = everyByteValue();
    const std::vector<unsigned char> expected = withPaddingOf(picture, 0x5A);
    for (Pipeline pipeline : {cp_adjust_image, cp_adjust_image_reference}) {
        EXPECT_EQ(run(pipeline, picture, nullptr, nullptr, {}), expected);
        // Phrases that do not parse leave an empty list: only the gamut fit runs, and it keeps
        // in-range pixels as they are.
        EXPECT_EQ(run(pipeline, picture, nullptr, nullptr, {"MAKE reds more red", "", "reds lighter"}), expected);
    }
}

// The output planes are given in the reverse memory order from the input planes, so each output
// pixel has to hold the reference pixel with red and blue swapped.
TEST(Image, OutputMayOrderTheChannelsDifferently) {
    const Picture picture = randomPicture(13, 5, 9);
    for (Pipeline pipeline : {cp_adjust_image, cp_adjust_image_reference}) {
        for (const char* phrase : {static_cast<const char*>(nullptr), "reds more red"}) {
            Picture in = picture;
            Picture out = picture;
            unsigned char* inPlanes[3];
            in.planes(inPlanes); // blue first in memory
            // Red plane at offset 0 and blue at offset 2, the reverse of Picture::planes.
            unsigned char* outPlanes[3] = {out.bytes.data(), out.bytes.data() + 1, out.bytes.data() + 2}; // red first
            const char* phrases[] = {phrase, nullptr};
            pipeline(inPlanes, outPlanes, 3, in.width * in.height, in.width, in.padding, nullptr, nullptr,
                     phrase != nullptr ? phrases : nullptr);
            Picture expected = picture;
            unsigned char* expectedPlanes[3];
            expected.planes(expectedPlanes);
            // The reference runs in place with the usual blue-first order and provides the
            // expected values.
            cp_adjust_image_reference(expectedPlanes, expectedPlanes, 3, in.width * in.height, in.width, in.padding,
                                      nullptr, nullptr, phrase != nullptr ? phrases : nullptr);
            for (long row = 0; row < in.height; ++row) {
                for (long x = 0; x < in.width; ++x) {
                    const long at = row * (3 * in.width + in.padding) + 3 * x;
                    // The output's first byte is red, which the blue-first reference holds at
                    // offset 2.
                    EXPECT_EQ(out.bytes[at], expected.bytes[at + 2]);
                    EXPECT_EQ(out.bytes[at + 1], expected.bytes[at + 1]);
                    EXPECT_EQ(out.bytes[at + 2], expected.bytes[at]);
                }
            }
        }
    }
}

// A pixel count of zero (with width zero and padding zero) must leave the only pixel unchanged,
// even though phrases are supplied.
TEST(Image, ZeroPixelsTouchNothing) {
    unsigned char pixel[3] = {1, 2, 3};
    unsigned char* planes[3] = {pixel + 2, pixel + 1, pixel};
    const char* phrases[] = {"reds more red", nullptr};
    // The same planes serve as input and output, so any write at all would show in the pixel.
    cp_adjust_image(planes, planes, 3, 0, 0, 0, nullptr, nullptr, phrases);
    cp_adjust_image_reference(planes, planes, 3, 0, 0, 0, nullptr, nullptr, phrases);
    EXPECT_EQ(pixel[0], 1);
    EXPECT_EQ(pixel[2], 3);
}

// Phrases that exercise every colour, adjective, adjustment and the range guard.
const std::vector<std::vector<std::string>> kPhraseMixes = {
    {"make reds a lot more vivid"},
    {"light greens a little more vivid", "dark blues less dull", "all except skintones slightly less saturated",
     "grays more warm"},
    {"medium cyans completely cyan", "medium-light magentas a lot more magenta", "medium-dark yellows more yellow",
     "very-dark whites more white", "very-light blacks less black", "vivid grays more gray",
     "moderate yellow-greens more orange", "pale oranges more brown"},
    {"very-pale purples more purple", "brilliant pinks more pink", "strong browns a lot more foggy",
     "very-deep sky-blues more hazy", "non foliage-greens more sedate", "colors more contrasty",
     "reds considerably more strong", "greens more zippy", "blues more lively", "cyans more flat", "magentas more cool",
     "yellows more sunny", "whites more bright", "blacks more cloudy", "colors completely lighter",
     "colors a lot less darker", "colors barely more red", "colors more green"},
    std::vector<std::string>(12, "colors completely colorful"), // runs away: the guard has to step in
    {"colors completely contrasty", "colors completely lively", "colors completely sunny", "colors a lot less flat"},
};

TEST_P(BlockKernel, BlockPathGivesTheReferenceBytes) {
#ifdef NDEBUG
    // 517 pixels give rows of 1551 bytes with padding 1, and 301 rows give a picture large enough
    // to cover many blocks.
    const Picture picture = randomPicture(517, 301, 17);
#else
    const Picture picture = randomPicture(131, 67, 17); // sanitizer builds are slow
#endif
    for (const std::vector<std::string>& phrases : kPhraseMixes) {
        // Labels any failure with the first phrase of the mix being tested.
        SCOPED_TRACE(phrases.front());
        EXPECT_EQ(run(cp_adjust_image, picture, nullptr, nullptr, phrases),
                  run(cp_adjust_image_reference, picture, nullptr, nullptr, phrases));
    }
}

// Each round draws a new table and new sliders, then compares both pipelines with a phrase mix and
// again with the table alone.
TEST_P(BlockKernel, BlockPathGivesTheReferenceBytesWithTableAndSliders) {
    const Picture picture = randomPicture(97, 41, 5);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-0.6f, 0.6f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 6; ++round) {
        float table[19];
        float sliders[6];
        // The first entry is drawn from the same spread as the sliders, not from the vertex range.
        table[0] = spread(random);
        for (int i = 1; i < 19; ++i) {
            // unit * 1.2 - 0.1 spans -0.1 to 1.1.
            table[i] = unit(random) * 1.2f - 0.1f; // vertices a little outside the cube too
        }
        for (float& s : sliders) {
            s = spread(random);
        }
        // Six rounds run through the six phrase mixes once each.
        const std::vector<std::string>& phrases = kPhraseMixes[round % kPhraseMixes.size()];
        EXPECT_EQ(run(cp_adjust_image, picture, table, sliders, phrases),
                  run(cp_adjust_image_reference, picture, table, sliders, phrases));
        // Table alone, with sliders and phrases left null.
        EXPECT_EQ(run(cp_adjust_image, picture, table, nullptr, {}),
                  run(cp_adjust_image_reference, picture, table, nullptr, {}));
    }
}

// Builds phrases from random word choices, some of which fail to parse, and checks that both
// pipelines still agree on every byte.
TEST_P(BlockKernel, RandomPhrasesGiveTheReferenceBytes) {
    const char* adjectives[] = {"",      "light ",  "dark ",       "medium ",    "vivid ",
                                "pale ", "strong ", "all except ", "very-deep ", "moderate "};
    const char* colors[] = {"reds", "greens", "blues", "skintones", "grays", "colors", "sky blues", "pinks", "browns"};
    const char* magnitudes[] = {"completely", "a lot more", "more", "slightly less", "a lot less"};
    const char* adjustments[] = {"lighter",   "darker", "vivid",  "dull",   "saturated", "red",   "white", "foggy",
                                 "contrasty", "strong", "zippy",  "lively", "flat",      "warm",  "sunny", "bright",
                                 "cloudy",    "hazy",   "sedate", "cool",   "gray",      "purple"};
    std::mt19937 random(11);
    // The word is picked by the generator output modulo the list size, using the same seeded
    // generator as the phrase count.
    auto pick = [&](const auto& words) { return words[random() % std::size(words)]; };
    const Picture picture = randomPicture(83, 29, 23);
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> phrases;
        // Each round uses between 1 and 9 phrases.
        for (std::size_t i = 0, n = 1 + random() % 9; i < n; ++i) {
            phrases.push_back(std::string(pick(adjectives)) + pick(colors) + " " + pick(magnitudes) + " " +
                              pick(adjustments));
        }
        SCOPED_TRACE(phrases.front());
        EXPECT_EQ(run(cp_adjust_image, picture, nullptr, nullptr, phrases),
                  run(cp_adjust_image_reference, picture, nullptr, nullptr, phrases));
    }
}

TEST_P(BlockKernel, ChangesOnlyTheNamedColours) {
    // Two pixels give rows of 6 bytes, padded to 8.
    Picture picture(2, 1);
    // blue first in memory: a red pixel and a blue pixel
    picture.bytes = {40, 40, 200, 200, 60, 40, 0, 0};
    const std::vector<unsigned char> out = run(cp_adjust_image, picture, nullptr, nullptr, {"reds a lot more dark"});
    // out[2] is the red byte of the first pixel.
    EXPECT_LT(out[2], 200) << "the red pixel darkens";
    // The blue pixel, bytes 3 to 5, has to come through unchanged.
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + 3, out.begin() + 6),
              std::vector<unsigned char>(picture.bytes.begin() + 3, picture.bytes.begin() + 6));
}

} // namespace
