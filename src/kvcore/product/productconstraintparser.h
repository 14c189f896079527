// Reads the constraints file: one [constraint <Name>] block per rule, checked against the features.
#pragma once

#include "kvcore/productcatalogue.h"
#include "productfeatureindex.h"
#include "productfeatureparser.h"
#include "producttext.h"

#include <string>
#include <vector>

namespace kvcore {

// Declared here, so the header does not need the field type's definition.
class ProductField;

class ProductConstraintParser {
public:
    // features_ is held by reference, so the index passed in must outlive the parser.
    ProductConstraintParser(std::string fileName, const ProductFeatureIndex& features)
        : fileName_(std::move(fileName)), features_(features) {}

    // Throws ExceptionProductFormat on the first mistake.
    std::vector<ConstraintDefinition> parse(const std::vector<ProductSection>& sections);

    // The message ids met while parsing, with where each was given. parseBlock appends to this
    // list and never clears it.
    const std::vector<ProductStringReference>& stringReferences() const { return strings_; }

private:
    ConstraintDefinition parseBlock(const ProductSection& section);
    std::vector<int> parsePath(const ProductField& field, const std::string& text) const;
    std::vector<ConditionTerm> parseClause(const ProductField& field) const;
    ConditionTerm parseTerm(const ProductField& field, const std::vector<std::string>& words) const;
    long long parseComparedValue(const ProductField& field, const FeatureDefinition& feature,
                                 const std::string& word) const;

    std::string fileName_;
    // Looked up by name for path words and by id for a path's last feature.
    const ProductFeatureIndex& features_;
    std::vector<ProductStringReference> strings_;
};

} // namespace kvcore
