#pragma once
// Parsing JSON text from outside the program: assets, finger scripts, server answers,
// stored lists. Engine code only (it names the JSON library). Every failure the
// library can raise comes back as a message, never as an exception, and nesting is
// capped before parsing so that no later recursive walk can run out of stack.
#include <cstddef>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace engine::JsonText {

// Deeper nesting than this is refused. The deepest shipped asset nests 16 levels.
constexpr size_t kMaxNestingDepth = 100;

enum class Problem { None, Syntax, NumberOutOfRange, TooDeep, Other };

struct ParseOutcome {
    Problem problem = Problem::None;
    std::string message;  // "line L, column C: ..." where the place is known
    bool ok() const { return problem == Problem::None; }
};

// The deepest nesting of arrays and objects in text (strings are skipped); stops
// counting once past limit. Sets line and column of the first place past the limit.
size_t NestingDepth(std::string_view text, size_t limit, size_t* line = nullptr, size_t* column = nullptr);

ParseOutcome Parse(std::string_view text, nlohmann::json& out);
ParseOutcome Parse(std::string_view text, nlohmann::ordered_json& out);

}  // namespace engine::JsonText
