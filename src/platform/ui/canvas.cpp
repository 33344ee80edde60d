/*
 * Derives a pixels-per-unit factor from the screen size and uses it to convert points between
 * screen pixels and centre-based canvas units. Nothing is cached: each conversion reads Screen
 * again, so a result kept across a resize goes stale.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace engine {

void Canvas::Awake() { UiSystem::Of(world()); }

float Canvas::scaleFactor() const {
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>()) return scaler->ScaleFactorFor(screen);
    return 1.0f;
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

// Scaling comes before the shift to the centre, and CanvasToScreenPoint undoes both in reverse. At
// factor 0.5 on a 540 by 960 screen, pixel (270, 480) becomes (540, 960) units, then (0, 0).
Vector2 Canvas::ScreenToCanvasPoint(Vector2 screenPoint) const { return screenPoint / scaleFactor() - size() * 0.5f; }

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const { return (canvasPoint + size() * 0.5f) * scaleFactor(); }

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk starts at the object itself and keeps overwriting the result, so the topmost canvas
    // wins over nested ones.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    constexpr float kSmallest = 1e-4f;
    float factor = m_scaleFactor;
    if (m_uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
            screenSize.y <= 0.0f) {
            return 1.0f;
        }
        // Blending the logarithms keeps the blend symmetric: halfway between twice
        // as wide and twice as tall is no scaling at all.
        const float byWidth = screenSize.x / m_referenceResolution.x;
        const float byHeight = screenSize.y / m_referenceResolution.y;
        switch (m_screenMatchMode) {
            case ScreenMatchMode::Expand: factor = std::min(byWidth, byHeight); break;
            case ScreenMatchMode::Shrink: factor = std::max(byWidth, byHeight); break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                float match = Mathf::Clamp01(m_matchWidthOrHeight);
                // With ratios 2 and 1 and match 0.5, the logarithms 1 and 0 blend to 0.5, a factor
                // of about 1.41.
                factor = std::exp2(Mathf::LerpUnclamped(std::log2(byWidth), std::log2(byHeight), match));
                break;
            }
        }
    }
    // Canvas divides by this factor, so it must stay above zero; a NaN also fails the comparison
    // and becomes the floor.
    return factor > kSmallest ? factor : kSmallest;
}

}  // namespace engine
