/*
 * Runs the block path of the image pipeline. processBlocks cuts the pixel count into blocks.
 * gather turns each pixel's bytes into unit floats, grouped per channel into vectors. processBlock
 * runs the curve table, the sliders, each mutation plan and the gamut fit over the whole block, in
 * that order. scatter writes the bytes back. gather and scatter advance the job's cursors, so
 * blocks must be handled in order, and one Block is reused for every block of the image.
 */
#include "cp_blocks.h"

#include "cp_pixel.h"

#include <utility>

namespace cp {
namespace {

// Thirty-two vectors per block, so kBlockPixels is 32 times the lane count, for example 128 pixels
// with four lanes.
constexpr int kBlockVectors = 32;
constexpr int kBlockPixels = kBlockVectors * kLanes;

struct Block {
    vfloat r[kBlockVectors];
    vfloat g[kBlockVectors];
    vfloat b[kBlockVectors];
    int vectors;
};

void gather(PlaneCursor& in, long count, Block& block) {
    // Rounds up so a partial last vector is still processed, e.g. count 10 with four lanes gives 3
    // vectors. Those vectors are zeroed first, so unused lanes hold 0 rather than the previous
    // block's values.
    block.vectors = static_cast<int>((count + kLanes - 1) / kLanes);
    for (int v = 0; v < block.vectors; ++v) {
        block.r[v] = block.g[v] = block.b[v] = vfloat{};
    }
    for (long i = 0; i < count; ++i, in.advance()) {
        block.r[i / kLanes][i % kLanes] = kByteToUnit.table[in.red()];
        block.g[i / kLanes][i % kLanes] = kByteToUnit.table[in.green()];
        block.b[i / kLanes][i % kLanes] = kByteToUnit.table[in.blue()];
    }
}

void scatter(const Block& block, long count, PlaneCursor& out) {
    for (int v = 0; v < block.vectors; ++v) {
        const vmask r = unitToByte(block.r[v]);
        const vmask g = unitToByte(block.g[v]);
        const vmask b = unitToByte(block.b[v]);
        // Stops at count, so the zero-filled padding lanes of the last vector are converted but
        // never written out.
        for (int lane = 0; lane < kLanes && v * kLanes + lane < count; ++lane, out.advance()) {
            out.red() = static_cast<unsigned char>(r[lane]);
            out.green() = static_cast<unsigned char>(g[lane]);
            out.blue() = static_cast<unsigned char>(b[lane]);
        }
    }
}

vfloat membership(const Plan& plan, vfloat r, vfloat g, vfloat b) {
    vfloat w = planeMembership(plan.planes, plan.planeCount, r, g, b);
    for (int i = 0; i < plan.lightnessRamps; ++i) {
        w = lightnessRamp(plan.lightness[i], r, g, b, w);
    }
    if (plan.chromaRamps > 0) {
        const vfloat c = chroma(r, g, b);
        for (int i = 0; i < plan.chromaRamps; ++i) {
            w = chromaRamp(plan.chroma[i], c, w);
        }
    }
    // Membership starts from the colour range's planes, each ramp narrows it, and invert turns it
    // into its complement.
    return plan.invert ? 1.0f - w : w;
}

bool anyLane(vmask mask) {
    int any = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        any |= mask[lane];
    }
    return any != 0;
}

template <Adjust K> void applyMutation(const Plan& plan, Block& block) {
    for (int v = 0; v < block.vectors; ++v) {
        vfloat r = block.r[v];
        vfloat g = block.g[v];
        vfloat b = block.b[v];
        const vfloat w = membership(plan, r, g, b);
        // Lanes with weight 0 keep their old colour through select, and a vector with no touched
        // lane is skipped entirely.
        const vmask touched = w > 0.0f;
        if (!anyLane(touched)) {
            continue;
        }
        const vfloat amount = w * plan.weight;
        // The adjustment runs twice with the same amount, with the range guard after each pass
        // when the plan asks for it.
        for (int pass = 0; pass < 2; ++pass) {
            adjust<K>(plan.target, r, g, b, amount);
            if (plan.guard) {
                guardRange(r, g, b);
            }
        }
        block.r[v] = select(touched, r, block.r[v]);
        block.g[v] = select(touched, g, block.g[v]);
        block.b[v] = select(touched, b, block.b[v]);
    }
}

template <int... K> void applyMutation(const Plan& plan, Block& block, std::integer_sequence<int, K...>) {
    using Apply = void (*)(const Plan&, Block&);
    // One instantiation per Adjust value, built at compile time; plan.kind indexes the table, so
    // it must be below kAdjustCount.
    static constexpr Apply kApply[] = {&applyMutation<static_cast<Adjust>(K)>...};
    kApply[static_cast<int>(plan.kind)](plan, block);
}

void processBlock(const BlockJob& job, Block& block) {
    if (job.curveTable != nullptr) {
        for (int v = 0; v < block.vectors; ++v) {
            curveAndVertices(job.curveTable, block.r[v], block.g[v], block.b[v]);
        }
    }
    if (job.sliders != nullptr) {
        for (int v = 0; v < block.vectors; ++v) {
            sliders(job.sliders, block.r[v], block.g[v], block.b[v]);
        }
    }
    for (int i = 0; i < job.planCount; ++i) {
        applyMutation(job.plans[i], block, std::make_integer_sequence<int, kAdjustCount>{});
    }
    // Runs whenever a mutation list exists, even an empty one, which matches the per-pixel path:
    // there cp_apply_mutations always ends with fitGamut at softness 0.3.
    if (job.fitAfterMutations) {
        for (int v = 0; v < block.vectors; ++v) {
            fitGamut(block.r[v], block.g[v], block.b[v], 0.3f);
        }
    }
}

} // namespace

void processBlocks(BlockJob& job) {
    Block block;
    for (long done = 0; done < job.pixelCount; done += kBlockPixels) {
        // The last block takes only the remaining pixels, e.g. 300 pixels with 128-pixel blocks
        // gives 128, 128 and 44.
        const long count = job.pixelCount - done < kBlockPixels ? job.pixelCount - done : kBlockPixels;
        gather(job.in, count, block);
        processBlock(job, block);
        scatter(block, count, job.out);
    }
}

} // namespace cp
