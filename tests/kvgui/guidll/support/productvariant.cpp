/*
 * Builds a variant of the embedded demo product by editing its text files in memory before the
 * catalogue is loaded. product.ini gets the requested flavour and unique id, and features.ini gets
 * feature 285's default set to the flavour's name plus any caller edits. The catalogue is then
 * loaded from the edited files, and the returned ProductData holds both the catalogue and those
 * files.
 */
#include "productvariant.h"

#include "kvcore/productloader.h"

#include <map>
#include <regex>
#include <stdexcept>

namespace kvtest {

namespace {

// Replaces only the first occurrence of `from`. If `from` is missing it throws rather than
// returning the text unchanged, so an edit that no longer matches the demo text is caught at once.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw std::invalid_argument("product variant: '" + from + "' not found");
    }
    return text.replace(at, from.size(), to);
}

} // namespace

kvcore::ProductData MakeDemoVariant(int flavour, const std::string& uniqueId,
                                    const std::vector<std::pair<std::string, std::string>>& edits) {
    static const std::map<int, std::string> kFlavourNames = {{8430, "FlavourOffice"},
                                                             {8431, "FlavourEnterprise"},
                                                             {8432, "FlavourCompact"},
                                                             {8433, "FlavourProduction"},
                                                             {8434, "FlavourGraphicArts"}};
    kvcore::ProductFiles files = kvcore::EmbeddedDemoProductFiles();
    std::string facts(files.read("product.ini"));
    // The leading newline in each pattern means a key on the file's first line is never matched.
    // When nothing matches, regex_replace silently leaves the text as it was.
    facts = std::regex_replace(facts, std::regex("\nflavour = [0-9]+"), "\nflavour = " + std::to_string(flavour));
    facts = std::regex_replace(facts, std::regex("\nunique_id = [A-Z0-9]+"), "\nunique_id = " + uniqueId);
    files.put("product.ini", facts);

    std::string features(files.read("features.ini"));
    const std::string header = "[feature 285 ProductUiFlavour]";
    const std::size_t block = features.find(header);
    const std::size_t defaultLine = features.find("default = ", block);
    const std::size_t lineEnd = features.find('\n', defaultLine);
    if (block == std::string::npos || defaultLine == std::string::npos) {
        throw std::invalid_argument("product variant: feature 285 has no default");
    }
    // kFlavourNames.at throws std::out_of_range for any flavour outside 8430 to 8434. If no
    // newline follows the default line, lineEnd is npos and replace runs to the end of the text.
    features.replace(defaultLine, lineEnd - defaultLine, "default = " + kFlavourNames.at(flavour));
    for (const auto& [from, to] : edits) {
        features = replaceOnce(features, from, to);
    }
    files.put("features.ini", features);
    kvcore::ProductCatalogue catalogue = kvcore::ProductLoader::LoadCatalogue(files);
    return kvcore::ProductData(std::move(catalogue), std::move(files));
}

} // namespace kvtest
