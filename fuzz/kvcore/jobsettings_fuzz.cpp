// Any bytes as a job-settings file, applied to a fresh data model of the demo printer: the loader
// applies what it understands and reports the rest, or refuses the whole file with
// ExceptionJobSettingsFile; it never crashes, and what it applied serialises and applies again.
#include "kvcore/datamodel.h"
#include "kvcore/datamodelexception.h"
#include "kvcore/jobsettingsfile.h"
#include "kvcore/productloader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const kvcore::ProductData& demoPrinter() {
    static const kvcore::ProductData product = kvcore::LoadEmbeddedDemoProduct();
    return product;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kvcore::ProductCatalogue& catalogue = demoPrinter().GetCatalogue();
    kvcore::DataModel model(catalogue, ProductStringLoader(catalogue, demoPrinter().GetStringTable("en-us")));
    try {
        kvcore::JobSettingsFile::Apply(model, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ExceptionJobSettingsFile&) {
        return 0;
    }
    // What was applied is a state the data model can write out and read back without a complaint.
    const std::string saved = kvcore::JobSettingsFile::Serialize(model);
    kvcore::DataModel again(catalogue, ProductStringLoader(catalogue, demoPrinter().GetStringTable("en-us")));
    if (!kvcore::JobSettingsFile::Apply(again, saved).IsComplete()) {
        __builtin_trap();
    }
    return 0;
}
