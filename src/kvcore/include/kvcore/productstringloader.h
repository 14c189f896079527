// The product's texts: its string table (by string id) and the display texts of its features'
// values.
#pragma once

#include "kvcore/datamodelids.h"
#include "kvcore/productcatalogue.h"
#include "kvutil/ckstring.h"
#include "kvutil/stringtable.h"

#include <memory>
#include <string>
#include <unordered_map>

class ProductStringLoader {
public:
    ProductStringLoader() = default;
    // Texts from the catalogue and the given table (empty table: only the catalogue's literals).
    ProductStringLoader(const kvcore::ProductCatalogue& catalogue, StringTable table);
    // Reads <stringsDirectory>/<language>.strings of the catalogue, falling back to en-us; a
    // catalogue without a strings directory has no table. Throws ExceptionStringTable for a
    // malformed table.
    static ProductStringLoader ForCatalogue(const kvcore::ProductCatalogue& catalogue,
                                            const std::string& language = "en-us");

    // Empty when the table lacks the id.
    CKString GetString(int stringId) const;
    // The text shown for a value (its string, else its literal, else its symbolic name); empty
    // for a value no feature defines.
    CKString GetStringForValue(DataModelIds::tagValueEnum value) const;
    // The feature's symbolic name; empty for an unknown feature.
    CKString GetStringForFeature(DataModelIds::tagFeatureEnum feature) const;

private:
    struct ValueText {
        int stringId = 0;
        std::wstring literal;
        std::string name;
    };
    std::shared_ptr<const StringTable> table_;
    std::unordered_map<int, ValueText> values_; // the first feature defining a value number wins
    std::unordered_map<int, std::string> featureNames_;
};
