/*
 * Builds and reads feature paths, each a list of steps made of a feature number and an item index.
 * The root feature is never stored as a step, so the root is the empty path.
 */
#include "kvcore/featureidwithcontext.h"

FeatureIdWithContext::FeatureIdWithContext(std::initializer_list<int> features) {
    for (int feature : features) {
        PushFeature(FeatureId(feature));
    }
}

FeatureIdWithContext FeatureIdWithContext::FromSteps(std::vector<ContextStep> steps) {
    FeatureIdWithContext result;
    result.steps_ = std::move(steps);
    return result;
}

FeatureIdWithContext& FeatureIdWithContext::PushFeature(FeatureId feature, ListOfValuesItemId item) {
    // Pushing the root feature adds no step.
    if (feature.GetNumber() != DataModelIds::kRootFeature) {
        steps_.push_back({feature.GetNumber(), item.GetIndex()});
    }
    return *this;
}

FeatureIdWithContext& FeatureIdWithContext::SetItem(ListOfValuesItemId item) {
    // Does nothing on an empty path.
    if (!steps_.empty()) {
        steps_.back().item = item.GetIndex();
    }
    return *this;
}

FeatureIdWithContext FeatureIdWithContext::Append(const FeatureIdWithContext& inner) const {
    FeatureIdWithContext result = *this;
    result.steps_.insert(result.steps_.end(), inner.steps_.begin(), inner.steps_.end());
    return result;
}

FeatureId FeatureIdWithContext::GetFeatureId() const {
    return steps_.empty() ? FeatureId() : FeatureId(steps_.back().feature);
}

ListOfValuesItemId FeatureIdWithContext::GetItemId() const {
    return steps_.empty() ? ListOfValuesItemId() : ListOfValuesItemId(steps_.back().item);
}

// Formats as feature numbers joined by '/', with an item index in brackets only when it is 0 or
// more. For example, steps (7, 2) and (9, -1) give "7[2]/9". An empty path prints "1".
std::string FeatureIdWithContext::ToString() const {
    if (steps_.empty()) {
        return "1";
    }
    std::string text;
    for (const ContextStep& step : steps_) {
        if (!text.empty()) {
            text += '/';
        }
        text += std::to_string(step.feature);
        if (step.item >= 0) {
            text += '[' + std::to_string(step.item) + ']';
        }
    }
    return text;
}
