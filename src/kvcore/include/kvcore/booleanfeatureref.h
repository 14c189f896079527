// A Boolean setting.
#pragma once

#include "kvcore/featureref.h"

// Adds only Boolean reads and writes; every constructor is taken from FeatureRef unchanged.
class BooleanFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(bool& value) const;
    void SetValue(bool value, bool markSpecified = true, bool asDefault = false);
};
