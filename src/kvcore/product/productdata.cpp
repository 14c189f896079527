/*
 * Answers questions about one loaded product from its catalogue facts and its in-memory file set.
 * The constructor copies the printer and driver strings into a State held by shared_ptr. Getters
 * then read from that State, so copies of ProductData share it. File, image and string-table loads
 * all go through readProductFile, which serves bytes only for paths in the product's file set. An
 * unknown key or file gives an empty result or false rather than an error.
 */
#include "kvcore/productdata.h"

#include "kvcore/productloader.h"

#include <algorithm>

namespace kvcore {
namespace {

// Only this controller number has a family. GetControllerFamily returns kNoValue for any other
// number.
constexpr int kOwnController = 1;

} // namespace

ProductData::ProductData(ProductCatalogue catalogue, ProductFiles files) {
    auto state = std::make_shared<State>();
    const ProductFacts& facts = catalogue.facts;
    state->printer.name = CKString::FromUtf8(facts.printerName);
    state->printer.port = CKString::FromUtf8(facts.printerPort);
    state->driver.name = CKString::FromUtf8(facts.driverName);
    for (const std::string& file : facts.driverFiles) {
        state->driver.files.push_back(CKString::FromUtf8(file));
    }
    state->catalogue = std::move(catalogue);
    state->files = std::move(files);
    // The handle points at the State's own printer record. The State sits on the heap behind
    // shared_ptr, so the pointer stays valid while any copy exists. When no printer name is
    // configured, the handle is left at its default value.
    if (!state->printer.name.IsEmpty()) {
        state->printer.handle = &state->printer;
    }
    state_ = std::move(state);
}

CKString ProductData::GetModelName() const { return CKString::FromUtf8(state_->catalogue.facts.modelName); }

CKString ProductData::GetPrinterProductUniqueId() const { return CKString::FromUtf8(state_->catalogue.facts.uniqueId); }

int ProductData::GetControllerFamily(int controller) const {
    return controller == kOwnController ? state_->catalogue.facts.controllerFamilyValue : kNoValue;
}

CKString ProductData::GetControllerFamilyName() const {
    return CKString::FromUtf8(state_->catalogue.facts.controllerFamily);
}

CKString ProductData::GetProductVersion() const { return GetInfo("PRODUCT_VERSION"); }

CKString ProductData::GetCompanyName() const { return GetInfo("COMPANY"); }

CKString ProductData::GetServerName() const { return CKString::FromUtf8(state_->catalogue.facts.serverName); }

// The named and numbered lookups both return an empty string for an unknown key, so a missing
// entry cannot be told apart from an empty value.
CKString ProductData::GetInfo(const std::string& key) const {
    const auto& info = state_->catalogue.facts.namedInfo;
    const auto it = info.find(key);
    return it == info.end() ? CKString() : CKString::FromUtf8(it->second);
}

CKString ProductData::GetInfo(int number) const {
    const auto& info = state_->catalogue.facts.numberedInfo;
    const auto it = info.find(number);
    return it == info.end() ? CKString() : CKString::FromUtf8(it->second);
}

// kind is a number from the facts' [files] section. bytes is cleared first, so it is empty
// whenever the result is false.
bool ProductData::LoadFile(int kind, std::vector<unsigned char>& bytes) const {
    bytes.clear();
    const auto& files = state_->catalogue.facts.files;
    const auto it = files.find(kind);
    return it != files.end() && readProductFile(it->second.generic_string(), bytes);
}

std::filesystem::path ProductData::GetImageFolder() const { return state_->catalogue.imagesDirectory; }

bool ProductData::LoadImage(const std::string& name, std::vector<unsigned char>& bytes) const {
    bytes.clear();
    // Picture names come from product files and callers: never let one reach outside the folder.
    return IsSafeProductPath(name) && readProductFile(state_->catalogue.facts.imagesFolder + "/" + name, bytes);
}

bool ProductData::LoadStringTable(const std::string& language, std::string& text) const {
    text.clear();
    std::vector<unsigned char> bytes;
    if (!IsSafeProductPath(language) ||
        !readProductFile(state_->catalogue.facts.stringsFolder + "/" + language + ".strings", bytes)) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Falls back to the base language when the requested table is missing or has a name that leaves
// the folder. An empty table is returned only when neither can be read. The table is parsed under
// the name actually loaded.
StringTable ProductData::GetStringTable(const std::string& language) const {
    std::string text;
    const std::string chosen = LoadStringTable(language, text) ? language : ProductLoader::kBaseLanguage;
    if (chosen != language && !LoadStringTable(chosen, text)) {
        return {};
    }
    // The tables were checked when the product loaded, so this parse does not fail.
    return StringTable::Parse(text, state_->catalogue.facts.stringsFolder + "/" + chosen + ".strings");
}

bool ProductData::SupportsDeviceAddressBook() const { return state_->catalogue.facts.supportsDeviceAddressBook; }

// True when a finisher type is configured, and false when it is empty.
bool ProductData::GetFinisherType() const { return !state_->catalogue.facts.finisherType.empty(); }

CKString ProductData::GetFinisherTypeName() const { return CKString::FromUtf8(state_->catalogue.facts.finisherType); }

bool ProductData::IsKCPTSupported() const { return state_->catalogue.facts.kcptSupported; }

bool ProductData::GetPrintKcptAttributesType(const std::string& type) const {
    const auto& types = state_->catalogue.facts.kcptAttributeTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

void* ProductData::GetAssociatedPrinterHandle() const { return state_->printer.handle; }

// Paths are relative to the product and are matched against the file set as given. Nothing is read
// from disk here.
bool ProductData::readProductFile(const std::string& relativePath, std::vector<unsigned char>& bytes) const {
    if (!state_->files.contains(relativePath)) {
        return false;
    }
    const std::string_view content = state_->files.read(relativePath);
    bytes.assign(content.begin(), content.end());
    return true;
}

} // namespace kvcore
