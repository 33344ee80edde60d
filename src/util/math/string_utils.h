#pragma once
// Text helpers of the toolkit.
#include <string>
#include <string_view>

namespace ZBGameplay::StringUtils {

// camelCaseName -> CAMEL_CASE_NAME: a "_" goes before each upper-case letter that
// follows a lower-case one, then everything is upper-cased and white space dropped
// (so "my Value" -> MY_VALUE, "ABCValue" -> ABCVALUE).
std::string ConvertToConstCase(std::string_view input);

}  // namespace ZBGameplay::StringUtils
