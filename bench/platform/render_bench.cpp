// Painting a 400 x 500 page of every control class into a picture, and into PNG bytes.
#include "kvtest/samplepage.h"

#include "platform/render.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PaintPage(benchmark::State& state) {
    platform::testing::SamplePage page;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::render::PaintWindow(page.window()));
    }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

void BM_RenderPageToPng(benchmark::State& state) {
    platform::testing::SamplePage page;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::render::EncodePng(platform::render::PaintWindow(page.window())));
    }
}
BENCHMARK(BM_RenderPageToPng)->Unit(benchmark::kMillisecond);

} // namespace
