/*
 * Checks ConvertToConstCase against a table of inputs and expected names.
 */
#include "util/math/string_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtils, ConvertToConstCase) {
    // Spaces are dropped and add no separator themselves: "my Value" gets its '_' from the capital
    // after lower case, while "spaced out" has no capital and runs together.
    struct Case {
        const char* in;
        const char* expected;
    };
    const Case cases[] = {
        {"camelCaseName", "CAMEL_CASE_NAME"},
        {"ABCValue", "ABCVALUE"},
        {"my Value", "MY_VALUE"},
        {"PascalCase", "PASCAL_CASE"},
        {"already_CONST", "ALREADY__CONST"},  // an existing '_' is not taken as a separator
        {"aB", "A_B"},
        {"aBC", "A_BC"},  // one separator per lower-case run
        {"  spaced   out  ", "SPACEDOUT"},
        {"tab\tSeparated", "TAB_SEPARATED"},
        {"x1Y", "X1_Y"},
        {"1A", "1A"},
        {"", ""},
        {"A", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ZBGameplay::StringUtils::ConvertToConstCase(c.in)) << c.in;
}

}  // namespace
