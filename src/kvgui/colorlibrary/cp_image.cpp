// The image entry points: the per-pixel reference path and the block path the preview uses.
#include "cp_blocks.h"
#include "cp_natlang.h"
#include "cp_pixel.h"
#include "cp_tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// All three planes must be present. A null array or any null plane makes the entry points only
// parse and free the phrases.
bool planesGiven(unsigned char* const planes[3]) {
    return planes != nullptr && planes[0] != nullptr && planes[1] != nullptr && planes[2] != nullptr;
}

// The phrases that parse, or no list when there are no phrases. Phrases that do not parse are
// skipped: the picture shows without them.
cp_mutation_list* parsePhrases(const char* const* phrases) {
    // A missing or empty phrase array gives no list at all, which later skips both the mutations
    // and the gamut fit.
    if (phrases == nullptr || phrases[0] == nullptr) {
        return nullptr;
    }
    cp_mutation_list* list = cp_new_mutation_list();
    if (list == nullptr) {
        return nullptr;
    }
    for (const char* const* phrase = phrases; *phrase != nullptr; ++phrase) {
        // The result of each parse is ignored, so a phrase that fails adds no mutation and leaves
        // the list as it was.
        nl_parse_phrase(list, *phrase);
    }
    return list;
}

void adjustPixelByPixel(cp::PlaneCursor in, cp::PlaneCursor out, long pixelCount, const float* curveTable,
                        const float* sliders, cp_mutation_list* list) {
    // Each pixel goes through the curve table, the sliders and the mutation list, then back to
    // bytes. The cursors are copies, and skip(1) adds the row padding at each row's end.
    for (long i = 0; i < pixelCount; ++i) {
        float r = cp::kByteToUnit.table[*in.plane(0)];
        float g = cp::kByteToUnit.table[*in.plane(1)];
        float b = cp::kByteToUnit.table[*in.plane(2)];
        if (curveTable != nullptr) {
            cp::curveAndVertices(curveTable, r, g, b);
        }
        if (sliders != nullptr) {
            cp::sliders(sliders, r, g, b);
        }
        if (list != nullptr) {
            cp_apply_mutations(&r, &g, &b, 0.3f, list);
        }
        *out.plane(0) = cp::unitToByte(r);
        *out.plane(1) = cp::unitToByte(g);
        *out.plane(2) = cp::unitToByte(b);
        in.skip(1);
        out.skip(1);
    }
}

// Same channel order in both, each three adjacent bytes: whole runs of pixels copy at once.
bool sameAdjacentLayout(const cp::PlaneCursor& in, const cp::PlaneCursor& out) {
    // Each channel must sit at the same offset from plane 0 in the input and in the output.
    for (int k = 0; k < 3; ++k) {
        if (in.plane(k) - in.plane(0) != out.plane(k) - out.plane(0)) {
            return false;
        }
    }
    const long offsets[3] = {0, in.plane(1) - in.plane(0), in.plane(2) - in.plane(0)};
    const long low = std::min({offsets[0], offsets[1], offsets[2]});
    const long high = std::max({offsets[0], offsets[1], offsets[2]});
    // The offsets must be 0, 1 and 2 in some order around a common base, e.g. 0, -1, -2 gives low
    // -2, high 0, a difference of 2 and three distinct values.
    return high - low == 2 && offsets[0] != offsets[1] && offsets[1] != offsets[2] && offsets[0] != offsets[2];
}

// With nothing to apply every byte comes back as it was (x / 255 * 255 + 0.5 truncates to x for
// all 256 values), so the pixels are copied.
void copyPixels(cp::PlaneCursor in, cp::PlaneCursor out, long pixelCount) {
    const bool runs = sameAdjacentLayout(in, out);
    for (long done = 0; done < pixelCount;) {
        // The run ends where either cursor's row ends, so neither cursor crosses its row padding
        // inside one copy.
        const long run = std::min(in.run(pixelCount - done), out.run(pixelCount - done));
        if (runs) {
            // The lowest plane pointer is the pixel's first byte, so 3 * run bytes cover the run;
            // memmove also allows the input and output to overlap.
            const unsigned char* from = std::min({in.plane(0), in.plane(1), in.plane(2)});
            unsigned char* to = std::min({out.plane(0), out.plane(1), out.plane(2)});
            std::memmove(to, from, static_cast<std::size_t>(3 * run));
        } else {
            for (int k = 0; k < 3; ++k) {
                for (long i = 0; i < run; ++i) {
                    out.plane(k)[3 * i] = in.plane(k)[3 * i];
                }
            }
        }
        in.skip(run);
        out.skip(run);
        done += run;
    }
}

