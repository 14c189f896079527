// Reads the product facts file: [product], [printer], [info] and [files].
#pragma once

#include "kvcore/productcatalogue.h"
#include "producttext.h"

#include <map>
#include <string>
#include <vector>

namespace kvcore {

class ProductFiles;

struct ProductFactsFile {
    ProductFacts facts;
    SourceLocation flavourWhere;
};

class ProductFactsParser {
public:
    explicit ProductFactsParser(std::string fileName) : fileName_(std::move(fileName)) {}

    // Checks every key, and that every file named under [files] exists in the product.
    ProductFactsFile parse(const std::vector<ProductSection>& sections, const ProductFiles& files) const;

private:
    void readProduct(const ProductSection& section, ProductFactsFile& out) const;
    void readPrinter(const ProductSection& section, ProductFacts& facts) const;
    void readInfo(const ProductSection& section, ProductFacts& facts) const;
    void readFiles(const ProductSection& section, ProductFacts& facts, const ProductFiles& files) const;

    std::string fileName_;
};

} // namespace kvcore
