/*
 * Sets up the demo-printer test environment and tears it down again. The constructor loads the
 * embedded product, builds a data model over its catalogue and the chosen language's string table,
 * and prepares it for display. It also points the module's text sources and the process-wide text
 * loader at that product and language; the destructor undoes these steps in reverse order.
 */
#include "kvtest/modulefixture.h"

#include "guidll/moduleinstance.h"
#include "guidll/moduletextsources.h"
#include "kvcore/productloader.h"
#include "kvutil/textresourceloader.h"

namespace kvtest {

ModuleFixture::ModuleFixture(const std::string& language)
    : product_(kvcore::LoadEmbeddedDemoProduct()),
      model_(std::make_unique<kvcore::DataModel>(
          product_.GetCatalogue(), ProductStringLoader(product_.GetCatalogue(), product_.GetStringTable(language)))),
      user_(std::make_unique<platform::Automation>()) {
    model_->PrepareForDisplay();
    kvgui::ModuleTextSources::Use(product_);
    TextResourceLoader::SetCurrentLanguage(CKString::FromUtf8(language));
}

ModuleFixture::~ModuleFixture() {
    // The person leaves before the windows' data model does.
    user_.reset();
    model_.reset();
    TextResourceLoader::SetTableSources({});
    TextResourceLoader::SetCurrentLanguage(L"en-us");
}

HINSTANCE ModuleFixture::moduleInstance() const { return kvgui::ModuleInstance(); }

} // namespace kvtest
