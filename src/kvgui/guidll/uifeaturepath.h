// The data model's name for a feature of a description record: its enclosing features, then
// the feature itself.
#pragma once

#include "guidll/uidescriptionrecords.h"
#include "kvcore/featureidwithcontext.h"

inline FeatureIdWithContext MakeFeatureIdWithContext(const UIFeaturePath& path, std::int32_t feature) {
    FeatureIdWithContext result;
    for (std::int32_t outer : path.outer) {
        if (outer == 0) {
            break;
        }
        result.PushFeature(FeatureId(outer));
    }
    result.PushFeature(FeatureId(feature));
    return result;
}
