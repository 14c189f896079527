// The module on the built-in demo printer, as a test or a benchmark meets it: the product loaded
// into a data model (prepared for display, as the host does), the module's instance with its
// embedded resources, the text loader reading the product's and the module's string tables in the
// chosen language, and a person at the keyboard. Usable as a member of a GoogleTest fixture or
// inside a benchmark; one at a time per process (the text loader is process-wide). Destroying it
// leaves the text loader without tables and in English.
#pragma once

#include "kvcore/datamodel.h"
#include "kvcore/productdata.h"
#include "platform/automation.h"
#include "win32/api.h"

#include <memory>
#include <string>

namespace kvtest {

class ModuleFixture {
public:
    // Loads the demo printer; the user-interface language is `language` ("en-us", "de", "ar").
    explicit ModuleFixture(const std::string& language = "en-us");
    ~ModuleFixture();
    ModuleFixture(const ModuleFixture&) = delete;
    ModuleFixture& operator=(const ModuleFixture&) = delete;

    kvcore::ProductData& product() { return product_; }
    kvcore::DataModel& dataModel() { return *model_; }
    // What the host hands the module.
    FeatureServices& featureServices() { return *model_; }
    // The module's instance: its dialog templates, bitmaps, GIFs and manifest are found here.
    HINSTANCE moduleInstance() const;
    platform::Automation& user() { return *user_; }

private:
    kvcore::ProductData product_;
    std::unique_ptr<kvcore::DataModel> model_;
    std::unique_ptr<platform::Automation> user_;
};

} // namespace kvtest
