// Dimension: a length, a number with its units. Lengths in different units compare by the
// length they stand for.
#pragma once

#include "kvutil/ckstring.h"

#include <compare>

class Dimension {
public:
    // The numbers are stored in product files and settings: never renumber.
    enum UnitsEnum {
        kUnitsUndefined = 0,
        kInches = 1,
        kMillimeters = 2,
        kCentimeters = 3,
        kPoints = 4, // 1/72 inch
        kHundredthsOfInch = 5,
        kTenthsOfMillimeter = 6,
        kThousandthsOfInch = 7,
        kMicrometers = 8, // the unit the data model keeps lengths in
    };

    Dimension() = default;
    Dimension(double value, UnitsEnum units);

    static bool IsValidUnits(int units);

    // Throws ExceptionInvalidArgument when either units are undefined.
    double GetValue(UnitsEnum units) const;
    double GetValue() const { return value_; }
    UnitsEnum GetUnits() const { return units_; }
    // Keeps the length, expressed in the new units.
    void SetUnits(UnitsEnum units);
    void SetValue(double value, UnitsEnum units);

    // The length in the given units with a fixed number of decimals and a '.' decimal point,
    // whatever the process locale ("8.50", "216").
    CKString GetStringValue(UnitsEnum units, int decimals) const;

    // Equal when the lengths differ by less than a nanometre.
    friend bool operator==(const Dimension& a, const Dimension& b);
    friend std::partial_ordering operator<=>(const Dimension& a, const Dimension& b);

private:
    double value_ = 0;
    UnitsEnum units_ = kMicrometers; // a default Dimension is a zero length, usable as is
};
