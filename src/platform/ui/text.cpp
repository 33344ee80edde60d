/*
 * Lays text out in canvas units and draws it in pixels. Runs gives the styled text, LayoutRuns
 * breaks it into words, fills lines, aligns them and joins neighbouring pieces of equal style
 * again, and Draw scales the result and sends it to the draw list. Layout is recomputed on every
 * call, with nothing cached, so setters need no invalidation.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/ui/ui_draw_list.h"

namespace engine {
namespace {

// A word or a single space. It points into the runs being laid out, so those must outlive it and
// stay unmoved.
struct Piece {
    std::string_view text;
    const RichTextStyle* style;
    float size;
    float width;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
    float maxSize = 0.0f;
};

float Measure(std::string_view text, float size, const RichTextStyle& style) {
    return UiFont::Measure(text, size, style.bold).x;
}

// Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, so column 2
// and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

std::vector<RichTextRun> Text::Runs() const {
    RichTextStyle base;
    base.bold = m_fontStyle == FontStyle::Bold || m_fontStyle == FontStyle::BoldAndItalic;
    base.italic = m_fontStyle == FontStyle::Italic || m_fontStyle == FontStyle::BoldAndItalic;
    if (m_supportRichText) return ParseRichText(m_text, base);
    if (m_text.empty()) return {};
    return {RichTextRun{m_text, base}};
}

std::vector<TextLayoutRun> Text::LayoutRuns(Vector2 boxSize) const {
    return LayoutRuns(boxSize, m_horizontalOverflow == HorizontalWrapMode::Wrap, m_alignment);
}

std::vector<TextLayoutRun> Text::LayoutRuns(Vector2 boxSize, bool wrap, TextAnchor alignment) const {
    const std::vector<RichTextRun> runs = Runs();

    std::vector<Line> lines(1);
    // Spaces wait here until a word follows on the same line. Those before a line break or at the
    // end of the text are dropped, so they do not shift centred or right-aligned lines.
    std::vector<Piece> pendingSpaces;
    float pendingWidth = 0.0f;
    auto newLine = [&] {
        lines.emplace_back();
        pendingSpaces.clear();
        pendingWidth = 0.0f;
    };
    // Fetches the last line afresh, since newLine may have reallocated the vector and left earlier
    // references dangling.
    auto place = [&](const Piece& p) {
        Line& line = lines.back();
        line.pieces.push_back(p);
        line.width += p.width;
        line.maxSize = std::max(line.maxSize, p.size);
    };

    for (const RichTextRun& run : runs) {
        const float size = run.style.size.value_or(m_fontSize);
        std::string_view rest = run.text;
        while (!rest.empty()) {
            size_t cut = rest.find_first_of(" \n");
            if (cut == 0) {
                if (rest[0] == '\n') {
                    // Gives a blank line the height of the style its line break is in.
                    lines.back().maxSize = std::max(lines.back().maxSize, size);
                    newLine();
                } else {
                    Piece space{rest.substr(0, 1), &run.style, size, Measure(" ", size, run.style)};
                    pendingSpaces.push_back(space);
                    pendingWidth += space.width;
                }
                rest.remove_prefix(1);
                continue;
            }
            // Words also end where a run ends, so in "foo<b>bar</b>" the line can wrap between the
            // two halves although no space is there.
            std::string_view word = rest.substr(0, cut);
            rest.remove_prefix(word.size());
            Piece piece{word, &run.style, size, Measure(word, size, run.style)};
            Line& line = lines.back();
            // A word that does not fit goes to the next line, unless it is the
            // line's first: a word longer than the box overflows rather than vanishes.
            if (wrap && !line.pieces.empty() && line.width + pendingWidth + piece.width > boxSize.x + 1e-3f) {
                newLine();
            }
            for (const Piece& s : pendingSpaces) place(s);
            pendingSpaces.clear();
            pendingWidth = 0.0f;
            place(piece);
        }
    }
    for (Line& line : lines) {
        // Covers lines that got neither a piece nor a line break, such as the one after a final
        // newline.
        if (line.maxSize == 0.0f) line.maxSize = m_fontSize;
    }

    float totalHeight = 0.0f;
    for (const Line& line : lines) totalHeight += line.maxSize * m_lineSpacing;
    float y = 0.0f;
    // For a box 100 high and 40 of text, y starts at 30 in the middle or 60 at the bottom. Text
    // taller than the box gives a negative y and overflows at the top.
    switch (Row(alignment)) {
        case 1: y = (boxSize.y - totalHeight) * 0.5f; break;
        case 2: y = boxSize.y - totalHeight; break;
        default: break;
    }

    std::vector<TextLayoutRun> out;
    for (const Line& line : lines) {
        float x = 0.0f;
        switch (Column(alignment)) {
            case 1: x = (boxSize.x - line.width) * 0.5f; break;
            case 2: x = boxSize.x - line.width; break;
            default: break;
        }
        const float lineHeight = line.maxSize * m_lineSpacing;
        for (const Piece& p : line.pieces) {
            // Smaller runs sit on the line's bottom, roughly sharing its baseline.
            Vector2 pos{x, y + (line.maxSize - p.size) * m_lineSpacing};
            if (!out.empty() && out.back().style == *p.style && out.back().fontSize == p.size &&
                out.back().position.y == pos.y) {
                out.back().text.append(p.text);
                out.back().width += p.width;
            } else {
                out.push_back({std::string(p.text), *p.style, p.size, pos, p.width});
            }
            x += p.width;
        }
        y += lineHeight;
    }
    return out;
}

Vector2 Text::PreferredSize() const {
    // With a zero box and upper-left alignment the lines start at x 0 and the first at y 0, so the
    // furthest right and bottom edges are the size. Trailing spaces and blank lines produce no run
    // and add nothing.
    std::vector<TextLayoutRun> runs = LayoutRuns({0.0f, 0.0f}, false, TextAnchor::UpperLeft);
    Vector2 size;
    for (const TextLayoutRun& r : runs) {
        size.x = std::max(size.x, r.position.x + r.width);
        size.y = std::max(size.y, r.position.y + r.fontSize * m_lineSpacing);
    }
    return size;
}

void Text::Draw(UiDrawList& list, const UiRect& rect, Vector2 pixelScale, Color tint) const {
    if (m_text.empty() || tint.a <= 0.0f) return;
    // The rectangle is in pixels while layout works in canvas units; a zero scale gives a zero box
    // instead of a division by zero.
    Vector2 box{pixelScale.x != 0.0f ? rect.width / pixelScale.x : 0.0f,
                pixelScale.y != 0.0f ? rect.height / pixelScale.y : 0.0f};
    for (const TextLayoutRun& run : LayoutRuns(box)) {
        Color c = tint;
        if (run.style.color) {
            Color own = *run.style.color;
            // A tag's colour replaces the tint's, but alpha multiplies, so fading the element
            // fades coloured words too: 0.5 in the tag and 0.5 in the tint give 0.25.
            c = {own.r, own.g, own.b, own.a * tint.a};
        }
        const float px = run.fontSize * pixelScale.y;
        Vector2 topLeft{rect.x + run.position.x * pixelScale.x, rect.y + run.position.y * pixelScale.y};
        list.AddText(topLeft, run.text, px, run.style.bold, run.style.italic, c);
        const float width = run.width * pixelScale.x;
        // Lines grow with the text, 3 pixels at a size of 50, but never get thinner than one
        // pixel.
        const float thickness = std::max(1.0f, px * 0.06f);
        if (run.style.underline) {
            float ly = topLeft.y + px * 0.92f;
            list.AddLine({topLeft.x, ly}, {topLeft.x + width, ly}, thickness, c);
        }
        if (run.style.strikethrough) {
            float ly = topLeft.y + px * 0.55f;
            list.AddLine({topLeft.x, ly}, {topLeft.x + width, ly}, thickness, c);
        }
    }
}

}  // namespace engine
