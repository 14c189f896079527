// The preview redraws while the user edits phrases: pixels per second of the image pipeline.
#include "cp_natlang.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The benchmarks pass a prefix of these eight phrases: the phrase benchmarks use the first 0, 1, 4
// or 8, and the preview benchmark uses all of them.
const char* const kPhrases[] = {"make reds a lot more vivid",
                                "light greens a little more vivid",
                                "all except skintones slightly less saturated",
                                "dark blues more cool",
                                "grays more warm",
                                "medium yellows less contrasty",
                                "skin tones slightly more sunny",
                                "sky blues more hazy"};

// Nineteen values, passed as the table argument with no phrases and no sliders, so the curve-table
// path is timed alone.
constexpr float kCurveTable[19] = {0.2f, 0.9f,  0.1f, 0.05f, 0.1f,  0.8f, 0.2f,  0.05f, 0.1f, 0.95f,
                                   0.1f, 0.85f, 0.9f, 0.9f,  0.15f, 0.8f, 0.95f, 0.9f,  0.1f};
// Six values, passed as the sliders argument with no phrases and no table, so the slider path is
// timed alone.
constexpr float kSliders[6] = {0.1f, 0.2f, 0.3f, 0.05f, -0.05f, 0.1f};

// Input and output buffers for 3-byte pixels, with each row padded to a multiple of 4 bytes. For w
// = 1024, 3072 % 4 is 0, so there is no padding. For w = 5, 15 % 4 is 3, so padding is 1 and each
// row takes 16 bytes.
struct Picture {
    long width, height, padding;
    std::vector<unsigned char> in, out;

    Picture(long w, long h) : width(w), height(h), padding((4 - (3 * w) % 4) % 4) {
        in.resize((3 * w + padding) * h);
        out.resize(in.size());
        // A fixed seed gives every run, and the fast and reference functions alike, the same input
        // bytes.
        std::mt19937 random(7);
        for (unsigned char& b : in) {
            b = static_cast<unsigned char>(random());
        }
    }
};

using Pipeline = void (*)(unsigned char* const[3], unsigned char* const[3], int, long, long, long, const float*,
                          const float*, const char* const*);

// Builds a picture once, then times only the pipeline call. The picture's setup and the random
// fill stay outside the measured loop.
void runPipeline(benchmark::State& state, Pipeline pipeline, long width, long height, int phraseCount,
                 const float* table, const float* sliders) {
    Picture picture(width, height);
    // The pipeline receives the first phraseCount phrases as a list that ends in a null pointer.
    std::vector<const char*> phrases(kPhrases, kPhrases + phraseCount);
    phrases.push_back(nullptr);
    // The three channel pointers start at bytes 2, 1 and 0 of the first pixel, in reverse memory
    // order.
    unsigned char* in[3] = {picture.in.data() + 2, picture.in.data() + 1, picture.in.data()};
    unsigned char* out[3] = {picture.out.data() + 2, picture.out.data() + 1, picture.out.data()};
    for (auto _ : state) {
        // With phraseCount 0 the call gets nullptr instead of a list holding only the terminator,
        // so Arg(0) times the no-phrase path.
        pipeline(in, out, 3, width * height, width, picture.padding, table, sliders,
                 phraseCount > 0 ? phrases.data() : nullptr);
        // Marks the output as used and memory as written, so the compiler cannot drop the
        // pipeline's stores.
        benchmark::DoNotOptimize(picture.out.data());
        benchmark::ClobberMemory();
    }
    // Counting one item per pixel makes the reported rate pixels per second: 1024 × 1024 =
    // 1,048,576 per iteration here.
    state.SetItemsProcessed(state.iterations() * width * height);
}

constexpr long kMegapixelWidth = 1024;
constexpr long kMegapixelHeight = 1024;

// A baseline with the same pixel count and buffer size: a bare memcpy, for comparison with the
// pipeline rates.
void PlainCopy(benchmark::State& state) {
    Picture picture(kMegapixelWidth, kMegapixelHeight);
    for (auto _ : state) {
        std::memcpy(picture.out.data(), picture.in.data(), picture.in.size());
        benchmark::DoNotOptimize(picture.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMegapixelWidth * kMegapixelHeight);
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

void Phrases(benchmark::State& state) {
    runPipeline(state, cp_adjust_image, kMegapixelWidth, kMegapixelHeight, static_cast<int>(state.range(0)), nullptr,
                nullptr);
}
// Each argument is the number of phrases taken from kPhrases.
BENCHMARK(Phrases)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void PhrasesReference(benchmark::State& state) {
    runPipeline(state, cp_adjust_image_reference, kMegapixelWidth, kMegapixelHeight, static_cast<int>(state.range(0)),
                nullptr, nullptr);
}
BENCHMARK(PhrasesReference)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void CurveTable(benchmark::State& state) {
    runPipeline(state, cp_adjust_image, kMegapixelWidth, kMegapixelHeight, 0, kCurveTable, nullptr);
}
BENCHMARK(CurveTable)->Unit(benchmark::kMillisecond);

void CurveTableReference(benchmark::State& state) {
    runPipeline(state, cp_adjust_image_reference, kMegapixelWidth, kMegapixelHeight, 0, kCurveTable, nullptr);
}
BENCHMARK(CurveTableReference)->Unit(benchmark::kMillisecond);

void Sliders(benchmark::State& state) {
    runPipeline(state, cp_adjust_image, kMegapixelWidth, kMegapixelHeight, 0, nullptr, kSliders);
}
BENCHMARK(Sliders)->Unit(benchmark::kMillisecond);

void SlidersReference(benchmark::State& state) {
    runPipeline(state, cp_adjust_image_reference, kMegapixelWidth, kMegapixelHeight, 0, nullptr, kSliders);
}
BENCHMARK(SlidersReference)->Unit(benchmark::kMillisecond);

// A 400 × 300 preview is 120,000 pixels per iteration, with all eight phrases applied.
void Preview400x300With8Phrases(benchmark::State& state) {
    runPipeline(state, cp_adjust_image, 400, 300, 8, nullptr, nullptr);
}
BENCHMARK(Preview400x300With8Phrases)->Unit(benchmark::kMillisecond);

} // namespace
