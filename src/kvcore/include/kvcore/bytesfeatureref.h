// A bytes setting (passcodes, opaque blobs).
#pragma once

#include "kvcore/featureref.h"
#include "kvcore/stringcapability.h"
#include "kvutil/bytebuffer.h"

class BytesFeatureRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    bool GetValue(ByteBuffer& value) const;
    void SetValue(const ByteBuffer& value, bool markSpecified = true, bool asDefault = false);
    // Bytes that hold text (passcodes) carry a string capability.
    std::unique_ptr<StringCapability> GetStringCapabilities() const;
};
