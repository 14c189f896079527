/*
 * Page-size and media helpers: looking up a paper's size by its product-file spelling, computing a
 * fit-to-page scale, checking and clamping custom dimensions against their capability ranges, and
 * recognising two tray media values.
 */
#include "kvcore/mediahandler.h"

#include <algorithm>
#include <cmath>

std::optional<PageSize> MediaHandler::GetPageSize(const ValueId& paper) const {
    return sizes_.Find(paper.GetAsCpssString().ToUtf8());
}

int MediaHandler::CalculateAutoScale(const PageSize& from, const PageSize& to) {
    const double fromWidth = from.GetWidth().GetValue(Dimension::kMicrometers);
    const double fromLength = from.GetLength().GetValue(Dimension::kMicrometers);
    // A degenerate source size gives 100 instead of a division by zero.
    if (fromWidth <= 0 || fromLength <= 0) {
        return 100;
    }
    const double ratio = std::min(to.GetWidth().GetValue(Dimension::kMicrometers) / fromWidth,
                                  to.GetLength().GetValue(Dimension::kMicrometers) / fromLength);
    return static_cast<int>(std::floor(ratio * 100 + 1e-9));
}

namespace {

constexpr int kTrayMediaValue = 7165;
constexpr int kTrayDefaultMediaValue = 9605;

bool inRange(const DimensionFeatureRef& feature) {
    Dimension value;
    auto range = feature.GetRangeOfDimensionCapabilities();
    return feature.GetValue(value) && range && range->Contains(value);
}

} // namespace

bool MediaHandler::IsCustomSizeValid(const DimensionFeatureRef& width, const DimensionFeatureRef& length) {
    return inRange(width) && inRange(length);
}

// Clamps an out-of-range value to the nearer bound and returns true; returns false without change
// when value or range is missing or the value already fits.
bool MediaHandler::NormalizeDimensionFeatureIfOutOfRange(DimensionFeatureRef& feature) {
    Dimension value;
    auto range = feature.GetRangeOfDimensionCapabilities();
    if (!feature.GetValue(value) || !range || range->Contains(value)) {
        return false;
    }
    Dimension minimum, maximum;
    range->GetRangeValues(minimum, maximum);
    feature.SetValue(value < minimum ? minimum : maximum);
    return true;
}

bool MediaHandler::IsTrayMediaType(const ValueId& mediaType) {
    const int value = mediaType.GetValueEnum();
    return value == kTrayMediaValue || value == kTrayDefaultMediaValue;
}
