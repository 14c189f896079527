/*
 * Turns the sections of the product facts file into ProductFacts, plus the location of the flavour
 * key. parse takes each section name once and hands it to its reader, and it requires [product].
 * Each reader runs checkKeys first, so the branches after it deal only with known keys given once.
 * [product] then checks required keys and value formats. [info] splits its keys into numbered and
 * named tables. [files] checks each path against the product's file set. Problems are reported
 * through ProductField::fail or ExceptionProductFormat.
 */
#include "productfactsparser.h"

#include "kvcore/productfiles.h"
#include "kvcore/productformatexception.h"
#include "productfield.h"
#include "productnames.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace kvcore {
namespace {

// These are the only words accepted by kcpt_attributes. Each word is stored as written, in order.
const std::set<std::string, std::less<>> kKcptAttributeTypes = {"full-support", "covers-inserts-exceptions",
                                                                "covers-inserts-exceptions-jobordercount"};

// The flavour must be an integer in this inclusive range, which holds five values.
constexpr int kFirstFlavour = 8430;
constexpr int kLastFlavour = 8434;
constexpr int kMaxFileKind = 99;
constexpr int kMaxInfoNumber = 9999;

// Exactly four characters, each an ASCII capital or digit: "AB12" passes, while "ab12" and "ABC"
// fail.
bool isUniqueId(const std::string& text) {
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) != 0 ||
                      std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

// The first character must be a capital, then capitals, digits or '_': "PRODUCT_VERSION" passes,
// while "_X" and "Version" fail.
bool isInfoName(const std::string& key) {
    return std::isupper(static_cast<unsigned char>(key.front())) != 0 &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) != 0 ||
                      std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '_';
           });
}

// Each key of a section once; unknown keys are mistakes.
void checkKeys(const std::string& fileName, const ProductSection& section,
               const std::set<std::string, std::less<>>& known) {
    std::set<std::string, std::less<>> seen;
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName, entry);
        // An empty known set accepts any key, but a repeated key is still rejected. [info] and
        // [files] rely on this.
        if (!known.empty() && known.count(entry.key) == 0) {
            field.fail("unknown key in [" + section.header[0] + "]");
        }
        if (!seen.insert(entry.key).second) {
            field.fail("given twice in [" + section.header[0] + "]");
        }
    }
}

// Keeps the folder text exactly as given once IsSafeProductPath accepts it.
std::string folderName(const ProductField& field) {
    if (!IsSafeProductPath(field.raw())) {
        field.fail("'" + field.raw() + "' is not a folder inside the product");
    }
    return field.raw();
}

} // namespace

ProductFactsFile ProductFactsParser::parse(const std::vector<ProductSection>& sections,
                                           const ProductFiles& files) const {
    ProductFactsFile out;
    std::set<std::string, std::less<>> seen;
    for (const ProductSection& section : sections) {
        const std::string& name = section.header[0];
        // A facts section has a bare name such as [product]. Extra header words are rejected
        // before the name is used for dispatch.
        if (section.header.size() != 1) {
            throw ExceptionProductFormat(fileName_, section.line, "section", "expected [" + name + "]");
        }
        if (!seen.insert(name).second) {
            throw ExceptionProductFormat(fileName_, section.line, "section", "[" + name + "] is given twice");
        }
        if (name == "product") {
            readProduct(section, out);
        } else if (name == "printer") {
            readPrinter(section, out.facts);
        } else if (name == "info") {
            readInfo(section, out.facts);
        } else if (name == "files") {
            readFiles(section, out.facts, files);
        } else {
            throw ExceptionProductFormat(fileName_, section.line, "section",
                                         "unknown section [" + name + "] (product, printer, info, files)");
        }
    }
    if (seen.count("product") == 0) {
        throw ExceptionProductFormat(fileName_, 0, "product", "the [product] section is missing");
    }
    return out;
}