// Zero for a null list, else the number of linked mutations.
int countMutations(const cp_mutation_list* list) {
    int count = 0;
    for (const cp_mutation* m = list != nullptr ? list->first : nullptr; m != nullptr; m = m->next) {
        ++count;
    }
    return count;
}

// Resolves a mutation's words into table rows once per image. The lookups are dereferenced
// unchecked, which relies on add_nl_sentence storing only words its own lookups found.
cp::Plan planFor(const cp_mutation& m, int position) {
    const cp::ColorRange& range = *cp::findColorRange(m.color);
    const cp::Adjective& adjective = *cp::findAdjective(m.adjective);
    const cp::Adjustment& adjustment = *cp::findAdjustment(m.adjustment);
    // The last field, (position & 3) == 3, marks positions 3, 7, 11 and so on for the range guard,
    // the same as visited in cp_apply_mutations.
    return cp::Plan{range.planes,
                    range.planeCount,
                    adjective.invert,
                    adjective.lightnessRamps,
                    adjective.chromaRamps,
                    {m.lightness_ramp1, m.lightness_ramp2},
                    {m.chroma_ramp1, m.chroma_ramp2},
                    adjustment.kind,
                    cp::targetColor(adjustment.target),
                    m.weight,
                    (position & 3) == 3};
}

void adjustInBlocks(cp::PlaneCursor in, cp::PlaneCursor out, long pixelCount, const float* curveTable,
                    const float* sliders, cp_mutation_list* list) {
    const int planCount = countMutations(list);
    // If the plan array can't be allocated, the per-pixel path does the same work without it.
    auto* plans = static_cast<cp::Plan*>(planCount > 0 ? cp_malloc(sizeof(cp::Plan) * planCount) : nullptr);
    if (planCount > 0 && plans == nullptr) {
        adjustPixelByPixel(in, out, pixelCount, curveTable, sliders, list);
        return;
    }
    int position = 0;
    for (const cp_mutation* m = list != nullptr ? list->first : nullptr; m != nullptr; m = m->next) {
        plans[position] = planFor(*m, position);
        ++position;
    }
    // fitAfterMutations follows from whether a list exists, not from planCount.
    cp::BlockJob job{in, out, pixelCount, curveTable, sliders, plans, planCount, list != nullptr};
    cp::processBlocks(job);
    // Released with free, which the allocator rule for cp_malloc allows; free does nothing when
    // plans is null.
    std::free(plans);
}

} // namespace

extern "C" {

// The unnamed int is ignored; every pixel goes through the per-pixel path, even when there is
// nothing to apply.
void cp_adjust_image_reference(unsigned char* const planes_in[3], unsigned char* const planes_out[3], int,
                               long pixel_count, long row_width, long row_padding, const float* curve_table,
                               const float* sliders, const char* const* phrases) {
    cp_mutation_list* list = parsePhrases(phrases);
    if (pixel_count > 0 && planesGiven(planes_in) && planesGiven(planes_out)) {
        adjustPixelByPixel(cp::PlaneCursor(planes_in, row_width, row_padding),
                           cp::PlaneCursor(planes_out, row_width, row_padding), pixel_count, curve_table, sliders,
                           list);
    }
    cp_free_mutation_list(list);
}

void cp_adjust_image(unsigned char* const planes_in[3], unsigned char* const planes_out[3], int, long pixel_count,
                     long row_width, long row_padding, const float* curve_table, const float* sliders,
                     const char* const* phrases) {
    cp_mutation_list* list = parsePhrases(phrases);
    if (pixel_count > 0 && planesGiven(planes_in) && planesGiven(planes_out)) {
        const cp::PlaneCursor in(planes_in, row_width, row_padding);
        const cp::PlaneCursor out(planes_out, row_width, row_padding);
        // With no curve, no sliders and no parsed phrases every byte would come back unchanged, so
        // the pixels are copied instead.
        if (curve_table == nullptr && sliders == nullptr && list == nullptr) {
            copyPixels(in, out, pixel_count);
        } else {
            adjustInBlocks(in, out, pixel_count, curve_table, sliders, list);
        }
    }
    // The list is freed whether or not any pixels were processed; a null list is ignored.
    cp_free_mutation_list(list);
}

} // extern "C"
