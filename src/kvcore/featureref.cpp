/*
 * Reads and writes one setting, located by its settings instance and path through an engine.
 * Find() resolves the setting fresh on each call and gives null when there is no engine. Require()
 * throws instead, and also checks the feature's kind against a bit mask. Writes go through
 * Engine::change, so they join an open transaction or form one of their own.
 */
#include "kvcore/featureref.h"

#include "engine.h"
#include "kindmask.h"
#include "kvcore/datamodelexception.h"

using kvcore::FeatureKind;
using kvcore::detail::Setting;

bool FeatureRef::IsPresent() const { return Find() != nullptr; }

DataModelIds::FeatureKindEnum FeatureRef::GetFeatureKind() const {
    const Setting* setting = Find();
    if (!setting) {
        return DataModelIds::kKindAbsent;
    }
    switch (setting->def->kind) {
    case FeatureKind::ListOfFeatures: return DataModelIds::kKindListOfFeatures;
    case FeatureKind::ListOfValues: return DataModelIds::kKindListOfValues;
    case FeatureKind::Option: return DataModelIds::kKindOption;
    case FeatureKind::Integer: return DataModelIds::kKindInteger;
    case FeatureKind::Boolean: return DataModelIds::kKindBoolean;
    case FeatureKind::String: return DataModelIds::kKindString;
    case FeatureKind::Bytes: return DataModelIds::kKindBytes;
    case FeatureKind::Range: return DataModelIds::kKindRange;
    case FeatureKind::Dimension: return DataModelIds::kKindDimension;
    }
    // Reached only for a kind value that no case handles.
    return DataModelIds::kKindAbsent;
}

Setting* FeatureRef::Find() const {
    return engine_ ? engine_->resolve(instance_.GetSettingsEnum(), feature_) : nullptr;
}

Setting& FeatureRef::Require(int kindMask) const {
    if (!engine_) {
        KV_THROW(ExceptionFeatureNotSupported, feature_.GetSetting(), L"empty feature reference");
    }
    Setting& setting = engine_->require(instance_.GetSettingsEnum(), feature_);
    // kindMask holds one bit per accepted kind. SetIsSpecified passes ~0 to accept every kind.
    if ((kvcore::detail::kindBit(setting.def->kind) & kindMask) == 0) {
        KV_THROW(ExceptionWrongFeatureKind, feature_.GetSetting(),
                 CKString("feature " + feature_.ToString() + " is of another kind"));
    }
    return setting;
}

bool FeatureRef::IsSpecified() const {
    const Setting* setting = Find();
    return setting && setting->value.specified;
}

void FeatureRef::SetIsSpecified(bool specified, bool asDefault) {
    Setting& setting = Require(~0);
    // Copies the current value and changes only its specified flag. write() therefore reports
    // kSpecifiedChanged, or kDefaultChanged when asDefault is set.
    engine_->change([&] {
        kvcore::detail::Scalar value = setting.value;
        value.specified = specified;
        engine_->write(setting, std::move(value), asDefault);
    });
}

std::unique_ptr<CapabilitiesNode> FeatureRef::GetCapabilities() const {
    Setting* setting = Find();
    // Gives null when the setting does not resolve.
    return setting ? engine_->capabilities(*setting) : nullptr;
}
