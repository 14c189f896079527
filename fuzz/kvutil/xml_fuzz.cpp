// Feeds arbitrary bytes to the XML wrapper: a document is either refused with ExceptionXmlParse
// or loaded, and every element of a loaded one can be walked and read.
#include "kvutil/microsoftxmlparser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void walk(const MicrosoftXmlParser::Node& node) {
    static_cast<void>(node.GetName());
    static_cast<void>(node.GetText());
    static_cast<void>(node.GetAttribute(L"id", L"none"));
    for (const MicrosoftXmlParser::Node& child : node.GetChildren()) {
        walk(child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MicrosoftXmlParser parser;
    try {
        parser.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ExceptionXmlParse&) {
        return 0;
    }
    const MicrosoftXmlParser::Node root = parser.GetDocumentElement();
    if (root.IsNull()) {
        __builtin_trap(); // loaded means there is a root element
    }
    walk(root);
    static_cast<void>(parser.FindElement(L"model").FindElements(L"id"));
    return 0;
}
