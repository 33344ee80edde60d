#pragma once
// Numbers written with designer-chosen patterns, in the game's number conventions
// ("," groups thousands, "." separates decimals).
//
// Patterns: "0" a digit always written, "#" a digit written when significant,
// "," anywhere among the integer placeholders groups by thousands, "." starts the
// decimals; text before the first and after the last placeholder is kept as it is
// ("#,##0" writes 1250 as 1,250; "0.0#" writes 2.5 as 2.5 and 2.125 as 2.13).
// The standard patterns "N<d>" (grouped, d decimals) and "F<d>" (d decimals) work
// too. Rounding is to the nearest, halves away from zero.
#include <cstdint>
#include <string>
#include <string_view>

namespace ZBGameplay::NumberFormat {

std::string Format(double value, std::string_view pattern);
// Exact for every 64-bit amount (a double would round amounts past 2^53).
std::string Format(int64_t value, std::string_view pattern);

// The template with every "{0}" replaced by text ("${0}" and "1,250" give "$1,250").
std::string Substitute(std::string_view templateText, std::string_view text);

}  // namespace ZBGameplay::NumberFormat
