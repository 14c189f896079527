/*
 * Holds a length as a value in one of several units and converts between units through
 * micrometers. SetValue refuses unknown units, and GetValue scales by the ratio of the two units'
 * micrometer factors. Equality and ordering compare in micrometers with a small tolerance, and
 * GetStringValue prints the value with a fixed count of decimals.
 */
#include "kvutil/dimension.h"

#include "kvutil/korvanexception.h"

#include <cmath>
#include <cstdio>

namespace {

// Micrometers in one unit; a point is 1/72 inch.
double micrometersPerUnit(Dimension::UnitsEnum units) {
    switch (units) {
    case Dimension::kInches: return 25400.0;
    case Dimension::kMillimeters: return 1000.0;
    case Dimension::kCentimeters: return 10000.0;
    case Dimension::kPoints: return 25400.0 / 72.0;
    case Dimension::kHundredthsOfInch: return 254.0;
    case Dimension::kTenthsOfMillimeter: return 100.0;
    case Dimension::kThousandthsOfInch: return 25.4;
    case Dimension::kMicrometers: return 1.0;
    case Dimension::kUnitsUndefined: break;
    }
    CKString message;
    message.Format(L"undefined dimension units %d", static_cast<int>(units));
    KV_THROW(ExceptionInvalidArgument, units, message);
}

constexpr double kEqualWithinMicrometers = 1e-3;

} // namespace

Dimension::Dimension(double value, UnitsEnum units) { SetValue(value, units); }

bool Dimension::IsValidUnits(int units) { return units >= kInches && units <= kMicrometers; }

void Dimension::SetValue(double value, UnitsEnum units) {
    if (!IsValidUnits(units)) {
        // A value outside the accepted range passes through the switch without a match and reaches
        // the throw, which carries the number.
        micrometersPerUnit(units); // throws with the number
    }
    value_ = value;
    units_ = units;
}

double Dimension::GetValue(UnitsEnum units) const {
    if (units == units_) {
        return value_;
    }
    // Example: 2 inches in millimeters is 2 * 25400 / 1000 = 50.8.
    return value_ * micrometersPerUnit(units_) / micrometersPerUnit(units);
}

void Dimension::SetUnits(UnitsEnum units) {
    value_ = GetValue(units);
    units_ = units;
}

CKString Dimension::GetStringValue(UnitsEnum units, int decimals) const {
    // Decimals are clamped to 0..9, so the 400-character buffer holds even the widest %f form of a
    // double, about 309 integer digits plus the decimals.
    const int places = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    // snprintf follows LC_NUMERIC, so the decimal separator is put back to '.'.
    const double value = GetValue(units);
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    CKString result(text);
    if (places > 0 && std::isfinite(value)) {
        // The separator sits just before the decimals: "25.40" with 2 places has length 5 and its
        // separator at index 2. inf and nan have no separator, so they are skipped.
        const int separator = result.GetLength() - places - 1;
        result.SetAt(separator, L'.');
    }
    return result;
}

bool operator==(const Dimension& a, const Dimension& b) {
    // Two values are equal when they differ by less than a thousandth of a micrometer.
    return std::fabs(a.GetValue(Dimension::kMicrometers) - b.GetValue(Dimension::kMicrometers)) <
           kEqualWithinMicrometers;
}

std::partial_ordering operator<=>(const Dimension& a, const Dimension& b) {
    if (a == b) {
        return std::partial_ordering::equivalent;
    }
    // Comparing the doubles gives unordered when either one is NaN.
    return a.GetValue(Dimension::kMicrometers) <=> b.GetValue(Dimension::kMicrometers);
}
