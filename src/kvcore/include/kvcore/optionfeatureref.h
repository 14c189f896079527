// An option setting (or a plain option item of a list).
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/optioncapability.h"
#include "kvcore/valueid.h"

class OptionFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    // The current value with its display string; false when the feature is absent.
    bool GetValue(ValueId& value) const;
    // markSpecified: the setting also becomes specified. asDefault: the value also becomes the
    // feature's default. Throws ExceptionInvalidFeatureValue for a value the feature lacks.
    void SetValue(const ValueId& value, bool markSpecified = true, bool asDefault = false);
    std::unique_ptr<OptionCapability> GetOptionCapabilities() const;
};
