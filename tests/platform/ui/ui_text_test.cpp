// Text measuring with the real font, layout of texts, and what images and texts draw.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "ui_fixture.h"

using engine::Vector2;

namespace {

// Measured height is the font size times the number of lines, so "a\nb" at 20 gives 40 whatever
// the letters are. Widths depend on the font, so they are compared with each other rather than
// with fixed numbers. This keeps the test valid for another proportional font, as long as "M" at
// 20 is wider than 5.
TEST(UiFontTest, MeasuresWithTheRealFontHeadless) {
    Vector2 one = engine::UiFont::Measure("M", 20.0f, false);
    Vector2 two = engine::UiFont::Measure("MM", 20.0f, false);
    EXPECT_GT(one.x, 5.0f);
    EXPECT_NEAR(two.x, 2.0f * one.x, 0.01f);
    EXPECT_NEAR(one.y, 20.0f, 1e-3f);
    // Sizes scale linearly; bold is wider; new lines add lines.
    EXPECT_NEAR(engine::UiFont::Measure("Hello", 40.0f, false).x,
                2.0f * engine::UiFont::Measure("Hello", 20.0f, false).x, 0.05f);
    EXPECT_GT(engine::UiFont::Measure("Hello", 20.0f, true).x, engine::UiFont::Measure("Hello", 20.0f, false).x);
    EXPECT_NEAR(engine::UiFont::Measure("a\nb", 20.0f, false).y, 40.0f, 1e-3f);
    EXPECT_EQ(engine::UiFont::Measure("", 20.0f, false).x, 0.0f);
    // "i" is narrower than "W" in a proportional font: this is not the fixed-width fallback.
    EXPECT_LT(engine::UiFont::Measure("i", 20.0f, false).x, 0.6f * engine::UiFont::Measure("W", 20.0f, false).x);
    EXPECT_NE(engine::UiFont::ImGuiFont(false), nullptr);
    EXPECT_NE(engine::UiFont::ImGuiFont(false), engine::UiFont::ImGuiFont(true));
}

// The layout tests need no canvas, because LayoutRuns is handed the box size directly. The drawing
// tests build a canvas and go through BuildDrawList instead.
class UiTextTest : public ui_testing::UiFixture {
protected:
    // The font size of 20 has to match the size passed to Measure in the layout tests, since their
    // expected positions come from those measurements. It is also the line height that the
    // expected y values are built on.
    engine::Text* MakeText(const std::string& s) {
        auto* text = Make("Text")->AddComponent<engine::Text>();
        text->SetText(s);
        text->SetFontSize(20.0f);
        return text;
    }
};

TEST_F(UiTextTest, WrapsAtSpacesToTheBoxWidth) {
    engine::Text* text = MakeText("one two three");
    // The box width comes from the font itself, so the break point does not depend on exact glyph
    // widths. One extra unit keeps rounding from pushing "two" to the next line, and it is far too
    // little for " three" to fit. The space at the break belongs to neither run.
    const float wOneTwo = engine::UiFont::Measure("one two", 20.0f, false).x;
    auto runs = text->LayoutRuns({wOneTwo + 1.0f, 100.0f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "one two");
    EXPECT_EQ(runs[1].text, "three");
    EXPECT_EQ(runs[1].position.x, 0.0f);
    EXPECT_EQ(runs[1].position.y, 20.0f);

    // A word wider than the box overflows on its own line instead of vanishing.
    runs = text->LayoutRuns({5.0f, 100.0f});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].text, "three");
    // Overflow keeps one line; new lines always break.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    // With Overflow the box width no longer causes breaks, so even 5 units give one run holding
    // all three words.
    EXPECT_EQ(text->LayoutRuns({5.0f, 100.0f}).size(), 1u);
    text->SetText("a\n\nb");
    runs = text->LayoutRuns({500.0f, 100.0f});
    // The empty middle line yields no run but still takes up its height. "b" is on the third line,
    // so its y is 2 * 20 = 40 although it is the second run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].position.y, 40.0f);
}

