// Checks a mimic mapping file against the product: known sections, images that exist, and
// conditions that name option features and their values.
#pragma once

#include "productfeatureindex.h"

#include <string>
#include <string_view>

namespace kvcore {

class ProductFiles;

class ProductMimicChecker {
public:
    ProductMimicChecker(const ProductFeatureIndex& features, const ProductFiles& files, std::string imagesFolder)
        : features_(features), files_(files), imagesFolder_(std::move(imagesFolder)) {}

    // Throws ExceptionProductFormat naming the file, the line and the field.
    void check(const std::string& fileName, std::string_view bytes) const;

private:
    void checkMappingLine(const std::string& fileName, int line, std::string_view text) const;
    void checkCondition(const std::string& fileName, int line, std::string_view condition) const;

    const ProductFeatureIndex& features_;
    const ProductFiles& files_;
    std::string imagesFolder_;
};

} // namespace kvcore
