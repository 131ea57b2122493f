/*
 * Pins down number_text, the decimal text of a double, and integer_text. Each expected text is the
 * shortest digits that read back to the same double, written positionally with no exponent: 1e21
 * gives a 1 and 21 zeros, and 5e-324 gives 323 zeros after the point before its 5. Zero keeps its
 * sign; NaN and the infinities print as NaN, inf and -inf.
 */
#include "export/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace hmi::exporter {
namespace {

TEST(NumberTextTest, PrintsShortestRoundTripDigitsWithoutExponent)
{
    struct NumberCase {
        double value;
        std::string expected;
    };
    double const infinity = std::numeric_limits<double>::infinity();
    NumberCase const cases[] = {
        { 120.0, "120" },
        { 14.0, "14" },
        { 0.5, "0.5" },
        { 12.25, "12.25" },
        { 1e21, "1000000000000000000000" },
        { 1e-7, "0.0000001" },
        { 0.1, "0.1" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { 1234.5678, "1234.5678" },
        { 1.5e300, "15" + std::string(299, '0') },
        { 5e-324, "0." + std::string(323, '0') + "5" },
        { 251.32741228718345, "251.32741228718345" },
        { 0.0, "0" },
        { -0.0, "-0" },
        { -2.5, "-2.5" },
        { -1e21, "-1000000000000000000000" },
        { std::nan(""), "NaN" },
        { infinity, "inf" },
        { -infinity, "-inf" },
    };
    for (auto const& [value, expected] : cases)
        EXPECT_EQ(number_text(value), expected);
}

TEST(NumberTextTest, EveryPrintedValueReadsBackExactly)
{
    // Edge values: repeating fractions, 2^53 + 1 (which the literal already rounds to 2^53), the
    // largest finite double and the smallest normal one.
    double const values[] = { 1.0 / 3, 2.0 / 3 * 1e10, 9007199254740993.0, 1.7976931348623157e308,
        2.2250738585072014e-308, 123456.789e-20 };
    for (double value : values)
        EXPECT_EQ(std::stod(number_text(value)), value) << number_text(value);
}

TEST(NumberTextTest, IntegersPrintInDecimal)
{
    EXPECT_EQ(integer_text(0), "0");
    EXPECT_EQ(integer_text(-3), "-3");
    EXPECT_EQ(integer_text(2147483647), "2147483647");
    EXPECT_EQ(integer_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

}
}
