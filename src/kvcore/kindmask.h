// Which feature kinds a reference type accepts.
#pragma once

#include "kvcore/productcatalogue.h"

namespace kvcore::detail {

constexpr int kindBit(FeatureKind kind) { return 1 << static_cast<int>(kind); }

} // namespace kvcore::detail
