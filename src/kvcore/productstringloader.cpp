/*
 * Gives text for string ids, option values and features of a catalogue, looked up in one shared,
 * read-only string table. The constructor indexes feature names and value texts from the
 * catalogue, and ForCatalogue picks the table file.
 */
#include "kvcore/productstringloader.h"

#include <system_error>

// emplace keeps the first entry when two features or values share an id.
ProductStringLoader::ProductStringLoader(const kvcore::ProductCatalogue& catalogue, StringTable table)
    : table_(std::make_shared<const StringTable>(std::move(table))) {
    for (const kvcore::FeatureDefinition& feature : catalogue.features) {
        featureNames_.emplace(feature.id, feature.name);
        for (const kvcore::ValueDefinition& value : feature.values) {
            values_.emplace(value.id, ValueText{value.displayStringId, value.displayString, value.name});
        }
    }
}

// Tries '<language>.strings', then 'en-us.strings', then an empty table. The error_code stops
// exists from throwing, and a failed check counts as missing.
ProductStringLoader ProductStringLoader::ForCatalogue(const kvcore::ProductCatalogue& catalogue,
                                                      const std::string& language) {
    const std::filesystem::path& folder = catalogue.stringsDirectory;
    if (folder.empty()) {
        return ProductStringLoader(catalogue, StringTable());
    }
    std::error_code error;
    std::filesystem::path file = folder / (language + ".strings");
    if (!std::filesystem::exists(file, error)) {
        file = folder / "en-us.strings";
    }
    if (!std::filesystem::exists(file, error)) {
        return ProductStringLoader(catalogue, StringTable());
    }
    return ProductStringLoader(catalogue, StringTable::LoadFile(file));
}

// Ids of zero or less give empty text without a lookup.
CKString ProductStringLoader::GetString(int stringId) const {
    if (!table_ || stringId <= 0) {
        return {};
    }
    const CKString* text = table_->Find(static_cast<unsigned int>(stringId));
    return text ? *text : CKString();
}

// Uses the table's text for the value, then its literal display string, then its name; unknown
// values give empty text.
CKString ProductStringLoader::GetStringForValue(DataModelIds::tagValueEnum value) const {
    auto found = values_.find(value);
    if (found == values_.end()) {
        return {};
    }
    const ValueText& text = found->second;
    if (CKString loaded = GetString(text.stringId); !loaded.IsEmpty()) {
        return loaded;
    }
    return text.literal.empty() ? CKString(text.name) : CKString(text.literal);
}

CKString ProductStringLoader::GetStringForFeature(DataModelIds::tagFeatureEnum feature) const {
    auto found = featureNames_.find(feature);
    return found == featureNames_.end() ? CKString() : CKString(found->second);
}
