// Feeds one file of the compact printer through the product loader. The first byte picks the
// file the rest replaces; the loader must either accept the product or refuse it with
// ExceptionProductFormat, and never crash, hang or read out of bounds.
#include "kvcore/productformatexception.h"
#include "kvcore/productloader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kFileNames[] = {"product.ini", "features.ini", "constraints.ini", "strings/en-us.strings",
                                  "mimic.map"};

const kvcore::ProductFiles& compactPrinter() {
    static const kvcore::ProductFiles files = kvcore::ProductFiles::FromDirectory(KV_PRODUCTS_DIR "/compact");
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    kvcore::ProductFiles files = compactPrinter();
    const char* fileName = kFileNames[data[0] % (sizeof(kFileNames) / sizeof(kFileNames[0]))];
    files.put(fileName, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        kvcore::ProductLoader::LoadCatalogue(files);
    } catch (const ExceptionProductFormat&) {
        // a refused product is the expected answer to most inputs
    }
    return 0;
}