TEST_F(UiTextTest, AlignsLinesInsideTheBox) {
    engine::Text* text = MakeText("ab");
    const float w = engine::UiFont::Measure("ab", 20.0f, false).x;
    // Expected values are top left corners of the run, with y growing downwards. In the 200 x 100
    // box a 20 high line has 80 units to spare: 0 for upper, 40 for middle, 80 for lower.
    // Horizontally the spare width is 200 - w, halved for centred anchors.
    struct Case {
        engine::TextAnchor anchor;
        Vector2 expected;
    };
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, {0, 0}},
        {engine::TextAnchor::UpperRight, {200 - w, 0}},
        {engine::TextAnchor::MiddleCenter, {(200 - w) / 2, 40}},
        {engine::TextAnchor::LowerLeft, {0, 80}},
        {engine::TextAnchor::LowerCenter, {(200 - w) / 2, 80}},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        auto runs = text->LayoutRuns({200, 100});
        ASSERT_EQ(runs.size(), 1u);
        // The anchor's number is printed on failure because the loop runs the same checks for each
        // case.
        EXPECT_NEAR(runs[0].position.x, c.expected.x, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(runs[0].position.y, c.expected.y, 1e-3f) << static_cast<int>(c.anchor);
    }
}

TEST_F(UiTextTest, RichTextStylesRunsAndCanBeSwitchedOff) {
    engine::Text* text = MakeText("a<b>bc</b><u>d</u>");
    auto runs = text->LayoutRuns({500, 100});
    // Each change of style starts a new run, and the tags themselves are taken out of the text:
    // "a", "bc" and "d".
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[1].text, "bc");
    // A run starts where the one before it ends. The width of "a" is measured without bold because
    // its style, not that of the following run, decides the advance.
    EXPECT_NEAR(runs[1].position.x, engine::UiFont::Measure("a", 20.0f, false).x, 1e-3f);
    EXPECT_TRUE(runs[2].style.underline);

    text->SetSupportRichText(false);
    runs = text->LayoutRuns({500, 100});
    // With rich text off the tags are plain characters. They cause no change of style, so
    // everything stays in one run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a<b>bc</b><u>d</u>");

    // The font style is the base of untagged text.
    text->SetSupportRichText(true);
    text->SetFontStyle(engine::FontStyle::Bold);
    EXPECT_TRUE(text->LayoutRuns({500, 100})[0].style.bold);
}

TEST_F(UiTextTest, DrawsRunsInPixelsWithUnderlinesAndTagColours) {
    engine::GameObject* canvas = MakeCanvas();
    // The label sits in the canvas's top left corner, which is why the first command is expected
    // at pixel 0, 0 further down.
    engine::GameObject* box = MakeRect(canvas, "Label", {0, 1}, {0, 1}, {0, 0}, {800, 200});
    auto* text = box->AddComponent<engine::Text>();
    text->SetFontSize(40.0f);
    text->SetText("<u>Go</u> <color=#00FF00>now</color>");
    text->SetColor({1, 0, 0, 0.5f});
    const engine::UiDrawList& list = ui().BuildDrawList(*world);
    // Texts and lines are counted over the whole list, so the test doesn't depend on whether an
    // underline comes before or after its text.
    int texts = 0, lines = 0;
    for (const auto& c : list.commands()) {
        if (c.kind == engine::UiDrawKind::Text) {
            ++texts;
            EXPECT_FLOAT_EQ(c.fontSize, 20.0f);  // 40 units at half scale
            if (list.TextOf(c) == "now") {
                EXPECT_EQ(c.color, engine::Color(0, 1, 0, 0.5f));  // tag colour, the text's alpha
            }
        }
        if (c.kind == engine::UiDrawKind::Line) ++lines;
    }
    // The space between the two tags is untagged and becomes a run of its own. It lies outside the
    // underline, so "Go" accounts for the single line command.
    EXPECT_EQ(texts, 3);  // "Go", " ", "now"
    EXPECT_EQ(lines, 1);
    // Indexing an empty command list would be undefined, so the test has to stop here if nothing
    // was drawn.
    ASSERT_FALSE(list.commands().empty());
    EXPECT_FLOAT_EQ(list.commands()[0].p0.x, 0.0f);
    EXPECT_FLOAT_EQ(list.commands()[0].p0.y, 0.0f);
}

