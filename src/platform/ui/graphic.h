#pragma once
// The base of the drawable UI elements (images, texts): each has a colour that tints
// it, alpha included. Fades and highlights change only this colour. A plain Graphic
// draws nothing but still takes the pointer: an invisible hit area.
//
// A selectable control's colour transition multiplies in a second tint, kept apart
// from the colour so a fade tween and a pressed highlight never overwrite each other.
//
// Editor fields: "m_color" — the tint, [r, g, b, a] or "#RRGGBB";
// "m_raycastTarget" — whether the element takes the pointer (default true).
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {

class UiDrawList;
struct UiRect;

class Graphic : public Component {
public:
    static void DescribeFields(FieldTable<Graphic>& t) {
        t.Field("m_color", &Graphic::m_color).Field("m_raycastTarget", &Graphic::m_raycastTarget);
    }

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    Color transitionTint() const { return m_transitionTint; }
    void SetTransitionTint(Color tint) { m_transitionTint = tint; }

    // Emits this element's drawing for its laid-out rectangle (pixels, y down).
    // pixelScale converts canvas units (font sizes, corner radii) to pixels; tint is
    // the final colour: colour × transition tint × the canvas groups' alpha.
    virtual void Draw(UiDrawList& /*list*/, const UiRect& /*rect*/, Vector2 /*pixelScale*/, Color /*tint*/) const {}

private:
    Color m_color = Color::white();
    Color m_transitionTint = Color::white();
    bool m_raycastTarget = true;
};

}  // namespace engine
