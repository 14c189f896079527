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

    unsigned char& red() const { return *planes_[0]; }
    unsigned char& green() const { return *planes_[1]; }
    unsigned char& blue() const { return *planes_[2]; }

    void advance() {
        const long step = (rowWidth_ > 0 && ++column_ == rowWidth_) ? 3 + rowPadding_ : 3;
        if (step != 3) {
            column_ = 0;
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

void processBlocks(BlockJob& job);

} // namespace cp
