/*
 * Collects a product catalogue's finishing features and answers queries about them. The
 * constructor gathers each listed feature that the catalogue defines, and for every
 * list-of-features group it also gathers the group's members, at any depth. GetFinishingFeatures
 * walks the catalogue in its own order and keeps the ids that SupportsFeature accepts.
 * GetSupportedValues gives the visible value ids of an option feature, and SupportsValue looks a
 * value up in that list.
 */
#include "kvcore/finisherdatabase.h"

#include <algorithm>

FinisherDatabase::FinisherDatabase(const kvcore::ProductCatalogue& catalogue, const std::vector<int>& finishingFeatures)
    : catalogue_(catalogue) {
    for (int feature : finishingFeatures) {
        collect(feature);
    }
}

const kvcore::FeatureDefinition* FinisherDatabase::find(int feature) const {
    // Linear search on the id field; when ids repeat, the first definition wins.
    auto found = std::ranges::find(catalogue_.features, feature, &kvcore::FeatureDefinition::id);
    return found == catalogue_.features.end() ? nullptr : &*found;
}

void FinisherDatabase::collect(int feature) {
    const kvcore::FeatureDefinition* definition = find(feature);
    // The membership test also stops groups that list themselves, directly or not.
    if (!definition || !finishing_.insert(feature).second) {
        return;
    }
    if (definition->kind == kvcore::FeatureKind::ListOfFeatures) {
        for (int member : definition->memberFeatures) {
            collect(member);
        }
    }
}

std::vector<int> FinisherDatabase::GetFinishingFeatures() const {
    std::vector<int> features;
    for (const kvcore::FeatureDefinition& definition : catalogue_.features) {
        if (SupportsFeature(definition.id)) {
            features.push_back(definition.id);
        }
    }
    return features;
}

std::vector<int> FinisherDatabase::GetSupportedValues(int feature) const {
    // Only option features have values; an unsupported feature or any other kind yields an empty
    // list.
    const kvcore::FeatureDefinition* definition = SupportsFeature(feature) ? find(feature) : nullptr;
    if (!definition || definition->kind != kvcore::FeatureKind::Option) {
        return {};
    }
    std::vector<int> values;
    for (const kvcore::ValueDefinition& value : definition->values) {
        if (!value.hidden) {
            values.push_back(value.id);
        }
    }
    return values;
}

bool FinisherDatabase::SupportsValue(int feature, int value) const {
    // The list is rebuilt on every call, hidden values excluded.
    const std::vector<int> values = GetSupportedValues(feature);
    return std::ranges::find(values, value) != values.end();
}
