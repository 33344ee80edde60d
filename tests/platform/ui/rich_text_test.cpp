// Parsing of the rich-text tags of UI texts.
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace {

// A compact picture of the runs: "[bius]text|..." with the letters of the set flags.
std::string Describe(const std::vector<engine::RichTextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        out += "[";
        if (r.style.bold) out += "b";
        if (r.style.italic) out += "i";
        if (r.style.underline) out += "u";
        if (r.style.strikethrough) out += "s";
        if (r.style.color) out += "c";
        if (r.style.size) out += "z" + std::to_string(static_cast<int>(*r.style.size));
        out += "]" + r.text + "|";
    }
    return out;
}

struct Case {
    const char* markup;
    const char* runs;
};

TEST(RichTextTest, SplitsMarkupIntoRunsOfOneStyle) {
    const Case cases[] = {
        {"plain", "[]plain|"},
        {"", ""},
        {"a<b>bc</b>d", "[]a|[b]bc|[]d|"},
        {"<i>x</i><u>y</u><s>z</s>", "[i]x|[u]y|[s]z|"},
        {"<b>a<i>b</i>c</b>", "[b]a|[bi]b|[b]c|"},
        {"<b></b>", ""},                 // empty spans leave nothing
        {"<b>a</b><b>b</b>", "[b]ab|"},  // same style merges
        {"<b>open to the end", "[b]open to the end|"},
        {"a</b>b", "[]a</b>b|"},      // closing what is not open stays text
        {"<x>a</x>", "[]<x>a</x>|"},  // unknown tags stay text
        {"1 < 2 > 0", "[]1 < 2 > 0|"},
        {"<b", "[]<b|"},
        {"<color=#FF0000>red</color>", "[c]red|"},
        {"<color=\"#00FF0080\">g</color>", "[c]g|"},
        {"<color=red>x</color>",
         "[]<color=red>x</color>|"},  // a colour we cannot read stays text, and so does its close
        {"<size=40>big</size>n", "[z40]big|[]n|"},
        {"<size=-3>x</size>", "[]<size=-3>x</size>|"},
        {"<b>a<i>b</b>c</i>", "[b]a|[bi]b|[]c</i>|"},  // a close ends the tags opened inside it
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(engine::ParseRichText(c.markup)), c.runs) << c.markup;
}

TEST(RichTextTest, ColourTagsCarryTheirValueAndTheBaseStyleAppliesToUntaggedText) {
    auto runs = engine::ParseRichText("<color=#FF000080>r</color>");
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0].style.color.has_value());
    EXPECT_EQ(*runs[0].style.color, engine::Color(1, 0, 0, 128.0f / 255.0f));

    engine::RichTextStyle bold;
    bold.bold = true;
    EXPECT_EQ(Describe(engine::ParseRichText("a<i>b</i>", bold)), "[b]a|[bi]b|");
}

TEST(RichTextTest, StrippingKeepsOnlyTheVisibleText) {
    EXPECT_EQ(engine::StripRichText("Hi <b>there</b>, <color=#112233>you</color>!"), "Hi there, you!");
    // A typewriter's partial text holds whole tagged spans only.
    EXPECT_EQ(engine::StripRichText("a<b>bc</b>"), "abc");
}

}  // namespace
