#include "win32/kernel.h"

#include <cstdint>

// Rounded half away from zero, computed in 64 bits so that the product cannot overflow; -1 when
// the denominator is zero or the result does not fit, as callers test for.
int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    bool negative = (product < 0) != (denominator < 0);
    std::int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) {
        return -1;
    }
    return static_cast<int>(result);
}
