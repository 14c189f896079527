/*
 * Loads a product's table files into a catalogue and cross-checks them, turning every problem into
 * an ExceptionProductFormat that names the file, the line and the field. LoadCatalogue parses the
 * facts file first, then the features, then builds a feature index from them; the constraints are
 * parsed against that index, so the features must be read before the constraints. String
 * references gathered by both parsers are then checked against the base-language string table, the
 * flavour against one option feature, and an optional mimic file against features and images.
 * LoadProduct and LoadEmbeddedDemoProduct differ only in where the ProductFiles come from.
 */
#include "kvcore/productloader.h"

#include "kvcore/productformatexception.h"
#include "kvutil/stringtable.h"
#include "productconstraintparser.h"
#include "productfactsparser.h"
#include "productfeatureindex.h"
#include "productfeatureparser.h"
#include "productmimicchecker.h"
#include "producttext.h"

#include <algorithm>

namespace kvcore {
namespace {

// Feature number whose default must match the flavour in the facts file; checkFlavour skips the
// check when the product doesn't define it.
constexpr int kFlavourFeature = 285;
// Key in the facts' file map that names the mimic mapping file; without that entry no mimic check
// runs.
constexpr int kMimicFileKind = 6;
constexpr std::string_view kStringsSuffix = ".strings";

// The string tables parse with the same reader the running module uses; its errors carry the
// line number as their code.
StringTable parseStringTable(const std::string& fileName, std::string_view bytes) {
    try {
        return StringTable::Parse(bytes, fileName);
    } catch (const ExceptionStringTable& error) {
        const std::string message = error.GetMessage().ToUtf8();
        // The reader reports the line through the error code, so only the text after the last ': '
        // is kept, and ExceptionProductFormat adds file and line itself; a message ending in ':
        // bad escape' gives the problem 'bad escape'.
        const std::size_t colon = message.rfind(": ");
        const std::string problem = colon == std::string::npos ? message : message.substr(colon + 2);
        throw ExceptionProductFormat(fileName, static_cast<int>(error.GetCode()), "entry", problem);
    }
}

// The base-language table must exist, every table in the folder must parse, and each string id
// referenced by the feature and constraint files must be found in the base table.
void checkStringTables(const ProductFiles& files, const std::string& folder,
                       const std::vector<ProductStringReference>& references) {
    const std::string baseFile = folder + "/" + ProductLoader::kBaseLanguage + std::string(kStringsSuffix);
    if (!files.contains(baseFile)) {
        throw ExceptionProductFormat(baseFile, 0, "", "the English string table is missing from the product");
    }
    // Each table is parsed only to surface its errors; the result is dropped, and the size test
    // skips a file named just '.strings'.
    for (const std::string& file : files.filesIn(folder)) {
        if (file.size() > kStringsSuffix.size() && file.ends_with(kStringsSuffix)) {
            parseStringTable(file, files.read(file));
        }
    }
    const StringTable base = parseStringTable(baseFile, files.read(baseFile));
    // Only the base table is searched, so other languages are checked for syntax alone.
    for (const ProductStringReference& reference : references) {
        if (base.Find(static_cast<unsigned int>(reference.id)) == nullptr) {
            throw ExceptionProductFormat(reference.where.file, reference.where.line, reference.field,
                                         "string " + std::to_string(reference.id) + " is not in " + baseFile);
        }
    }
}

// Passes when the product has no such feature; otherwise that feature must be an option whose
// default equals the flavour read from the facts file.
void checkFlavour(const ProductFactsFile& facts, const ProductFeatureIndex& features) {
    const FeatureDefinition* flavour = features.find(kFlavourFeature);
    if (flavour == nullptr) {
        return;
    }
    if (flavour->kind != FeatureKind::Option || flavour->defaultValue != facts.facts.uiFlavour) {
        throw ExceptionProductFormat(facts.flavourWhere.file, facts.flavourWhere.line, "flavour",
                                     "the flavour must equal the default of option feature 285 (" + flavour->name +
                                         ")");
    }
}

} // namespace

ProductCatalogue ProductLoader::LoadCatalogue(const ProductFiles& files) {
    ProductFactsFile facts =
        ProductFactsParser(kFactsFile).parse(ProductText::Parse(kFactsFile, files.read(kFactsFile)), files);

    ProductFeatureParser featureParser(kFeaturesFile);
    ProductCatalogue catalogue;
    catalogue.features = featureParser.parse(ProductText::Parse(kFeaturesFile, files.read(kFeaturesFile)));
    const ProductFeatureIndex index(catalogue.features);

    ProductConstraintParser constraintParser(kConstraintsFile, index);
    catalogue.constraints = constraintParser.parse(ProductText::Parse(kConstraintsFile, files.read(kConstraintsFile)));

    // String references are collected from both parsers and checked once the features and
    // constraints are parsed.
    std::vector<ProductStringReference> references = featureParser.stringReferences();
    references.insert(references.end(), constraintParser.stringReferences().begin(),
                      constraintParser.stringReferences().end());
    checkStringTables(files, facts.facts.stringsFolder, references);
    checkFlavour(facts, index);

    if (const auto mimic = facts.facts.files.find(kMimicFileKind); mimic != facts.facts.files.end()) {
        const std::string name = mimic->second.generic_string();
        ProductMimicChecker(index, files, facts.facts.imagesFolder).check(name, files.read(name));
    }

    catalogue.facts = std::move(facts.facts);
    catalogue.directory = files.directory();
    // When the files carry no directory, the strings and images directories stay empty, which
    // ProductStringLoader::ForCatalogue treats as having no string table.
    if (!catalogue.directory.empty()) {
        catalogue.stringsDirectory = catalogue.directory / catalogue.facts.stringsFolder;
        catalogue.imagesDirectory = catalogue.directory / catalogue.facts.imagesFolder;
    }
    return catalogue;
}

ProductData LoadProduct(const std::filesystem::path& directory) {
    // LoadCatalogue reads through files by reference, so files is moved into ProductData only
    // after the catalogue is built.
    ProductFiles files = ProductFiles::FromDirectory(directory);
    ProductCatalogue catalogue = ProductLoader::LoadCatalogue(files);
    return ProductData(std::move(catalogue), std::move(files));
}

ProductData LoadEmbeddedDemoProduct() {
    ProductFiles files = EmbeddedDemoProductFiles();
    ProductCatalogue catalogue = ProductLoader::LoadCatalogue(files);
    return ProductData(std::move(catalogue), std::move(files));
}

} // namespace kvcore
