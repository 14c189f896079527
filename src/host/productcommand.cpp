/*
 * Implements `kvgui product`. It loads either the demo product or one from a folder, builds a
 * DataModel from the product's catalogue and its "en-us" string table, and prepares the model for
 * display. It then prints the product's facts, followed by the current value of each option
 * feature that is present. A KorvanException or std::exception is printed as one line bounded by
 * kMessageLimit and gives exit status 1; a usage problem gives 2.
 */
#include "productcommand.h"

#include "kvcore/datamodel.h"
#include "kvcore/optionfeatureref.h"
#include "kvcore/productloader.h"
#include "kvutil/korvanexception.h"
#include "kvutil/messagetext.h"

#include <cstdio>
#include <exception>

namespace kvhost {
namespace {

// The messages quote product files; they stay one line however long the paths inside them are.
constexpr std::size_t kMessageLimit = 4 * kvutil::kMessageQuoteLimit;

constexpr const char* kUsage = "usage: kvgui product [DIR]\n"
                               "\n"
                               "Loads a printer product into the data model and lists its facts and current settings.\n"
                               "Without DIR it loads the built-in demo printer.\n";

// Labels are padded to one width so the values line up. The last two lines count the catalogue's
// features and constraints.
void PrintFacts(const kvcore::ProductData& product, const kvcore::ProductCatalogue& catalogue) {
    std::printf("model              %s\n", product.GetModelName().ToUtf8().c_str());
    std::printf("product id         %s\n", product.GetPrinterProductUniqueId().ToUtf8().c_str());
    std::printf("controller family  %s\n", product.GetControllerFamilyName().ToUtf8().c_str());
    std::printf("UI flavour         %d\n", catalogue.facts.uiFlavour);
    std::printf("features           %zu\n", catalogue.features.size());
    std::printf("constraints        %zu\n", catalogue.constraints.size());
}

// Every option feature at the top level with the value it has now, as a user would see it.
void PrintCurrentOptions(kvcore::DataModel& model, const kvcore::ProductCatalogue& catalogue) {
    std::printf("\ncurrent settings\n");
    // The settings are fetched once; the loop only reads from them.
    const ListOfFeaturesRef settings = model.GetCurrentSettings();
    for (const kvcore::FeatureDefinition& feature : catalogue.features) {
        // Follows catalogue order. It skips features that are not options and those the model
        // reports as not present.
        if (feature.kind != kvcore::FeatureKind::Option || !model.IsFeaturePresent(FeatureId(feature.id))) {
            continue;
        }
        ValueId value;
        // A feature whose current value cannot be read is left out rather than printed blank.
        if (!settings.GetOptionFeature(FeatureId(feature.id)).GetValue(value)) {
            continue;
        }
        // The id is right-aligned in five columns and the name is padded to 36.
        std::printf("  %5d  %-36s %s\n", feature.id, feature.name.c_str(), value.GetDisplayString().ToUtf8().c_str());
    }
}

} // namespace

int RunProductCommand(const std::vector<std::string>& args) {
    // A lone --help or -h goes to stdout with status 0. More than one argument is a usage error,
    // printed on stderr with status 2. A single other argument is the product folder.
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::fputs(kUsage, args.size() == 1 ? stdout : stderr);
        return args.size() == 1 ? 0 : 2;
    }
    try {
        const kvcore::ProductData product =
            args.empty() ? kvcore::LoadEmbeddedDemoProduct() : kvcore::LoadProduct(args[0]);
        const kvcore::ProductCatalogue& catalogue = product.GetCatalogue();
        kvcore::DataModel model(catalogue, ProductStringLoader(catalogue, product.GetStringTable("en-us")));
        // Runs before the settings are read, so PrintCurrentOptions sees the model as prepared for
        // showing.
        model.PrepareForDisplay();
        PrintFacts(product, catalogue);
        PrintCurrentOptions(model, catalogue);
        return 0;
    } catch (const KorvanException& e) {
        std::fprintf(stderr, "kvgui product: %s\n",
                     kvutil::PrintableText(e.GetMessage().ToUtf8(), kMessageLimit).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvgui product: %s\n", kvutil::PrintableText(e.what(), kMessageLimit).c_str());
    }
    return 1;
}

} // namespace kvhost
