/*
 * Builds constant-style names in two passes: placing underscores needs the original letter case,
 * so upper-casing waits for the second.
 */
#include "util/math/string_utils.h"

#include <cctype>

namespace ZBGameplay::StringUtils {

std::string ConvertToConstCase(std::string_view input) {
    std::string separated;
    separated.reserve(input.size() + input.size() / 2);
    bool lowerSinceSeparator = false;
    for (size_t i = 0; i < input.size(); ++i) {
        // The cctype functions are undefined for negative char values.
        const auto c = static_cast<unsigned char>(input[i]);
        // White space leaves the flag set, so the V in "my Value" still gets its underscore.
        if (i > 0 && std::isupper(c) && lowerSinceSeparator) {
            separated.push_back('_');
            lowerSinceSeparator = false;
        }
        if (std::islower(c)) lowerSinceSeparator = true;
        separated.push_back(static_cast<char>(c));
    }
    std::string out;
    out.reserve(separated.size());
    for (char ch : separated) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isspace(c)) continue;
        out.push_back(static_cast<char>(std::toupper(c)));
    }
    return out;
}

}  // namespace ZBGameplay::StringUtils
