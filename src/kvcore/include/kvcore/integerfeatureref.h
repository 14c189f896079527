// An integer setting.
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/rangecapability.h"

class IntegerFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(long long& value) const;
    bool GetValue(int& value) const;
    // Values outside the range capability are kept; callers check them against GetRangeCapabilities.
    void SetValue(long long value, bool markSpecified = true, bool asDefault = false);
    std::unique_ptr<RangeCapability> GetRangeCapabilities() const;
};
