// Base of the typed references to one setting. A reference names the setting by its settings
// instance and FeatureIdWithContext and finds it again on every call, so it stays safe when list
// items come and go; it must not outlive the data model that handed it out.
//
// Writes join the open transaction, or form a transaction of their own (committed at once, so
// observers are notified before the call returns) when none is open. Writing a feature the product
// lacks throws ExceptionFeatureNotSupported; reading one answers false.
#pragma once

#include "kvcore/capabilitiesnode.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/settingsinstanceid.h"

#include <memory>

namespace kvcore::detail {
class Engine;
struct Setting;
} // namespace kvcore::detail

class FeatureRef {
public:
    FeatureRef() = default;
    FeatureRef(kvcore::detail::Engine* engine, SettingsInstanceId instance, FeatureIdWithContext feature)
        : engine_(engine), instance_(instance), feature_(std::move(feature)) {}

    const FeatureIdWithContext& GetFeatureIdWithContext() const { return feature_; }
    SettingsInstanceId GetSettingsInstanceId() const { return instance_; }
    bool IsPresent() const;
    // The feature's kind by number (3 option, 4 integer, 6 string, 10 dimension, ...; see
    // DataModelIds::FeatureKindEnum); kKindAbsent when the product lacks the feature.
    DataModelIds::FeatureKindEnum GetFeatureKind() const;

    // False when absent or not specified.
    bool IsSpecified() const;
    // asDefault: the mark also becomes the feature's default state.
    void SetIsSpecified(bool specified, bool asDefault = false);

    // The kind that fits the feature (OptionCapability, RangeCapability, ...); null when absent.
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const;

protected:
    kvcore::detail::Setting* Find() const;
    // Throws unless the feature exists and has one of the kinds expected by the reference type.
    kvcore::detail::Setting& Require(int kindMask) const;
    kvcore::detail::Engine& GetEngine() const { return *engine_; }

private:
    kvcore::detail::Engine* engine_ = nullptr;
    SettingsInstanceId instance_ = DataModelIds::kCurrentSettings;
    FeatureIdWithContext feature_;
};
