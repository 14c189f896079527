// A feature number of the product catalogue.
#pragma once

#include "kvcore/datamodelids.h"

#include <compare>

class FeatureId {
public:
    // A default-constructed id is the root feature, set by the member initializer below.
    constexpr FeatureId() = default;
    constexpr FeatureId(DataModelIds::tagFeatureEnum feature) : feature_(feature) {} // NOLINT
    // Any int is cast unchecked, so unknown feature numbers pass through unchanged.
    constexpr explicit FeatureId(int feature) : feature_(static_cast<DataModelIds::tagFeatureEnum>(feature)) {}

    constexpr DataModelIds::tagFeatureEnum GetFeatureEnum() const { return feature_; }
    constexpr int GetNumber() const { return feature_; }

    friend constexpr bool operator==(FeatureId, FeatureId) = default;
    // Orders by the plain number, so a FeatureId can serve as a key in ordered containers such as
    // std::set.
    friend constexpr auto operator<=>(FeatureId a, FeatureId b) { return a.GetNumber() <=> b.GetNumber(); }

private:
    DataModelIds::tagFeatureEnum feature_ = DataModelIds::kRootFeature;
};
