#include "kvcore/productdata.h"

#include <algorithm>

namespace kvcore {
namespace {

std::string relativeFolder(const std::filesystem::path& folder, const std::filesystem::path& directory) {
    return directory.empty() ? folder.generic_string() : folder.lexically_relative(directory).generic_string();
}

constexpr int kOwnController = 1;

} // namespace

ProductData::ProductData(ProductCatalogue catalogue, ProductFiles files) {
    auto state = std::make_shared<State>();
    state->imagesFolder = relativeFolder(catalogue.imagesDirectory, catalogue.directory);
    state->stringsFolder = relativeFolder(catalogue.stringsDirectory, catalogue.directory);
    const ProductFacts& facts = catalogue.facts;
    state->printer.name = CKString::FromUtf8(facts.printerName);
    state->printer.port = CKString::FromUtf8(facts.printerPort);
    state->driver.name = CKString::FromUtf8(facts.driverName);
    for (const std::string& file : facts.driverFiles) {
        state->driver.files.push_back(CKString::FromUtf8(file));
    }
    state->catalogue = std::move(catalogue);
    state->files = std::move(files);
    if (!state->printer.name.IsEmpty()) {
        state->printer.handle = &state->printer;
    }
    state_ = std::move(state);
}

CKString ProductData::GetModelName() const {
    return CKString::FromUtf8(state_->catalogue.facts.modelName);
}

CKString ProductData::GetPrinterProductUniqueId() const {
    return CKString::FromUtf8(state_->catalogue.facts.uniqueId);
}

int ProductData::GetControllerFamily(int controller) const {
    return controller == kOwnController ? state_->catalogue.facts.controllerFamilyValue : kNoValue;
}

CKString ProductData::GetControllerFamilyName() const {
    return CKString::FromUtf8(state_->catalogue.facts.controllerFamily);
}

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

bool ProductData::LoadFile(int kind, std::vector<unsigned char>& bytes) const {
    bytes.clear();
    const auto& files = state_->catalogue.facts.files;
    const auto it = files.find(kind);
    return it != files.end() && readProductFile(it->second.generic_string(), bytes);
}

std::filesystem::path ProductData::GetImageFolder() const {
    const ProductCatalogue& catalogue = state_->catalogue;
    return catalogue.directory.empty() ? std::filesystem::path() : catalogue.imagesDirectory;
}

bool ProductData::LoadImage(const std::string& name, std::vector<unsigned char>& bytes) const {
    bytes.clear();
    // Picture names come from product files and callers: never let one reach outside the folder.
    return IsSafeProductPath(name) && readProductFile(state_->imagesFolder + "/" + name, bytes);
}

bool ProductData::LoadStringTable(const std::string& language, std::string& text) const {
    text.clear();
    std::vector<unsigned char> bytes;
    if (!IsSafeProductPath(language) || !readProductFile(state_->stringsFolder + "/" + language + ".strings", bytes)) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool ProductData::SupportsDeviceAddressBook() const {
    return state_->catalogue.facts.supportsDeviceAddressBook;
}

bool ProductData::GetFinisherType() const {
    return !state_->catalogue.facts.finisherType.empty();
}

CKString ProductData::GetFinisherTypeName() const {
    return CKString::FromUtf8(state_->catalogue.facts.finisherType);
}

bool ProductData::IsKCPTSupported() const {
    return state_->catalogue.facts.kcptSupported;
}

bool ProductData::GetPrintKcptAttributesType(const std::string& type) const {
    const auto& types = state_->catalogue.facts.kcptAttributeTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

void* ProductData::GetAssociatedPrinterHandle() const {
    return state_->printer.handle;
}

bool ProductData::readProductFile(const std::string& relativePath, std::vector<unsigned char>& bytes) const {
    if (!state_->files.contains(relativePath)) {
        return false;
    }
    const std::string_view content = state_->files.read(relativePath);
    bytes.assign(content.begin(), content.end());
    return true;
}

} // namespace kvcore
