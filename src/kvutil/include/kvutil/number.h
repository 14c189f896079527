// Number: conversions of measured values to the whole numbers controls work with.
#pragma once

class Number {
public:
    // Moves value away from zero by rounding, then drops the fraction: 0 truncates, 0.5 rounds
    // half away from zero, 0.499999 rounds while keeping exact halves down. Results outside
    // the int range are clamped; NaN gives 0.
    static int GetIntValue(double value, double rounding);
};
