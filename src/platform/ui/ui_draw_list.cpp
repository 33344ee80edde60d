/*
 * Records shapes and text as a list of commands in call order. Each Add method goes through Push,
 * which stamps the colour and the clip in force at that moment, then fills in the fields its kind
 * needs. The characters of all texts share one buffer that the commands index.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

namespace engine {

UiRect UiRect::Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that are apart or only touch give a zero size, never a negative one.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Callers fill the returned command before pushing another.
UiDrawCommand& UiDrawList::Push(UiDrawKind kind, Color c) {
    UiDrawCommand& cmd = m_commands.emplace_back();
    cmd.kind = kind;
    cmd.color = c;
    cmd.clip = m_clip;
    return cmd;
}

void UiDrawList::AddRect(UiRect r, Color c) { Push(UiDrawKind::Rect, c).rect = r; }

void UiDrawList::AddRoundedRect(UiRect r, float radius, Color c) {
    UiDrawCommand& cmd = Push(UiDrawKind::RoundedRect, c);
    cmd.rect = r;
    // A radius beyond half the short side would make the corners overlap.
    cmd.radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
}

void UiDrawList::AddCircle(Vector2 centre, float radius, Color c) {
    UiDrawCommand& cmd = Push(UiDrawKind::Circle, c);
    cmd.p0 = centre;
    cmd.radius = radius;
    cmd.rect = {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
}

void UiDrawList::AddRing(Vector2 centre, float radius, float thickness, Color c) {
    UiDrawCommand& cmd = Push(UiDrawKind::Ring, c);
    cmd.p0 = centre;
    cmd.radius = radius;
    cmd.thickness = thickness;
    cmd.rect = {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
}

void UiDrawList::AddLine(Vector2 a, Vector2 b, float thickness, Color c) {
    UiDrawCommand& cmd = Push(UiDrawKind::Line, c);
    cmd.p0 = a;
    cmd.p1 = b;
    cmd.thickness = thickness;
}

void UiDrawList::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    UiDrawCommand& cmd = Push(UiDrawKind::Triangle, color);
    cmd.p0 = a;
    cmd.p1 = b;
    cmd.p2 = c;
}

void UiDrawList::AddText(Vector2 topLeft, std::string_view text, float fontSize, bool bold, bool italic, Color c) {
    if (text.empty()) return;
    UiDrawCommand& cmd = Push(UiDrawKind::Text, c);
    cmd.p0 = topLeft;
    cmd.fontSize = fontSize;
    cmd.bold = bold;
    cmd.italic = italic;
    // The offset is taken before appending, and is an index because the buffer may move as it
    // grows. After "Hi", the text "There" gets offset 2 and length 5, counted in bytes.
    cmd.textOffset = static_cast<uint32_t>(m_text.size());
    cmd.textLength = static_cast<uint32_t>(text.size());
    m_text.append(text);
}

}  // namespace engine
