// The block path of the image pipeline: pixels are read in blocks, and each step (curve table,
// sliders, every mutation, the gamut fit) runs over the whole block before the next, with the
// choice of operation made once per block instead of once per pixel.
#pragma once

#include "cp_tables.h"

namespace cp {

// Walks three byte planes 3 bytes a pixel, skipping the row padding after every row.
class PlaneCursor {
public:
    PlaneCursor(unsigned char* const planes[3], long rowWidth, long rowPadding)
        : planes_{planes[0], planes[1], planes[2]}, rowWidth_(rowWidth), rowPadding_(rowPadding) {}

    unsigned char* plane(int channel) const { return planes_[channel]; }

    // How many of the wanted pixels lie before the end of the current row.
    long run(long wanted) const { return rowWidth_ > 0 && rowWidth_ - column_ < wanted ? rowWidth_ - column_ : wanted; }

    // Moves over pixels of the current row (at most to its end).
    void skip(long pixels) {
        long step = 3 * pixels;
        column_ += pixels;
        if (rowWidth_ > 0 && column_ == rowWidth_) {
            column_ = 0;
            step += rowPadding_;
        }
        for (unsigned char*& p : planes_) {
            p += step;
        }
    }

private:
    unsigned char* planes_[3];
    long rowWidth_;
    long rowPadding_;
    long column_ = 0;
};

// One mutation, resolved once per image.
struct Plan {
    const Plane* planes;
    int planeCount;
    bool invert;
    int lightnessRamps;
    int chromaRamps;
    const float* lightness[2];
    const float* chroma[2];
    Adjust kind;
    const float* target;
    float weight;
    bool guard;
};

struct BlockJob {
    PlaneCursor in;
    PlaneCursor out;
    long pixelCount;
    const float* curveTable; // optional
    const float* sliders;    // optional
    const Plan* plans;
    int planCount;
    bool fitAfterMutations; // a mutation list exists, even an empty one
};

// Runs the job with the widest vectors the processor has.
void processBlocks(BlockJob& job);

// The kernels behind processBlocks, one per instruction set.
void processBlocksBaseline(BlockJob& job);
void processBlocksAvx2(BlockJob& job);

// Makes processBlocks use the baseline kernel even where a wider one would run (for tests that
// compare the kernels).
void useBaselineBlocksOnly(bool baselineOnly);

} // namespace cp
