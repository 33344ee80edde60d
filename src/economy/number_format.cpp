/*
 * Writes numbers in two stages: the pattern becomes a prefix, a suffix and digit limits, then the
 * digits of the rounded magnitude are trimmed, padded, grouped and joined with the sign. The two
 * Format overloads share both stages and differ in how they get the digits: the double one scales
 * and rounds, the integer one avoids floating point. Substitute works apart from patterns.
 */
#include "economy/number_format.h"

#include <cmath>
#include <cstdio>

namespace ZBGameplay::NumberFormat {

namespace {

struct Pattern {
    std::string prefix, suffix;
    int minInteger = 1;   // "0"s before the point
    int minDecimals = 0;  // "0"s after the point
    int maxDecimals = 0;  // "0"s and "#"s after the point
    bool grouped = false;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

// "#,##0.0#" gives minInteger 1, minDecimals 1, maxDecimals 2 and grouping. Text with no
// placeholder goes wholly into the prefix, because first and last both stop at its end.
Pattern ParseCustom(std::string_view p) {
    Pattern out;
    size_t first = 0;
    while (first < p.size() && !IsPlaceholder(p[first])) ++first;
    size_t last = p.size();
    while (last > first && !IsPlaceholder(p[last - 1])) --last;
    out.prefix = std::string(p.substr(0, first));
    out.suffix = std::string(p.substr(last));
    out.minInteger = 0;
    bool decimals = false;
    for (size_t i = first; i < last; ++i) {
        const char c = p[i];
        if (c == '.') {
            decimals = true;
        } else if (c == ',') {
            out.grouped = out.grouped || !decimals;
        } else if (c == '0' || c == '#') {
            if (decimals) {
                ++out.maxDecimals;
                // A "0" also makes each "#" before it mandatory, so "0.#0" demands two decimals.
                if (c == '0') out.minDecimals = out.maxDecimals;
            } else if (c == '0') {
                ++out.minInteger;
            }
        }
    }
    return out;
}

// Writes to out only on success, so a text such as "Free", which merely starts with a standard
// letter, can still be parsed as a custom pattern. A letter alone means two decimals.
bool ParseStandard(std::string_view p, Pattern& out) {
    if (p.empty() || (p[0] != 'N' && p[0] != 'n' && p[0] != 'F' && p[0] != 'f')) return false;
    int digits = p.size() == 1 ? 2 : 0;
    for (size_t i = 1; i < p.size(); ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        digits = digits * 10 + (p[i] - '0');
        // Tested after each digit, so a long run of digits cannot overflow the int.
        if (digits > 15) return false;
    }
    out.grouped = p[0] == 'N' || p[0] == 'n';
    out.minDecimals = out.maxDecimals = digits;
    return true;
}

std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in 1250 that
        // is at i = 1, giving 1,250.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

Pattern Parse(std::string_view patternText) {
    Pattern pattern;
    if (!ParseStandard(patternText, pattern)) pattern = ParseCustom(patternText);
    return pattern;
}

// integer and fraction are plain digit strings of the rounded magnitude.
std::string Assemble(const Pattern& pattern, bool negative, std::string integer, std::string fraction) {
    // Drops only the optional zeros: under "0.0#" the fraction 50 becomes 5, and 00 stops at 0.
    while (fraction.size() > static_cast<size_t>(pattern.minDecimals) && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (fraction.size() < static_cast<size_t>(pattern.minDecimals)) {
        fraction.append(static_cast<size_t>(pattern.minDecimals) - fraction.size(), '0');
    }
    size_t leading = 0;
    while (leading + 1 < integer.size() && integer[leading] == '0') ++leading;
    integer.erase(0, leading);
    // With no "0" before the point a zero integer part disappears, so "#.##" writes 0.5 as .5.
    if (integer == "0" && pattern.minInteger == 0) integer.clear();
    if (integer.size() < static_cast<size_t>(pattern.minInteger)) {
        integer.insert(0, static_cast<size_t>(pattern.minInteger) - integer.size(), '0');
    }
    if (pattern.grouped) integer = Group(integer);
    // Appended piece by piece: GCC 12 reports a false overlap (-Wrestrict) for
    // assignments of literals to these strings at -O2.
    std::string number = integer;
    if (!fraction.empty()) {
        number.push_back('.');
        number.append(fraction);
    }
    // Zero under a pattern of "#" alone has no digits left here, and one is still written.
    if (number.empty()) number.push_back('0');
    std::string out = pattern.prefix;
    // The sign follows the prefix: "$0" writes -5 as $-5.
    if (negative) out.push_back('-');
    out.append(number);
    out.append(pattern.suffix);
    return out;
}

}  // namespace

std::string Format(double value, std::string_view patternText) {
    const Pattern pattern = Parse(patternText);
    if (std::isnan(value)) return pattern.prefix + "NaN" + pattern.suffix;
    if (std::isinf(value)) return pattern.prefix + (value < 0 ? "-Infinity" : "Infinity") + pattern.suffix;

    const double magnitude =
        std::round(std::fabs(value) * std::pow(10.0, pattern.maxDecimals));  // halves away from zero
    if (!std::isfinite(magnitude)) return pattern.prefix + (value < 0 ? "-Infinity" : "Infinity") + pattern.suffix;
    // The largest finite double has 309 integer digits, so the text fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    std::string digits = buffer;
    const size_t decimals = static_cast<size_t>(pattern.maxDecimals);
    // Leaves at least one digit for the integer part: 0.05 with two decimals is "5", padded to
    // "005" and split into 0 and 05.
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string integer = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(integer.size());
    // A negative value that rounds to zero loses its sign, so -0.004 under "0.00" gives 0.00.
    return Assemble(pattern, value < 0 && magnitude != 0.0, std::move(integer), std::move(fraction));
}

std::string Format(int64_t value, std::string_view patternText) {
    const Pattern pattern = Parse(patternText);
    // The magnitude as unsigned, so the most negative amount has one too.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The empty fraction is padded to the pattern's minimum, so 5 under "F2" gives 5.00.
    return Assemble(pattern, value < 0, std::to_string(magnitude), std::string());
}

std::string Substitute(std::string_view templateText, std::string_view text) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t hit = templateText.find("{0}", pos);
        if (hit == std::string_view::npos) break;
        out.append(templateText.substr(pos, hit - pos));
        out.append(text);
        // The search resumes in the template, past the placeholder, so a "{0}" within the inserted
        // text is left as it is.
        pos = hit + 3;
    }
    out.append(templateText.substr(pos));
    return out;
}

}  // namespace ZBGameplay::NumberFormat
