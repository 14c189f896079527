// A range setting: a pair of integers (from, to).
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/rangecapability.h"

class RangeFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(long long& from, long long& to) const;
    void SetValue(long long from, long long to, bool markSpecified = true, bool asDefault = false);
    std::unique_ptr<RangeCapability> GetRangeCapabilities() const;
};
