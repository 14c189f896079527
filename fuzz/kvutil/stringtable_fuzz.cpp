// Parses a string table as the product files hold it, then uses every text as a format, the way
// CKString::Format does with a string resource: both must refuse bad input cleanly.
#include "kvutil/korvanexception.h"
#include "kvutil/stringtable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class Format>
void tryFormat(Format format) {
    try {
        (void)format();
    } catch (const ExceptionFormat&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    try {
        const StringTable table = StringTable::Parse(content, "fuzz.strings");
        for (unsigned int id = 0; id < 64; ++id) {
            const CKString* text = table.Find(id);
            if (text == nullptr) {
                continue;
            }
            tryFormat([&] { return kvutil::formatText(text->str()); });
            tryFormat([&] { return kvutil::formatText(text->str(), -7LL); });
            tryFormat([&] { return kvutil::formatText(text->str(), "word"); });
            tryFormat([&] { return kvutil::formatText(text->str(), 42, CKString(L"wide")); });
            tryFormat([&] { return kvutil::formatText(text->str(), 2.5, "word", 3u); });
        }
    } catch (const ExceptionStringTable&) {
    }
    return 0;
}
