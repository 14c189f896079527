// `kvgui product [DIR]`: loads a printer product (the built-in demo printer when no folder is
// given) into the data model and shows what the host hands the module: the product's facts and
// the current settings.
#pragma once

#include <string>
#include <vector>

namespace kvhost {

int RunProductCommand(const std::vector<std::string>& args);

} // namespace kvhost
