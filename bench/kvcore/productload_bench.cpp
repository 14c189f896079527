// How long loading a printer product takes: every file read and checked, the catalogue built.
#include "kvcore/productloader.h"

#include <benchmark/benchmark.h>

namespace {

void LoadBuiltInDemoPrinter(benchmark::State& state) {
    for (auto _ : state) {
        // Loads the demo product from the files built into the program.
        benchmark::DoNotOptimize(kvcore::LoadEmbeddedDemoProduct());
    }
}
BENCHMARK(LoadBuiltInDemoPrinter)->Unit(benchmark::kMillisecond);

void LoadDemoPrinterFromDisk(benchmark::State& state) {
    for (auto _ : state) {
        // Reads the demo product's files from the directory on every iteration, so file reading is
        // part of the time.
        benchmark::DoNotOptimize(kvcore::LoadProduct(KV_PRODUCTS_DIR "/demo"));
    }
}
BENCHMARK(LoadDemoPrinterFromDisk)->Unit(benchmark::kMillisecond);

void CheckDemoCatalogueOnly(benchmark::State& state) {
    // The files are fetched once, outside the loop, so only building and checking the catalogue is
    // timed.
    const kvcore::ProductFiles files = kvcore::EmbeddedDemoProductFiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvcore::ProductLoader::LoadCatalogue(files));
    }
}
BENCHMARK(CheckDemoCatalogueOnly)->Unit(benchmark::kMillisecond);

} // namespace
