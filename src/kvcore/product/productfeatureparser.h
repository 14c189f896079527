// Reads the feature catalogue file: one [feature <number> <Name>] block per feature.
#pragma once

#include "kvcore/productcatalogue.h"
#include "producttext.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvcore {

// A string-table id used by the catalogue, checked once the string tables are read.
struct ProductStringReference {
    int id = 0;
    SourceLocation where;
    std::string field;
};

class ProductFeatureParser {
public:
    explicit ProductFeatureParser(std::string fileName) : fileName_(std::move(fileName)) {}

    // Throws ExceptionProductFormat on the first mistake.
    std::vector<FeatureDefinition> parse(const std::vector<ProductSection>& sections);

    const std::vector<ProductStringReference>& stringReferences() const { return strings_; }

private:
    struct MemberWords {
        std::size_t feature;
        std::vector<std::string> words;
        ProductEntry entry;
    };

    // index: the place the feature will take in the catalogue.
    FeatureDefinition parseBlock(const ProductSection& section, std::size_t index);
    void readEntry(FeatureDefinition& feature, std::size_t index, const ProductEntry& entry);
    void readOptionValue(FeatureDefinition& feature, const ProductEntry& entry);
    void readDefault(FeatureDefinition& feature, const ProductEntry& entry);
    void checkLimits(const FeatureDefinition& feature, const ProductSection& section) const;
    void resolveOptionDefault(FeatureDefinition& feature, const ProductEntry& entry) const;
    void resolveMembers(std::vector<FeatureDefinition>& features);
    void rejectCycles(const std::vector<FeatureDefinition>& features) const;
    void limitDefaultItems(const std::vector<FeatureDefinition>& features) const;
    // Items the feature makes by default, nested ones included; `known` remembers earlier answers.
    long long defaultItems(const std::vector<FeatureDefinition>& features, std::size_t index,
                           std::vector<long long>& known) const;

    std::string fileName_;
    std::vector<ProductStringReference> strings_;
    std::vector<MemberWords> members_;
    std::map<int, std::size_t> byNumber_;
    std::map<std::string, std::size_t, std::less<>> byName_;
    std::map<std::size_t, int> itemsLines_; // feature index to the line of its `items` entry
    // Ids and names of the values of the feature being read.
    std::set<int> valueIds_;
    std::set<std::string, std::less<>> valueNames_;
};

} // namespace kvcore
