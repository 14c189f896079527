// `kvgui describe`: prints the UI description the module would pick for a product, mode,
// workflow and explorer context, as a tree (title; tabs, columns, molecules with their kind and
// feature, controls with their type), or "empty description" when none fits.
#pragma once

#include <string>
#include <vector>

namespace kvhost {

int RunDescribeCommand(const std::vector<std::string>& args);

} // namespace kvhost
