/*
 * Collects the visible values of the paper option feature, each with its number, symbolic name and
 * display string, and looks papers up by exact symbolic name.
 */
#include "kvcore/namedpaperservices.h"

#include <algorithm>

NamedPaperServices::NamedPaperServices(const kvcore::ProductCatalogue& catalogue, const ProductStringLoader& strings,
                                       int paperFeature) {
    auto feature = std::ranges::find(catalogue.features, paperFeature, &kvcore::FeatureDefinition::id);
    // A missing feature, or one that is not an option, leaves the list empty, so FindByName finds
    // nothing.
    if (feature == catalogue.features.end() || feature->kind != kvcore::FeatureKind::Option) {
        return;
    }
    for (const kvcore::ValueDefinition& value : feature->values) {
        if (!value.hidden) {
            papers_.push_back(
                {value.id, value.name, strings.GetStringForValue(static_cast<DataModelIds::tagValueEnum>(value.id))});
        }
    }
}

std::optional<NamedPaper> NamedPaperServices::FindByName(std::string_view name) const {
    auto found = std::ranges::find(papers_, name, &NamedPaper::name);
    if (found == papers_.end()) {
        return std::nullopt;
    }
    return *found;
}
