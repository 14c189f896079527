// Paper questions the pages ask of the data model: the size a paper value stands for, scaling
// between sizes, and whether custom lengths fit the product's ranges.
#pragma once

#include "kvcore/dimensionfeatureref.h"
#include "kvcore/pagesizedictionary.h"
#include "kvcore/valueid.h"

#include <optional>

class MediaHandler {
public:
    explicit MediaHandler(const PageSizeDictionary& sizes) : sizes_(sizes) {}

    // The size a paper value names (by its symbolic name), if it is a known size.
    std::optional<PageSize> GetPageSize(const ValueId& paper) const;
    // The largest whole percentage at which a page of size `from` fits on `to`, keeping its shape.
    static int CalculateAutoScale(const PageSize& from, const PageSize& to);
    // Both lengths present and inside their range capabilities.
    static bool IsCustomSizeValid(const DimensionFeatureRef& width, const DimensionFeatureRef& length);
    // Moves a length outside its range to the nearest end; answers whether it changed.
    static bool NormalizeDimensionFeatureIfOutOfRange(DimensionFeatureRef& feature);
    // The name shown for a tray value.
    static CKString GetTrayName(const ValueId& tray) { return tray.GetDisplayString(); }
    // Whether a media-type value means "the media in the tray" (7165, 9605) rather than naming a
    // media of its own.
    static bool IsTrayMediaType(const ValueId& mediaType);

private:
    const PageSizeDictionary& sizes_;
};
