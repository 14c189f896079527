// The facts of a loaded printer product, as the module asks for them.
#pragma once

#include "kvcore/productcatalogue.h"
#include "kvcore/productfiles.h"
#include "kvutil/ckstring.h"
#include "kvutil/stringtable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvcore {

// The printer queue a product serves.
struct ProductPrinter {
    CKString name;
    CKString port;
    void* handle = nullptr; // opaque, null when the product names no printer
};

// The driver installed for the printer.
struct ProductPrintDriver {
    CKString name;
    std::vector<CKString> files;
};

class ProductData {
public:
    // Takes a catalogue already checked against the files (ProductLoader does both).
    ProductData(ProductCatalogue catalogue, ProductFiles files);

    const ProductCatalogue& GetCatalogue() const { return state_->catalogue; }

    CKString GetModelName() const;
    CKString GetPrinterProductUniqueId() const;
    // The controller family's value enum; the product's own controller is number 1, any other
    // controller number answers 5001 (no value).
    int GetControllerFamily(int controller = 1) const;
    CKString GetControllerFamilyName() const;
    // For the about box: the product information PRODUCT_VERSION and COMPANY (empty when absent).
    CKString GetProductVersion() const;
    CKString GetCompanyName() const;
    // The print server holding the printer queue; empty when the queue is on this computer.
    CKString GetServerName() const;

    // Product information by name ("KBDS_SUPPORT") or by number (14: the colour class).
    // Unknown keys answer the empty string.
    CKString GetInfo(const std::string& key) const;
    CKString GetInfo(int number) const;

    // Reads a product file by kind (6: the mimic mapping file). False, with bytes emptied, when
    // the product has no file of that kind.
    bool LoadFile(int kind, std::vector<unsigned char>& bytes) const;

    // Where the product's pictures are on disk; empty for the built-in product.
    std::filesystem::path GetImageFolder() const;
    // Reads one picture by the name the mimic mapping file uses, from memory (the built-in
    // product has no folder on disk). Names that would leave the picture folder ("../x", "/x")
    // answer false.
    bool LoadImage(const std::string& name, std::vector<unsigned char>& bytes) const;
    // The text of a string table of the product (e.g. "en-us"); false when it has none.
    bool LoadStringTable(const std::string& language, std::string& text) const;
    // The product's string table of the language, or the English one when it has none; works
    // for the built-in product too, which has no folder on disk.
    StringTable GetStringTable(const std::string& language) const;

    bool SupportsDeviceAddressBook() const;
    // True when a finisher type is known; its name from GetFinisherTypeName.
    bool GetFinisherType() const;
    CKString GetFinisherTypeName() const;
    bool IsKCPTSupported() const;
    // Whether the product supports the job-ticket attribute type, e.g. "covers-inserts-exceptions".
    bool GetPrintKcptAttributesType(const std::string& type) const;

    void* GetAssociatedPrinterHandle() const;
    const ProductPrinter& Printer() const { return state_->printer; }
    const ProductPrintDriver& PrintDriver() const { return state_->driver; }

private:
    struct State {
        ProductCatalogue catalogue;
        ProductFiles files;
        ProductPrinter printer;
        ProductPrintDriver driver;
    };

    bool readProductFile(const std::string& relativePath, std::vector<unsigned char>& bytes) const;

    // Shared so that copies are cheap and the printer handle stays valid in every copy.
    std::shared_ptr<const State> state_;
};

} // namespace kvcore
