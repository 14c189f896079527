// A string setting (or a plain string item of a list).
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/stringcapability.h"
#include "kvutil/ckstring.h"

class StringFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(CKString& value) const;
    void SetValue(const CKString& value, bool markSpecified = true, bool asDefault = false);
    std::unique_ptr<StringCapability> GetStringCapabilities() const;
};
