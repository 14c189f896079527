// The block kernel, compiled once per instruction set (see cp_blocks_*.cpp). Everything here
// has internal linkage so the copies never mix.
#pragma once

#include "cp_blocks.h"
#include "cp_pixel.h"

#include <utility>

namespace cp {
namespace {

// Blocks always hold 256 pixels whatever the lane count: 64 vectors of four lanes or 32 of eight.
constexpr int kBlockVectors = 256 / kLanes;
constexpr int kBlockPixels = kBlockVectors * kLanes;

// Channels side by side: pixels go in and out as plain arrays, the steps work on vectors.
struct Block {
    // Float channels and byte results sit in separate planar arrays aligned to 64 bytes, so each
    // vector comes from consecutive floats of one channel.
    alignas(64) float unit[3][kBlockPixels];
    alignas(64) int32_t byte[3][kBlockPixels];
    int vectors;
};

// Loads and stores go through memcpy, so the address needs no alignment for the vector type.
inline vfloat load(const float* from) {
    vfloat v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}
inline void store(float* to, vfloat v) { __builtin_memcpy(to, &v, sizeof v); }

// Runs step(r, g, b) on every vector of the block, in place.
template <class Step>
void forEachVector(Block& block, Step step) {
    for (int v = 0; v < block.vectors; ++v) {
        const int at = v * kLanes;
        vfloat r = load(block.unit[0] + at);
        vfloat g = load(block.unit[1] + at);
        vfloat b = load(block.unit[2] + at);
        step(r, g, b);
        store(block.unit[0] + at, r);
        store(block.unit[1] + at, g);
        store(block.unit[2] + at, b);
    }
}

void gather(PlaneCursor& in, long count, Block& block) {
    block.vectors = static_cast<int>((count + kLanes - 1) / kLanes);
    // Only the tail of the last vector is zeroed, e.g. count 250 with eight lanes gives 32 vectors
    // and clears entries 250 to 255, so padding lanes start at 0 instead of stale values.
    for (float* channel : block.unit) {
        for (long i = count; i < block.vectors * kLanes; ++i) {
            channel[i] = 0.0f;
        }
    }
    for (long done = 0; done < count;) {
        // Copies row by row: run stops at the end of the cursor's row, so skip can add the row
        // padding there. Each channel's byte for the next pixel lies 3 bytes further on.
        const long run = in.run(count - done);
        for (int k = 0; k < 3; ++k) {
            const unsigned char* from = in.plane(k);
            float* to = block.unit[k] + done;
            for (long i = 0; i < run; ++i) {
                to[i] = kByteToUnit.table[from[3 * i]];
            }
        }
        in.skip(run);
        done += run;
    }
}

void scatter(Block& block, long count, PlaneCursor& out) {
    for (int k = 0; k < 3; ++k) {
        for (int v = 0; v < block.vectors; ++v) {
            // Every vector is converted to bytes first, into the block's int array, and then
            // copied out by rows; lanes past count are converted but not written.
            const vmask bytes = unitToByte(load(block.unit[k] + v * kLanes));
            __builtin_memcpy(block.byte[k] + v * kLanes, &bytes, sizeof bytes);
        }
    }
    for (long done = 0; done < count;) {
        const long run = out.run(count - done);
        for (int k = 0; k < 3; ++k) {
            const int32_t* from = block.byte[k] + done;
            unsigned char* to = out.plane(k);
            for (long i = 0; i < run; ++i) {
                to[3 * i] = static_cast<unsigned char>(from[i]);
            }
        }
        out.skip(run);
        done += run;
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
    return plan.invert ? 1.0f - w : w;
}

template <Adjust K>
void applyMutation(const Plan& plan, Block& block) {
    forEachVector(block, [&plan](vfloat& r, vfloat& g, vfloat& b) {
        const vfloat w = membership(plan, r, g, b);
        // Works on copies nr, ng, nb, so the lanes select leaves untouched keep their exact
        // original values; a vector with no touched lane returns early.
        const vmask touched = w > 0.0f;
        if (!any(touched)) {
            return;
        }
        const vfloat amount = w * plan.weight;
        vfloat nr = r;
        vfloat ng = g;
        vfloat nb = b;
        // Two passes with the same amount, each followed by the range guard when the plan asks for
        // it, as in the per-pixel path.
        for (int pass = 0; pass < 2; ++pass) {
            adjust<K>(plan.target, nr, ng, nb, amount);
            if (plan.guard) {
                guardRange(nr, ng, nb);
            }
        }
        r = select(touched, nr, r);
        g = select(touched, ng, g);
        b = select(touched, nb, b);
    });
}

template <int... K>
void applyMutation(const Plan& plan, Block& block, std::integer_sequence<int, K...>) {
    using Apply = void (*)(const Plan&, Block&);
    // One function per Adjust value, chosen once per block by plan.kind, which must be below
    // kAdjustCount.
    static constexpr Apply kApply[] = {&applyMutation<static_cast<Adjust>(K)>...};
    kApply[static_cast<int>(plan.kind)](plan, block);
}

void processBlock(const BlockJob& job, Block& block) {
    if (job.curveTable != nullptr) {
        forEachVector(block,
                      [table = job.curveTable](vfloat& r, vfloat& g, vfloat& b) { curveAndVertices(table, r, g, b); });
    }
    if (job.sliders != nullptr) {
        forEachVector(block, [s = job.sliders](vfloat& r, vfloat& g, vfloat& b) { sliders(s, r, g, b); });
    }
    for (int i = 0; i < job.planCount; ++i) {
        applyMutation(job.plans[i], block, std::make_integer_sequence<int, kAdjustCount>{});
    }
    // Present whenever a mutation list exists, even an empty one, matching the fitGamut call at
    // softness 0.3 that ends cp_apply_mutations.
    if (job.fitAfterMutations) {
        forEachVector(block, [](vfloat& r, vfloat& g, vfloat& b) { fitGamut(r, g, b, 0.3f); });
    }
}

void runBlocks(BlockJob& job) {
    Block block;
    for (long done = 0; done < job.pixelCount; done += kBlockPixels) {
        // The last block takes only the remaining pixels, e.g. 600 pixels gives blocks of 256, 256
        // and 88.
        const long count = job.pixelCount - done < kBlockPixels ? job.pixelCount - done : kBlockPixels;
        gather(job.in, count, block);
        processBlock(job, block);
        scatter(block, count, job.out);
    }
}

} // namespace
} // namespace cp
