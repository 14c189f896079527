// The baseline kernel (four lanes) and the choice between the kernels.
#include "cp_blocks_kernel.h"

#include <atomic>

namespace cp {

namespace {
std::atomic<bool> baselineOnly{false};

bool haveAvx2() {
#if defined(KV_COLOR_AVX2)
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
#else
    return false;
#endif
}
} // namespace

void processBlocksBaseline(BlockJob& job) { runBlocks(job); }

#if !defined(KV_COLOR_AVX2)
void processBlocksAvx2(BlockJob& job) { runBlocks(job); }
#endif

void useBaselineBlocksOnly(bool only) { baselineOnly = only; }

void processBlocks(BlockJob& job) {
    if (haveAvx2() && !baselineOnly) {
        processBlocksAvx2(job);
    } else {
        processBlocksBaseline(job);
    }
}

} // namespace cp
