#pragma once
// Rich-text markup of UI texts: the one-letter style tags <b> bold, <i> italic,
// <u> underline and <s> strike-through, plus <color=#RRGGBB[AA]> and <size=N>, each
// closed by its own </x> tag and nestable. A tag that is not one of these, is not
// well formed, or closes something that is not open stays in the text as written.
// An opening tag never closed styles the rest of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"

namespace engine {

struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<Color> color;  // replaces the text's colour (alpha multiplies)
    std::optional<float> size;   // replaces the font size, canvas units

    bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
    std::string text;
    RichTextStyle style;
};

// Splits marked-up text into runs of one style, in order; adjacent runs differ in style.
// base is the style of untagged text.
std::vector<RichTextRun> ParseRichText(std::string_view markup, const RichTextStyle& base = {});
// The text without its recognised tags.
std::string StripRichText(std::string_view markup);

}  // namespace engine
