// A set of settings: the current settings as a whole, a group feature, or one list item. Feature
// ids given to it are taken relative to it (186 in a reference to 197 is 197/186).
#pragma once

#include "kvcore/booleanfeatureref.h"
#include "kvcore/bytesfeatureref.h"
#include "kvcore/dimensionfeatureref.h"
#include "kvcore/integerfeatureref.h"
#include "kvcore/optionfeatureref.h"
#include "kvcore/rangefeatureref.h"
#include "kvcore/stringfeatureref.h"

class ListOfValuesRef;

class ListOfFeaturesRef {
public:
    ListOfFeaturesRef() = default;
    ListOfFeaturesRef(kvcore::detail::Engine* engine, SettingsInstanceId instance, FeatureIdWithContext context)
        : engine_(engine), instance_(instance), context_(std::move(context)) {}

    // Where this list sits (empty: the root of its settings).
    const FeatureIdWithContext& GetContext() const { return context_; }
    SettingsInstanceId GetSettingsInstanceId() const { return instance_; }
    bool IsValid() const;

    bool IsFeaturePresent(const FeatureIdWithContext& feature) const;
    OptionFeatureRef GetOptionFeature(const FeatureIdWithContext& feature) const;
    IntegerFeatureRef GetIntegerFeature(const FeatureIdWithContext& feature) const;
    StringFeatureRef GetStringFeature(const FeatureIdWithContext& feature) const;
    BooleanFeatureRef GetBooleanFeature(const FeatureIdWithContext& feature) const;
    DimensionFeatureRef GetDimensionFeature(const FeatureIdWithContext& feature) const;
    RangeFeatureRef GetRangeFeature(const FeatureIdWithContext& feature) const;
    BytesFeatureRef GetBytesFeature(const FeatureIdWithContext& feature) const;
    ListOfFeaturesRef GetListOfFeatures(const FeatureIdWithContext& feature) const;
    ListOfValuesRef GetListOfValues(const FeatureIdWithContext& feature) const;

    // Brackets a group of writes made for one user action. Writes are grouped by transactions
    // already; the bracket only has to nest properly.
    void BeginBatchChanges() { ++batchDepth_; }
    void EndBatchChanges();

private:
    FeatureIdWithContext Inside(const FeatureIdWithContext& feature) const { return context_.Append(feature); }

    kvcore::detail::Engine* engine_ = nullptr;
    SettingsInstanceId instance_ = DataModelIds::kCurrentSettings;
    FeatureIdWithContext context_;
    int batchDepth_ = 0;
};
