#pragma once
// What the UI asks to be drawn this frame, as a flat list of 2D commands in screen
// pixels (origin top-left, x right, y down), back to front.
//
// Who does what:
//  - The UI (UiSystem, ui_system.h) lays out the canvases and fills this list when
//    UiSystem::BuildDrawList is called; nothing is built in runs without a renderer.
//  - The renderer calls UiSystem::BuildDrawList once per frame after the 3D pass and
//    draws the commands in order, each clipped to its clip rectangle, with ImGui's
//    draw lists and its GL3 backend.
//  - There is ONE Dear ImGui context in the process. UiFont::EnsureContext() creates
//    it (and loads the DejaVu fonts into its atlas) the first time anyone needs it;
//    the renderer calls UiFont::EnsureContext() before ImGui_ImplOpenGL3_Init and
//    never creates a context of its own. If a context already exists when
//    EnsureContext runs, the fonts are added to that context's atlas instead.
//  - Text runs name their font by the bold flag; UiFont::ImGuiFont(bold) gives the
//    ImFont to draw them with (ImDrawList::AddText(font, fontSize, pos, colour, text)).
//    Italic runs are drawn upright with a shear if the renderer can, upright otherwise;
//    underline and strike-through are already separate Line commands.
// Measuring text works headless: it needs the CPU-side font atlas only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector.h"

struct ImFont;

namespace engine {

// An axis-aligned rectangle in screen pixels.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static UiRect Intersect(const UiRect& a, const UiRect& b);
    constexpr bool operator==(const UiRect&) const = default;
};

enum class UiDrawKind : uint8_t {
    Rect,         // filled rectangle: rect
    RoundedRect,  // filled rectangle with rounded corners: rect, radius
    Circle,       // filled disc: p0 = centre, radius
    Ring,         // circle outline: p0 = centre, radius, thickness
    Line,         // p0 to p1, thickness
    Triangle,     // filled: p0, p1, p2 (any winding)
    Text,         // one run of one style: p0 = top-left of the run, fontSize, bold, italic, text
};

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Rect;
    Color color;  // straight (not premultiplied) alpha, already multiplied by canvas groups
    UiRect rect;
    Vector2 p0, p1, p2;
    float radius = 0.0f;
    float thickness = 1.0f;
    float fontSize = 0.0f;  // pixels, the height of a line
    bool bold = false;
    bool italic = false;
    uint32_t textOffset = 0;  // into UiDrawList::text()
    uint32_t textLength = 0;
    UiRect clip;  // the command is drawn only inside this rectangle
};

class UiDrawList {
public:
    void Clear() {
        m_commands.clear();
        m_text.clear();
    }
    void SetClip(UiRect clip) { m_clip = clip; }
    UiRect clip() const { return m_clip; }

    void AddRect(UiRect r, Color c);
    void AddRoundedRect(UiRect r, float radius, Color c);
    void AddCircle(Vector2 centre, float radius, Color c);
    void AddRing(Vector2 centre, float radius, float thickness, Color c);
    void AddLine(Vector2 a, Vector2 b, float thickness, Color c);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void AddText(Vector2 topLeft, std::string_view text, float fontSize, bool bold, bool italic, Color c);

    const std::vector<UiDrawCommand>& commands() const { return m_commands; }
    const std::string& text() const { return m_text; }
    std::string_view TextOf(const UiDrawCommand& c) const {
        return std::string_view(m_text).substr(c.textOffset, c.textLength);
    }

private:
    UiDrawCommand& Push(UiDrawKind kind, Color c);

    std::vector<UiDrawCommand> m_commands;
    std::string m_text;  // all text runs of the frame, back to back
    UiRect m_clip{0.0f, 0.0f, 1e9f, 1e9f};
};

// The UI's fonts: DejaVu Sans and DejaVu Sans Bold (Debian's fonts-dejavu-core),
// baked once into the shared ImGui font atlas.
class UiFont {
public:
    // Creates the process's ImGui context if there is none and loads both fonts
    // into its atlas (building the atlas on the CPU). Safe to call repeatedly.
    static void EnsureContext();
    // Width and height in pixels of one line of text at the given pixel size.
    // Plain text: rich-text tags must already be stripped.
    static Vector2 Measure(std::string_view text, float fontSize, bool bold);
    // The font to draw runs with; null when the font files could not be loaded
    // (then ImGui's built-in font is used for measuring and drawing alike).
    static ImFont* ImGuiFont(bool bold);
    // The pixel size the fonts are baked at; larger sizes are drawn scaled.
    static constexpr float kBakedSize = 48.0f;
};

}  // namespace engine
