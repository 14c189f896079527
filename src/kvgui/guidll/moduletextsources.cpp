/*
 * Supplies the text loader with two table sources, the product's string tables and the string
 * resources embedded in this module. Each source is a lambda that looks up a language's table when
 * asked.
 */
#include "guidll/moduletextsources.h"

#include "guidll/moduleinstance.h"

#include <string>
#include <string_view>

namespace kvgui {

void ModuleTextSources::Use(const kvcore::ProductData& product) {
    // The product source comes first, ahead of the module's embedded tables.
    TextResourceLoader::SetTableSources({ProductSource(product), EmbeddedSource(ModuleInstance())});
}

TextResourceLoader::TableSource ModuleTextSources::ProductSource(const kvcore::ProductData& product) {
    // A copy of the product shares its files, so the source outlives the caller's object.
    return [product](const CKString& language) -> std::optional<StringTable> {
        std::string text;
        if (!product.LoadStringTable(language.ToUtf8(), text)) {
            return std::nullopt;
        }
        return product.GetStringTable(language.ToUtf8());
    };
}

TextResourceLoader::TableSource ModuleTextSources::EmbeddedSource(HINSTANCE module) {
    return [module](const CKString& language) -> std::optional<StringTable> {
        HRSRC resource = FindResourceW(module, language.GetString(), L"STRINGS");
        if (resource == nullptr) {
            return std::nullopt;
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        // A resource that cannot be loaded gives a null pointer, and so an empty text for Parse.
        const std::string_view text(data, data == nullptr ? 0 : SizeofResource(module, resource));
        // For language en, the table is parsed under the name module strings/en.strings.
        return StringTable::Parse(text, "module strings/" + language.ToUtf8() + ".strings");
    };
}

} // namespace kvgui
