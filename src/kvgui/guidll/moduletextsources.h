// Where the module's texts come from: the product's string tables and the module's own embedded
// ones (resources/strings), in that order, as the text loader's sources. After Use, every string
// id reads the same through TextResourceLoader::LoadStringW and through the platform's LoadStringW
// on TextResourceLoader::GetInstance(), in the current language.
#pragma once

#include "kvcore/productdata.h"
#include "kvguiexport.h"
#include "kvutil/textresourceloader.h"
#include "win32/api.h"

namespace kvgui {

class KVGUI_EXPORT ModuleTextSources {
public:
    // Makes the product's tables and the module's the loader's only sources. Throws
    // ExceptionStringTable when a table is malformed; the loaded tables then stay.
    static void Use(const kvcore::ProductData& product);

    // The product's table of a language, when the product has one.
    static TextResourceLoader::TableSource ProductSource(const kvcore::ProductData& product);
    // The tables embedded in a module as resources of type "STRINGS" named by language.
    static TextResourceLoader::TableSource EmbeddedSource(HINSTANCE module);
};

} // namespace kvgui
