#include "kvtest/modulefixture.h"

#include "guidll/moduleinstance.h"
#include "kvcore/productloader.h"

namespace kvtest {

ModuleFixture::ModuleFixture(const std::string& language)
    : product_(kvcore::LoadEmbeddedDemoProduct()),
      model_(std::make_unique<kvcore::DataModel>(
          product_.GetCatalogue(), ProductStringLoader(product_.GetCatalogue(), product_.GetStringTable(language)))),
      user_(std::make_unique<platform::Automation>()) {
    model_->PrepareForDisplay();
}

ModuleFixture::~ModuleFixture() {
    // The person leaves before the windows' data model does.
    user_.reset();
    model_.reset();
}

HINSTANCE ModuleFixture::moduleInstance() const { return kvgui::ModuleInstance(); }

} // namespace kvtest
