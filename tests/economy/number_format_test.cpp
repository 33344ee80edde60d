/*
 * Checks number patterns on doubles and 64-bit integers by comparing whole output strings, and
 * then the filling of {0} placeholders.
 */
#include "economy/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ZBGameplay::NumberFormat::Format;
using ZBGameplay::NumberFormat::Substitute;

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(NumberFormatTest, PatternsWriteTheExpectedText) {
    // A # digit appears only when needed, while 0 is always written, so 2.1 stays "2.1" under 0.0#
    // and 7 becomes "007". 2.125 is exact in binary and thus a true half.
    const FormatCase cases[] = {
        {1250, "#,##0", "1,250"},
        {12.0, "#,##0", "12"},
        {0, "#,##0", "0"},
        {999, "#,##0", "999"},
        {1234567, "#,##0", "1,234,567"},
        {-1234, "#,##0", "-1,234"},
        {12.5, "#,##0", "13"},  // halves away from zero, as money displays expect
        {-12.5, "#,##0", "-13"},
        {2.5, "0.0", "2.5"},
        {2.125, "0.0#", "2.13"},
        {2.1, "0.0#", "2.1"},
        {7, "000", "007"},
        {1234.5, "N1", "1,234.5"},
        {1234.5, "F2", "1234.50"},
        {1234.0, "N", "1,234.00"},
        {3, "0x", "3x"},
        {-0.2, "#,##0", "0"},  // no "-0"
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
}

TEST(NumberFormatTest, WholeAmountsAreExactAcrossTheRange) {
    // This is 2^53 + 1, which a double would round to ...992.
    EXPECT_EQ(Format(int64_t{9007199254740993}, "#,##0"), "9,007,199,254,740,993");
    // The lowest value has no positive counterpart in int64_t, so simply negating it would
    // overflow.
    EXPECT_EQ(Format(std::numeric_limits<int64_t>::min(), "0"), "-9223372036854775808");
    EXPECT_EQ(Format(int64_t{5}, "0.00"), "5.00");
}

TEST(NumberFormatTest, SubstituteReplacesEveryPlaceholder) {
    EXPECT_EQ(Substitute("${0}", "1,250"), "$1,250");
    EXPECT_EQ(Substitute("{0}s", "12"), "12s");
    EXPECT_EQ(Substitute("{0}/{0}", "a"), "a/a");
    EXPECT_EQ(Substitute("none", "a"), "none");
}

}  // namespace
