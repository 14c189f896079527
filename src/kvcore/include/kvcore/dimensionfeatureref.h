// A length setting. The data model keeps lengths in micrometres; GetValue answers in the units the
// product declares for the feature.
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/rangeofdimensioncapability.h"
#include "kvutil/dimension.h"

class DimensionFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(Dimension& value) const;
    // Lengths outside the range are kept (the media handler normalizes them on apply).
    void SetValue(const Dimension& value, bool markSpecified = true, bool asDefault = false);
    std::unique_ptr<RangeOfDimensionCapability> GetRangeOfDimensionCapabilities() const;
};
