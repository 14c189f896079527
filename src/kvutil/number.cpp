/*
 * Moves a double away from zero by rounding and truncates it, e.g. 2.5 with 0.5 gives 3 and -2.5
 * gives -3; NaN gives 0, large values clamp.
 */
#include "kvutil/number.h"

#include <cmath>
#include <limits>

int Number::GetIntValue(double value, double rounding) {
    if (std::isnan(value)) {
        return 0;
    }
    const double moved = std::trunc(value < 0 ? value - rounding : value + rounding);
    if (moved >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (moved <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(moved);
}
