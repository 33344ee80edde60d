#pragma once
// A text element in DejaVu Sans (regular or bold) at a size in canvas units, aligned
// inside its rectangle, wrapped at spaces to the rectangle's width unless told to
// overflow, with the rich-text tags of rich_text.h when supportRichText is on.
//
// Editor fields: those of Graphic, and "m_text", "m_fontSize", "m_fontStyle"
// ("Normal" | "Bold" | "Italic" | "BoldAndItalic"), "m_alignment" (TextAnchor names:
// "UpperLeft" ... "LowerRight"), "m_supportRichText", "m_horizontalOverflow"
// ("Wrap" | "Overflow"), "m_lineSpacing".
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_table.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };

template <>
struct EnumNames<FontStyle> {
    static constexpr bool defined = true;
    static constexpr std::pair<FontStyle, const char*> values[] = {
        {FontStyle::Normal, "Normal"},
        {FontStyle::Bold, "Bold"},
        {FontStyle::Italic, "Italic"},
        {FontStyle::BoldAndItalic, "BoldAndItalic"},
    };
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr bool defined = true;
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
};

template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<HorizontalWrapMode, const char*> values[] = {
        {HorizontalWrapMode::Wrap, "Wrap"},
        {HorizontalWrapMode::Overflow, "Overflow"},
    };
};

// One laid-out piece of a text: a run of one style on one line, in canvas units
// from the text rectangle's top-left corner (y down).
struct TextLayoutRun {
    std::string text;
    RichTextStyle style;
    float fontSize = 0.0f;
    Vector2 position;  // top-left
    float width = 0.0f;
};

class Text : public Graphic {
public:
    static void DescribeFields(FieldTable<Text>& t) {
        t.Inherit<Graphic>()
            .Field("m_text", &Text::m_text)
            .Field("m_fontSize", &Text::m_fontSize)
            .Field("m_fontStyle", &Text::m_fontStyle)
            .Field("m_alignment", &Text::m_alignment)
            .Field("m_supportRichText", &Text::m_supportRichText)
            .Field("m_horizontalOverflow", &Text::m_horizontalOverflow)
            .Field("m_lineSpacing", &Text::m_lineSpacing);
    }

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style) { m_fontStyle = style; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool supportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool rich) { m_supportRichText = rich; }
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) { m_horizontalOverflow = mode; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }

    // The runs of the text laid out in a box of the given size (canvas units).
    std::vector<TextLayoutRun> LayoutRuns(Vector2 boxSize) const;
    // Width and height the text needs on one line per paragraph (no wrapping).
    Vector2 PreferredSize() const;

    void Draw(UiDrawList& list, const UiRect& rect, Vector2 pixelScale, Color tint) const override;

private:
    std::vector<RichTextRun> Runs() const;
    std::vector<TextLayoutRun> LayoutRuns(Vector2 boxSize, bool wrap, TextAnchor alignment) const;

    std::string m_text;
    float m_fontSize = 32.0f;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_supportRichText = true;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    float m_lineSpacing = 1.0f;
};

}  // namespace engine
