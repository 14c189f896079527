// Loads a printer product: reads every file of the product directory, checks all of it, and
// only then hands it out. A product with any mistake is not used at all: loading throws
// ExceptionProductFormat naming the file, the line and the field.
//
// A product directory holds (see products/README.md for the format):
//   product.ini      facts: model, unique id, controller family, flavour, printer, info, files
//   features.ini     the feature catalogue, one [feature <number> <Name>] block per feature
//   constraints.ini  the constraints, one [constraint <Name>] block per rule
//   strings/         string tables, <language>.strings (en-us required)
//   images/          pictures, named by the mimic mapping file
#pragma once

#include "kvcore/productcatalogue.h"
#include "kvcore/productdata.h"
#include "kvcore/productfiles.h"

#include <filesystem>

namespace kvcore {

class ProductLoader {
public:
    static constexpr const char* kFactsFile = "product.ini";
    static constexpr const char* kFeaturesFile = "features.ini";
    static constexpr const char* kConstraintsFile = "constraints.ini";
    static constexpr const char* kBaseLanguage = "en-us";

    // The catalogue of a product's files, checked completely.
    static ProductCatalogue LoadCatalogue(const ProductFiles& files);
};

// A product directory on disk.
ProductData LoadProduct(const std::filesystem::path& directory);
// The demo printer built into the library: the same files as products/demo, needing none on disk.
ProductData LoadEmbeddedDemoProduct();
// The files of the built-in demo printer, as built into the library.
ProductFiles EmbeddedDemoProductFiles();

} // namespace kvcore
