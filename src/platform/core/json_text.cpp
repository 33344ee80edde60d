/*
 * Checks nesting depth by a plain scan of the characters, then hands the text to the JSON library
 * and turns its exceptions into a ParseOutcome. Both public Parse overloads run the same template,
 * ParseAny. Messages start with a line and column worked out from a byte offset, when one is
 * known.
 */
#include "platform/core/json_text.h"

namespace engine::JsonText {
namespace {

void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

std::string Place(size_t line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The library's text without its "[json.exception.kind.N] " prefix.
std::string Plain(const nlohmann::json::exception& e) {
    std::string what = e.what();
    const size_t end = what.find("] ");
    what = end == std::string::npos ? what : what.substr(end + 2);
    // Parse errors start "parse error at line L, column C: ", which the caller says its own way.
    if (what.rfind("parse error", 0) == 0) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return what;
}

// The number the library could not hold is quoted in its message; its first
// occurrence in the text is where a person should look.
std::string OutOfRangeMessage(std::string_view text, const nlohmann::json::out_of_range& e) {
    const std::string what = e.what();
    const size_t open = what.find('\'');
    // A missing opening quote passes npos on, so the single test below covers either quote being
    // absent.
    const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    if (close == std::string::npos) return Plain(e);
    const std::string number = what.substr(open + 1, close - open - 1);
    const size_t at = text.find(number);
    std::string place;
    // If the quoted number is not spelled the same way in the text, the message goes out without a
    // place.
    if (at != std::string_view::npos) {
        size_t line = 0, column = 0;
        LineAndColumn(text, at, line, column);
        place = Place(line, column);
    }
    return place + "the number " + number + " is out of range (larger than any double)";
}

template <class Json>
ParseOutcome ParseAny(std::string_view text, Json& out) {
    ParseOutcome outcome;
    size_t line = 0, column = 0;
    // Has to come before the parse, because the cap protects recursive work on the finished value.
    // One level past the limit is enough to refuse.
    if (NestingDepth(text, kMaxNestingDepth, &line, &column) > kMaxNestingDepth) {
        outcome.problem = Problem::TooDeep;
        outcome.message =
            Place(line, column) + "arrays and objects nest deeper than " + std::to_string(kMaxNestingDepth) + " levels";
        return outcome;
    }
    try {
        out = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        outcome.problem = Problem::Syntax;
        // The library counts bytes from 1, so "{x" fails at byte 2, which is offset 1 and column
        // 2. Byte 0 is kept at 0, as subtracting would wrap around.
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        outcome.message = Place(line, column) + Plain(e);
    } catch (const nlohmann::json::out_of_range& e) {
        outcome.problem = Problem::NumberOutOfRange;
        outcome.message = OutOfRangeMessage(text, e);
    } catch (const nlohmann::json::exception& e) {
        // The base class comes last; placed earlier it would catch the two specific kinds above.
        outcome.problem = Problem::Other;
        outcome.message = Plain(e);
    }
    // A throwing parse never reaches the assignment, so out would still hold the caller's earlier
    // value; it becomes null instead.
    if (!outcome.ok()) out = Json();
    return outcome;
}

}  // namespace

// Bracket kinds are not matched against each other, which is left to the parser. "[[]]" gives 2;
// with limit 1 the scan stops at the second bracket, column 2, and also returns 2.
size_t NestingDepth(std::string_view text, size_t limit, size_t* line, size_t* column) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets inside it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) {
                if (line && column) LineAndColumn(text, i, *line, *column);
                return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The overloads differ in key order: json sorts the keys, ordered_json keeps the order of the
// text.
ParseOutcome Parse(std::string_view text, nlohmann::json& out) { return ParseAny(text, out); }
ParseOutcome Parse(std::string_view text, nlohmann::ordered_json& out) { return ParseAny(text, out); }

}  // namespace engine::JsonText
