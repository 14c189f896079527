/*
 * Reference to one list-of-features group inside a settings instance, used to reach the features
 * it holds. Each getter joins the requested feature onto this list's context with Inside and
 * returns a typed reference to that path. None of them checks that the feature exists:
 * IsFeaturePresent, or the returned reference's own checks, decide that.
 */
#include "kvcore/listoffeaturesref.h"

#include "engine.h"
#include "kvcore/datamodelexception.h"
#include "kvcore/listofvaluesref.h"

// Valid only when bound to an engine and the group at this context resolves in the tree for this
// settings instance.
bool ListOfFeaturesRef::IsValid() const {
    return engine_ && engine_->tree().resolveGroup(instance_.GetSettingsEnum(), context_) != nullptr;
}

bool ListOfFeaturesRef::IsFeaturePresent(const FeatureIdWithContext& feature) const {
    return engine_ && engine_->resolve(instance_.GetSettingsEnum(), Inside(feature)) != nullptr;
}

OptionFeatureRef ListOfFeaturesRef::GetOptionFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

IntegerFeatureRef ListOfFeaturesRef::GetIntegerFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

StringFeatureRef ListOfFeaturesRef::GetStringFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

BooleanFeatureRef ListOfFeaturesRef::GetBooleanFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

DimensionFeatureRef ListOfFeaturesRef::GetDimensionFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

RangeFeatureRef ListOfFeaturesRef::GetRangeFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

BytesFeatureRef ListOfFeaturesRef::GetBytesFeature(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

ListOfFeaturesRef ListOfFeaturesRef::GetListOfFeatures(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

ListOfValuesRef ListOfFeaturesRef::GetListOfValues(const FeatureIdWithContext& feature) const {
    return {engine_, instance_, Inside(feature)};
}

// Only lowers the batch depth; an unmatched call throws ExceptionTransactionOrder rather than
// letting the depth go below zero.
void ListOfFeaturesRef::EndBatchChanges() {
    if (batchDepth_ == 0) {
        KV_THROW(ExceptionTransactionOrder, 0, L"EndBatchChanges without BeginBatchChanges");
    }
    --batchDepth_;
}
