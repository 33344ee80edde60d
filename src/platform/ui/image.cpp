/*
 * Draws flat shapes and code-made icons into a UiDrawList. Image::Draw picks the shape for its
 * laid-out rectangle and passes icons to DrawUiIcon, which builds each from a few primitives, some
 * through the small helpers above it. Icon measurements are fractions of the side s around the
 * centre c, so an icon scales as a whole. Within an icon the order of calls matters, because later
 * shapes cover earlier ones.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw_list.h"

namespace engine {
namespace {

// Alpha is left alone, so the darker parts of an icon fade together with the rest.
Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// A bar of the given half-width along a direction from its centre. A thick line is
// one quad to the renderer: no inner edge where anti-aliasing could show a seam.
void Bar(UiDrawList& list, Vector2 centre, Vector2 dir, float halfLength, float halfWidth, Color color) {
    list.AddLine(centre - dir * halfLength, centre + dir * halfLength, 2.0f * halfWidth, color);
}

// Expects dir to be of unit length; n is dir turned by a quarter, which spreads the head sideways.
// With s = 100 the tip lies 45 ahead of the centre and the head's base 2 ahead, while the shaft
// runs from 43 behind to 13 ahead, an overlap of 11.
void Arrow(UiDrawList& list, Vector2 c, float s, Vector2 dir, Color color) {
    Vector2 n{-dir.y, dir.x};
    Vector2 tip = c + dir * (0.45f * s);
    Vector2 base = c + dir * (0.02f * s);
    // The shaft reaches into the head, so their edges overlap instead of touching.
    Bar(list, c - dir * (0.15f * s), dir, 0.28f * s, 0.14f * s, color);
    list.AddTriangle(tip, base + n * (0.4f * s), base - n * (0.4f * s), color);
}

// The drawing is shifted left by 0.18 s and ends just left of the centre, which leaves the right
// half free for the sound waves or the cross that the caller adds.
void Speaker(UiDrawList& list, Vector2 c, float s, Color color) {
    Vector2 o = c - Vector2{0.18f * s, 0.0f};
    list.AddRect({o.x - 0.22f * s, o.y - 0.13f * s, 0.2f * s, 0.26f * s}, color);
    list.AddTriangle({o.x - 0.14f * s, o.y}, {o.x + 0.16f * s, o.y - 0.34f * s}, {o.x + 0.16f * s, o.y + 0.34f * s},
                     color);
}

// The body reaches 0.17 s to each side. The marks beside it stand at 0.3 s and 0.42 s, the outer
// pair shorter, so they read as shaking.
void Phone(UiDrawList& list, Vector2 c, float s, Color color) {
    list.AddRoundedRect({c.x - 0.17f * s, c.y - 0.32f * s, 0.34f * s, 0.64f * s}, 0.07f * s, color);
    for (float side : {-1.0f, 1.0f}) {
        float x = c.x + side * 0.3f * s;
        list.AddLine({x, c.y - 0.18f * s}, {x, c.y + 0.18f * s}, 0.06f * s, color);
        float x2 = c.x + side * 0.42f * s;
        list.AddLine({x2, c.y - 0.1f * s}, {x2, c.y + 0.1f * s}, 0.06f * s, color);
    }
}

// With y down this runs from the top left to the bottom right. It must be drawn after the icon it
// crosses out.
void SlashOut(UiDrawList& list, Vector2 c, float s, Color color) {
    list.AddLine({c.x - 0.42f * s, c.y - 0.42f * s}, {c.x + 0.42f * s, c.y + 0.42f * s}, 0.09f * s, color);
}

}  // namespace

void DrawUiIcon(UiDrawList& list, ImageIcon icon, Vector2 c, float s, Color color) {
    constexpr float kPi = 3.14159265f;
    switch (icon) {
        case ImageIcon::None: break;
        case ImageIcon::Circle: list.AddCircle(c, 0.5f * s, color); break;
        case ImageIcon::Coin:
            // The darker disc goes first: the face drawn over it is 0.08 s smaller in radius, and
            // what stays visible is the rim.
            list.AddCircle(c, 0.5f * s, Shade(color, 0.8f));
            list.AddCircle(c, 0.42f * s, color);
            list.AddRing(c, 0.32f * s, 0.05f * s, Shade(color, 0.8f));
            list.AddText({c.x - 0.15f * s, c.y - 0.3f * s}, "$", 0.6f * s, true, false, Shade(color, 0.7f));
            break;
        case ImageIcon::Gear: {
            const int teeth = 8;
            for (int i = 0; i < teeth; ++i) {
                // Eight teeth stand 45 degrees apart. Each reaches from 0.27 s to 0.49 s from the
                // centre, so the disc of radius 0.36 s drawn afterwards covers their inner ends
                // and leaves 0.13 s sticking out.
                float a = 2.0f * kPi * static_cast<float>(i) / teeth;
                Vector2 dir{std::cos(a), std::sin(a)};
                Bar(list, c + dir * (0.38f * s), dir, 0.11f * s, 0.08f * s, color);
            }
            list.AddCircle(c, 0.36f * s, color);
            // No holes in flat drawing: the hub is a darker disc.
            list.AddCircle(c, 0.14f * s, Shade(color, 0.55f));
            break;
        }
        case ImageIcon::Speaker:
            Speaker(list, c, s, color);
            list.AddLine({c.x + 0.12f * s, c.y - 0.14f * s}, {c.x + 0.12f * s, c.y + 0.14f * s}, 0.06f * s, color);
            list.AddLine({c.x + 0.26f * s, c.y - 0.26f * s}, {c.x + 0.26f * s, c.y + 0.26f * s}, 0.06f * s, color);
            break;
        case ImageIcon::SpeakerOff:
            Speaker(list, c, s, color);
            // The two strokes cross at 0.22 s right of the centre, in the space where the Speaker
            // icon has its waves.
            list.AddLine({c.x + 0.08f * s, c.y - 0.14f * s}, {c.x + 0.36f * s, c.y + 0.14f * s}, 0.07f * s, color);
            list.AddLine({c.x + 0.08f * s, c.y + 0.14f * s}, {c.x + 0.36f * s, c.y - 0.14f * s}, 0.07f * s, color);
            break;
        case ImageIcon::Vibration: Phone(list, c, s, color); break;
        case ImageIcon::VibrationOff:
            Phone(list, c, s, color);
            SlashOut(list, c, s, color);
            break;
        case ImageIcon::Play:
            list.AddTriangle({c.x - 0.3f * s, c.y - 0.4f * s}, {c.x + 0.42f * s, c.y}, {c.x - 0.3f * s, c.y + 0.4f * s},
                             color);
            break;
        case ImageIcon::Pause:
            // The bars are 0.2 s wide with a gap of the same width between them, centred on c.
            list.AddRect({c.x - 0.3f * s, c.y - 0.38f * s, 0.2f * s, 0.76f * s}, color);
            list.AddRect({c.x + 0.1f * s, c.y - 0.38f * s, 0.2f * s, 0.76f * s}, color);
            break;
        // Screen space has y down: "up" points to smaller y.
        case ImageIcon::ArrowUp: Arrow(list, c, s, {0.0f, -1.0f}, color); break;
        case ImageIcon::ArrowDown: Arrow(list, c, s, {0.0f, 1.0f}, color); break;
        case ImageIcon::ArrowLeft: Arrow(list, c, s, {-1.0f, 0.0f}, color); break;
        case ImageIcon::ArrowRight: Arrow(list, c, s, {1.0f, 0.0f}, color); break;
        case ImageIcon::Check:
            // Both strokes use the same corner point, so the tick has no gap at its bend; move the
            // two together.
            list.AddLine({c.x - 0.36f * s, c.y}, {c.x - 0.1f * s, c.y + 0.28f * s}, 0.13f * s, color);
            list.AddLine({c.x - 0.1f * s, c.y + 0.28f * s}, {c.x + 0.4f * s, c.y - 0.3f * s}, 0.13f * s, color);
            break;
        case ImageIcon::Cross:
            list.AddLine({c.x - 0.34f * s, c.y - 0.34f * s}, {c.x + 0.34f * s, c.y + 0.34f * s}, 0.13f * s, color);
            list.AddLine({c.x - 0.34f * s, c.y + 0.34f * s}, {c.x + 0.34f * s, c.y - 0.34f * s}, 0.13f * s, color);
            break;
        case ImageIcon::Plus:
            list.AddRect({c.x - 0.4f * s, c.y - 0.08f * s, 0.8f * s, 0.16f * s}, color);
            list.AddRect({c.x - 0.08f * s, c.y - 0.4f * s, 0.16f * s, 0.8f * s}, color);
            break;
        case ImageIcon::Star: {
            // Five spikes around a disc through their inner corners: the disc covers
            // the spikes' bases, so no two shapes share an edge.
            const float outer = 0.5f * s, inner = 0.2f * s;
            list.AddCircle(c, inner, color);
            for (int i = 0; i < 5; ++i) {
                // Starting at minus 90 degrees puts the first spike at the top, because y points
                // down. Spikes follow every 72 degrees, with inner corners 36 degrees to either
                // side, so neighbours meet at a shared corner.
                float a = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
                float left = a - kPi / 5.0f, right = a + kPi / 5.0f;
                list.AddTriangle(c + Vector2{std::cos(a), std::sin(a)} * outer,
                                 c + Vector2{std::cos(left), std::sin(left)} * inner,
                                 c + Vector2{std::cos(right), std::sin(right)} * inner, color);
            }
            break;
        }
        case ImageIcon::Lock:
            // The ring comes first so that the body hides its lower part and only an arch shows
            // above it.
            list.AddRing({c.x, c.y - 0.12f * s}, 0.2f * s, 0.08f * s, color);
            list.AddRoundedRect({c.x - 0.32f * s, c.y - 0.08f * s, 0.64f * s, 0.5f * s}, 0.06f * s, color);
            break;
    }
}

// Nothing is emitted for a fully transparent tint or an empty or negative rectangle. The fill
// amount affects Rect and RoundedRect only; Circle and Icon are drawn whole.
void Image::Draw(UiDrawList& list, const UiRect& rect, Vector2 pixelScale, Color tint) const {
    if (tint.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    UiRect shown = rect;
    // The field table binds m_fillAmount directly instead of going through SetFillAmount, so the
    // range is enforced again here.
    const float fill = Mathf::Clamp01(m_fillAmount);
    switch (m_shape) {
        case ImageShape::Rect:
            shown.width *= fill;
            if (shown.width > 0.0f) list.AddRect(shown, tint);
            break;
        case ImageShape::RoundedRect: {
            // A scale may be negative on a mirrored element, hence the absolute values. The
            // smaller axis sets the radius: 16 units at scale (2, -1.5) give 24 pixels.
            float radius = m_cornerRadius * std::min(std::fabs(pixelScale.x), std::fabs(pixelScale.y));
            if (fill < 1.0f) {
                // A partly filled panel clips its full shape, so the filled end keeps the panel's outline.
                UiRect previous = list.clip();
                // Intersecting with the clip already in force keeps the panel from showing outside
                // it. A panel at x = 10, 200 wide and filled to 0.25, is cut at x = 60.
                list.SetClip(UiRect::Intersect(previous, {rect.x, rect.y, rect.width * fill, rect.height}));
                if (fill > 0.0f) list.AddRoundedRect(rect, radius, tint);
                // Without this restore, whatever is drawn next would be cut to the filled part of
                // this panel.
                list.SetClip(previous);
            } else {
                list.AddRoundedRect(rect, radius, tint);
            }
            break;
        }
        case ImageShape::Circle:
            // Half the shorter side keeps the disc round and inside the rectangle: 100 by 60 gives
            // a radius of 30.
            list.AddCircle({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f},
                           0.5f * std::min(rect.width, rect.height), tint);
            break;
        case ImageShape::Icon:
            DrawUiIcon(list, m_icon, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f},
                       std::min(rect.width, rect.height), tint);
            break;
    }
}

}  // namespace engine
