// Feeds arbitrary bytes to the profile-file parser: it must never crash, must write back every
// line it did not change byte for byte, and a value it writes must read back.
#include "kvutil/korvanexception.h"
#include "kvutil/utf8inidocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kvutil::Utf8IniDocument document = kvutil::Utf8IniDocument::Parse(text);
    require(document.Serialize() == text);

    for (const std::string& section : document.SectionNames()) {
        for (const std::string& key : document.KeyNames(section)) {
            require(document.GetValue(section, key).has_value());
        }
        try {
            document.SetValue(section, "FuzzKey", "value");
            require(document.GetValue(section, "FuzzKey") == "value");
        } catch (const ExceptionInvalidArgument&) {
            // a name the file could hold but no writer may produce
        }
    }
    if (!document.SectionNames().empty()) {
        const std::string first = document.SectionNames().front();
        document.RemoveSection(first);
        require(!document.GetValue(first, "FuzzKey").has_value());
    }
    // Whatever was written parses again to the same text.
    const std::string rewritten = document.Serialize();
    require(kvutil::Utf8IniDocument::Parse(rewritten).Serialize() == rewritten);
    return 0;
}
