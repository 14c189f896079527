// Finds features of a loaded catalogue by number or name, and option values by number or name.
#pragma once

#include "kvcore/productcatalogue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvcore {

class ProductFeatureIndex {
public:
    explicit ProductFeatureIndex(const std::vector<FeatureDefinition>& features);

    // A word is a feature number or a feature name; null when the product has no such feature.
    const FeatureDefinition* find(const std::string& word) const;
    const FeatureDefinition* find(int number) const;
    // A word is a value number or a value name of the option feature.
    static std::optional<int> findValue(const FeatureDefinition& feature, const std::string& word);

private:
    std::map<int, const FeatureDefinition*> byNumber_;
    std::map<std::string, const FeatureDefinition*, std::less<>> byName_;
};

} // namespace kvcore
