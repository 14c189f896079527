// What the product's finisher can do, as its catalogue states it: which finishing features exist
// and which of their values are offered. The finishing features are the given roots (by default
// 144, the installed finishing) and, for a root that is a group, its members, recursively.
#pragma once

#include "kvcore/productcatalogue.h"

#include <set>
#include <string>
#include <vector>

class FinisherDatabase {
public:
    static constexpr int kInstalledFinishing = 144;

    // The catalogue must outlive the database.
    explicit FinisherDatabase(const kvcore::ProductCatalogue& catalogue,
                              const std::vector<int>& finishingFeatures = {kInstalledFinishing});

    // The finisher's type as the product names it; empty when none is known.
    const std::string& GetFinisherType() const { return catalogue_.facts.finisherType; }
    // The finishing features the product defines, in catalogue order.
    std::vector<int> GetFinishingFeatures() const;
    bool SupportsFeature(int feature) const { return finishing_.contains(feature); }
    // The option values the finisher offers for a finishing feature (hidden ones left out), in
    // catalogue order; empty for a feature that is not a finishing option.
    std::vector<int> GetSupportedValues(int feature) const;
    bool SupportsValue(int feature, int value) const;

private:
    const kvcore::FeatureDefinition* find(int feature) const;
    void collect(int feature);

    const kvcore::ProductCatalogue& catalogue_;
    std::set<int> finishing_;
};
