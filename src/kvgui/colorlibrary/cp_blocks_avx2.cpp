// The eight-lane kernel, built for AVX2 and run only where the processor has it.
#include "cp_blocks_kernel.h"

namespace cp {

void processBlocksAvx2(BlockJob& job) { runBlocks(job); }

} // namespace cp
