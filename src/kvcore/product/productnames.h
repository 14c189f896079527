// Limits and name rules shared by the product table readers.
#pragma once

#include <string_view>

namespace kvcore {

constexpr int kMaxFeatureNumber = 4999;
constexpr int kMinValueNumber = 5000;
constexpr int kMaxValueNumber = 99999;
constexpr int kMaxStringId = 65535;

// A symbolic name: a letter, then letters, digits or '_'.
bool IsProductName(std::string_view name);

} // namespace kvcore
