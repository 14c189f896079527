// The demo printer as another product of the line: the flavour, the unique identifier and the
// default of feature 285 are rewritten together, so a data model built from it behaves like a
// product of that flavour and model.
#pragma once

#include "kvcore/productdata.h"

#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// `edits` are further (old text, new text) replacements in features.ini.
kvcore::ProductData MakeDemoVariant(int flavour, const std::string& uniqueId,
                                    const std::vector<std::pair<std::string, std::string>>& edits = {});

} // namespace kvtest