void ProductFactsParser::readProduct(const ProductSection& section, ProductFactsFile& out) const {
    checkKeys(fileName_, section,
              {"model", "unique_id", "controller_family", "flavour", "finisher", "device_address_book", "kcpt",
               "kcpt_attributes", "strings", "images"});
    ProductFacts& facts = out.facts;
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName_, entry);
        const std::string& key = entry.key;
        if (key == "model") {
            facts.modelName = entry.value;
        } else if (key == "unique_id") {
            if (!isUniqueId(entry.value)) {
                field.fail("'" + entry.value + "' is not a four-character code of capitals and digits");
            }
            facts.uniqueId = entry.value;
        } else if (key == "controller_family") {
            const std::vector<std::string> words = ProductText::SplitWords(entry.value);
            if (words.size() != 2 || !IsProductName(words[1])) {
                field.fail("expected <value number> <Name>");
            }
            facts.controllerFamilyValue = static_cast<int>(field.integer(words[0], kMinValueNumber, kMaxValueNumber));
            facts.controllerFamily = words[1];
        } else if (key == "flavour") {
            facts.uiFlavour = static_cast<int>(field.integer(kFirstFlavour, kLastFlavour));
            out.flavourWhere = field.where();
        } else if (key == "finisher") {
            facts.finisherType = entry.value;
        } else if (key == "device_address_book") {
            facts.supportsDeviceAddressBook = field.boolean();
        } else if (key == "kcpt") {
            facts.kcptSupported = field.boolean();
        } else if (key == "kcpt_attributes") {
            for (const std::string& word : ProductText::SplitWords(entry.value)) {
                if (kKcptAttributeTypes.count(word) == 0) {
                    field.fail("unknown attribute type '" + word + "'");
                }
                facts.kcptAttributeTypes.push_back(word);
            }
        } else if (key == "strings") {
            facts.stringsFolder = folderName(field);
        } else if (key == "images") {
            facts.imagesFolder = folderName(field);
        }
    }
    // Presence is checked after the loop so that key order does not matter. A model given but
    // empty is still caught by the check after this one.
    for (const char* required : {"model", "unique_id", "controller_family", "flavour"}) {
        const bool present = std::any_of(section.entries.begin(), section.entries.end(),
                                         [&](const ProductEntry& entry) { return entry.key == required; });
        if (!present) {
            throw ExceptionProductFormat(fileName_, section.line, required, "[product] needs this key");
        }
    }
    if (facts.modelName.empty()) {
        throw ExceptionProductFormat(fileName_, section.line, "model", "the model name is empty");
    }
}

void ProductFactsParser::readPrinter(const ProductSection& section, ProductFacts& facts) const {
    checkKeys(fileName_, section, {"name", "port", "driver", "driver_files", "server"});
    for (const ProductEntry& entry : section.entries) {
        if (entry.key == "name") {
            facts.printerName = entry.value;
        } else if (entry.key == "server") {
            facts.serverName = entry.value;
        } else if (entry.key == "port") {
            facts.printerPort = entry.value;
        } else if (entry.key == "driver") {
            facts.driverName = entry.value;
        } else {
            // checkKeys has already rejected any other key, so this branch is driver_files. Its
            // words replace the list as a whole.
            facts.driverFiles = ProductText::SplitWords(entry.value);
        }
    }
}

void ProductFactsParser::readInfo(const ProductSection& section, ProductFacts& facts) const {
    checkKeys(fileName_, section, {});
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName_, entry);
        // Keys made only of digits go to numberedInfo, from 0 to kMaxInfoNumber. Other keys must
        // have the NAME form and go to namedInfo.
        if (ProductField::IsWholeNumber(entry.key)) {
            facts.numberedInfo[static_cast<int>(field.integer(entry.key, 0, kMaxInfoNumber))] = entry.value;
        } else if (isInfoName(entry.key)) {
            facts.namedInfo[entry.key] = entry.value;
        } else {
            field.fail("an information key is a number or a NAME in capitals, digits and '_'");
        }
    }
}

void ProductFactsParser::readFiles(const ProductSection& section, ProductFacts& facts,
                                   const ProductFiles& files) const {
    checkKeys(fileName_, section, {});
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName_, entry);
        // The key is the file kind, from 1 to kMaxFileKind, that ProductData::LoadFile later looks
        // up.
        const int kind = static_cast<int>(field.integer(entry.key, 1, kMaxFileKind));
        if (!IsSafeProductPath(entry.value)) {
            field.fail("'" + entry.value + "' is not a file inside the product");
        }
        // Checking existence now means a later LoadFile for a listed kind finds its file in the
        // product.
        if (!files.contains(entry.value)) {
            field.fail("the file '" + entry.value + "' is missing from the product");
        }
        facts.files[kind] = entry.value;
    }
}

} // namespace kvcore