TEST_F(UiTextTest, ImagesDrawTheirShapeAndMasksClipTheirChildren) {
    engine::GameObject* canvas = MakeCanvas();
    // Sizes are in canvas units and are halved on drawing: the panel becomes 200 x 100 px, the
    // coin 50 x 50 px and the bar 200 x 20 px before filling.
    engine::Image* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 200});
    panel->SetShape(engine::ImageShape::RoundedRect);
    panel->SetCornerRadius(500.0f);  // more than the panel can hold
    panel->gameObject().AddComponent<engine::RectMask2D>();
    engine::Image* coin = MakeImage(&panel->gameObject(), "Coin", {300, 0}, {100, 100});
    coin->SetIcon(engine::ImageIcon::Coin);
    engine::Image* bar = MakeImage(canvas, "Bar", {0, -400}, {400, 40});
    bar->SetFillAmount(0.25f);

    // A parent is drawn before its children, and siblings follow in the order they were made. That
    // puts the panel first and the bar last, which the checks on commands()[0] and back() rely on.
    const engine::UiDrawList& list = ui().BuildDrawList(*world);
    ASSERT_GE(list.commands().size(), 3u);
    const auto& first = list.commands()[0];
    EXPECT_EQ(first.kind, engine::UiDrawKind::RoundedRect);
    EXPECT_FLOAT_EQ(first.radius, 50.0f);  // half the short side (100 px)
    // The coin's parts are clipped to the panel's rectangle.
    bool sawCoin = false;
    for (const auto& c : list.commands()) {
        // A coin of 50 px has an outer radius of 25, which picks its circle out of the other
        // commands. The radius is a whole number after halving, so the exact comparison works.
        if (c.kind == engine::UiDrawKind::Circle && c.radius == 25.0f) {
            sawCoin = true;
            EXPECT_EQ(c.clip, first.rect);
        }
    }
    // Without this flag the clip check would pass unnoticed if no circle of that size had been
    // drawn.
    EXPECT_TRUE(sawCoin);
    const auto& last = list.commands().back();
    EXPECT_EQ(last.kind, engine::UiDrawKind::Rect);
    EXPECT_FLOAT_EQ(last.rect.width, 50.0f);  // a quarter of 200 px
}

// The clip is state of the list: each command takes the one that is set when it is added.
// Characters are looked up through the list with TextOf, and Clear empties both the commands and
// the text.
TEST(UiDrawListTest, KeepsTextRunsAndClipsPerCommand) {
    engine::UiDrawList list;
    list.SetClip({0, 0, 10, 10});
    list.AddText({1, 2}, "hello", 12.0f, true, false, engine::Color::white());
    list.AddText({1, 2}, "", 12.0f, true, false, engine::Color::white());  // empty runs are dropped
    list.SetClip({5, 5, 1, 1});
    list.AddText({3, 4}, "world", 12.0f, false, true, engine::Color::black());
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.TextOf(list.commands()[0]), "hello");
    EXPECT_EQ(list.TextOf(list.commands()[1]), "world");
    EXPECT_TRUE(list.commands()[0].bold);
    EXPECT_TRUE(list.commands()[1].italic);
    EXPECT_EQ(list.commands()[1].clip, (engine::UiRect{5, 5, 1, 1}));
    list.Clear();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(list.text().empty());

    // The overlap runs from the larger start to the smaller end: from max(0, 5) = 5 to min(10, 15)
    // = 10, which is 5 wide.
    EXPECT_EQ(engine::UiRect::Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (engine::UiRect{5, 5, 5, 5}));
    // Rectangles that don't meet would give 1 - 5 = -4 here; the width stops at 0 instead of going
    // negative.
    EXPECT_EQ(engine::UiRect::Intersect({0, 0, 1, 1}, {5, 5, 1, 1}).width, 0.0f);
}

}  // namespace
