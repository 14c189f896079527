/*
 * Tests Dimension, a length stored with a unit, which converts between inches, millimetres, points
 * and other units, compares by the real length, formats with a fixed number of decimals and
 * refuses unknown units. The last test covers Number::GetIntValue, which the cases show adds a
 * rounding constant away from zero, truncates, and saturates at the int limits.
 */
#include "kvutil/dimension.h"

#include "kvutil/korvanexception.h"
#include "kvutil/number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(DimensionTest, ConvertsBetweenUnitsKeepingTheLength) {
    const Dimension letterWidth(8.5, Dimension::kInches);
    // 8.5 in × 25.4 gives 215.9 mm, × 72 gives 612 points, and × 100 gives 850 hundredths of an
    // inch.
    EXPECT_DOUBLE_EQ(letterWidth.GetValue(Dimension::kMillimeters), 215.9);
    EXPECT_DOUBLE_EQ(letterWidth.GetValue(Dimension::kMicrometers), 215900.0);
    EXPECT_DOUBLE_EQ(letterWidth.GetValue(Dimension::kPoints), 612.0);
    EXPECT_DOUBLE_EQ(letterWidth.GetValue(Dimension::kHundredthsOfInch), 850.0);

    Dimension d = letterWidth;
    // SetUnits re-expresses the same length, so the value becomes 2159 tenths of a millimetre and
    // still equals the original.
    d.SetUnits(Dimension::kTenthsOfMillimeter);
    EXPECT_EQ(d.GetUnits(), Dimension::kTenthsOfMillimeter);
    EXPECT_DOUBLE_EQ(d.GetValue(), 2159.0);
    EXPECT_EQ(d, letterWidth);
    EXPECT_LT(Dimension(210, Dimension::kMillimeters), letterWidth);
    // 11 in is 279.4 mm, just above 279.
    EXPECT_GT(Dimension(11, Dimension::kInches), Dimension(279, Dimension::kMillimeters));
}

TEST(DimensionTest, StringValueUsesFixedDecimalsAndAPoint) {
    const Dimension width(215.9, Dimension::kMillimeters);
    // 215.9 mm is 8.5 in, printed with two decimals; with zero decimals 215.9 rounds up to 216.
    EXPECT_EQ(width.GetStringValue(Dimension::kInches, 2), L"8.50");
    EXPECT_EQ(width.GetStringValue(Dimension::kMillimeters, 0), L"216");
    EXPECT_EQ(Dimension(-0.125, Dimension::kInches).GetStringValue(Dimension::kInches, 3), L"-0.125");
}

TEST(DimensionTest, UndefinedUnitsAreRefused) {
    EXPECT_THROW(Dimension(1, static_cast<Dimension::UnitsEnum>(42)), ExceptionInvalidArgument);
    EXPECT_THROW(Dimension(1, Dimension::kInches).GetValue(Dimension::kUnitsUndefined), ExceptionInvalidArgument);
    EXPECT_FALSE(Dimension::IsValidUnits(0));
    // A default Dimension is zero inches.
    EXPECT_EQ(Dimension(), Dimension(0, Dimension::kInches));
    EXPECT_TRUE(Dimension::IsValidUnits(Dimension::kMicrometers));
}

TEST(NumberTest, GetIntValueRoundsByTheGivenConstant) {
    struct Case {
        double value;
        double rounding;
        int expected;
    };
    // 2.5 + 0.499999 stays below 3 and truncates to 2, 2.500001 reaches 3, and -2.6 - 0.499999 =
    // -3.099999 gives -3; values out of int range saturate and NaN gives 0.
    const Case cases[] = {
        {2.7, 0, 2},
        {-2.7, 0, -2},
        {2.5, 0.499999, 2},
        {2.500001, 0.499999, 3},
        {-2.6, 0.499999, -3},
        {2.5, 0.5, 3},
        {1e12, 0, std::numeric_limits<int>::max()},
        {-1e12, 0, std::numeric_limits<int>::min()},
        {std::nan(""), 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Number::GetIntValue(c.value, c.rounding), c.expected) << c.value << " " << c.rounding;
    }
}
