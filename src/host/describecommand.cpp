/*
 * Implements the describe subcommand. Options are parsed first, then a product is loaded: the
 * embedded demo unless --product is given. Its string tables are registered with
 * TextResourceLoader, and a UIData built from mode, flavour, workflow and context is dumped to
 * standard output. The exit status is 0 on success, 2 for bad options and 1 when loading or
 * describing fails.
 */
#include "describecommand.h"

#include "guidll/uidata.h"
#include "kvcore/datamodel.h"
#include "kvcore/productloader.h"
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>

namespace kvhost {
namespace {

constexpr const char* kUsage =
    "usage: kvgui describe [--product DIR] [--flavour N] [--mode N] [--workflow N] [--context N]\n"
    "\n"
    "Prints the UI description the module picks: by default for the built-in demo printer, its own\n"
    "flavour (option feature 285), mode 0, workflow 0 and no explorer context (2).\n"
    "  --product DIR   a printer product folder instead of the demo printer\n"
    "  --flavour N     the UI flavour (8430 to 8434) instead of the product's\n"
    "  --mode N        0 preferences, 1 properties, 2 pop-ups, 3 single dialog\n"
    "  --workflow N    2 selects the workflow's own descriptions\n"
    "  --context N     the explorer context (0 or 1 with workflow 2 and mode 1)\n";

struct Options {
    std::string product;
    std::optional<int> flavour;
    int mode = 0;
    int workflow = 0;
    int context = Application::ExplorerContextNone;
};

// from_chars must consume the whole text, so "5x", " 5" and "+5" are rejected; values outside int
// fail too.
bool parseNumber(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

// Empty string: parsed; otherwise the complaint.
std::string parse(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            return "option '" + name + "' needs a value";
        }
        const std::string& value = args[++i];
        if (name == "--product") {
            options.product = value;
            continue;
        }
        int number = 0;
        if (!parseNumber(value, number)) {
            return "option '" + name + "' takes a number, not '" + value + "'";
        }
        if (name == "--flavour") {
            options.flavour = number;
        } else if (name == "--mode") {
            options.mode = number;
        } else if (name == "--workflow") {
            options.workflow = number;
        } else if (name == "--context") {
            options.context = number;
        } else {
            return "unknown option '" + name + "'";
        }
    }
    return {};
}

// The flavour as the module reads it: the current value of option feature 285.
int productFlavour(const kvcore::ProductData& product) {
    // Returns 0 when the feature is absent or has no current value.
    kvcore::DataModel model(product.GetCatalogue());
    ValueId value;
    if (!model.IsFeaturePresent(FeatureId(285)) ||
        !model.GetCurrentSettings().GetOptionFeature(FeatureId(285)).GetValue(value)) {
        return 0;
    }
    return value.GetValueEnum();
}

} // namespace

int RunDescribeCommand(const std::vector<std::string>& args) {
    // Help is recognised only as the sole argument.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options options;
    if (const std::string complaint = parse(args, options); !complaint.empty()) {
        std::fprintf(stderr, "kvgui describe: %s\n%s", complaint.c_str(), kUsage);
        return 2;
    }
    try {
        const kvcore::ProductData product =
            options.product.empty() ? kvcore::LoadEmbeddedDemoProduct() : kvcore::LoadProduct(options.product);
        // Each language's table is loaded from the product on demand, and a missing table yields
        // nullopt. The lambda holds product by reference.
        TextResourceLoader::SetTableSources({[&product](const CKString& language) -> std::optional<StringTable> {
            std::string text;
            if (!product.LoadStringTable(language.ToUtf8(), text)) {
                return std::nullopt;
            }
            return StringTable::Parse(text, language.ToUtf8() + ".strings");
        }});
        // value_or receives its argument already evaluated, so productFlavour runs even when
        // --flavour was given.
        const int flavour = options.flavour.value_or(productFlavour(product));
        const UIData description(static_cast<UIMode>(options.mode), flavour, static_cast<Workflow>(options.workflow),
                                 static_cast<Application::ExplorerContext>(options.context));
        // The header line echoes the values actually used, including the product's own flavour
        // when none was given.
        std::printf("product %s, flavour %d, mode %d, workflow %d, context %d\n",
                    product.GetModelName().ToUtf8().c_str(), flavour, options.mode, options.workflow, options.context);
        std::fputs(description.dump().c_str(), stdout);
        return 0;
    } catch (const KorvanException& e) {
        std::fprintf(stderr, "kvgui describe: %s\n", e.GetMessage().ToUtf8().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvgui describe: %s\n", e.what());
    }
    return 1;
}

} // namespace kvhost
