// The kind of a feature change (22xxx).
#pragma once

#include "kvcore/datamodelids.h"

class FeatureChangeId {
public:
    constexpr FeatureChangeId(DataModelIds::FeatureChangeEnum kind) : kind_(kind) {} // NOLINT
    constexpr DataModelIds::FeatureChangeEnum GetFeatureChangeEnum() const { return kind_; }
    friend constexpr bool operator==(FeatureChangeId, FeatureChangeId) = default;

private:
    DataModelIds::FeatureChangeEnum kind_;
};
