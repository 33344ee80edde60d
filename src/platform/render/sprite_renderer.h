#pragma once
// Draws a flat sprite tinted with its own colour. The colour lives on the renderer,
// not on its material, so sprites that share a material still fade one by one.
//
// Editor fields: "m_material" (as Renderer), "m_color" — the tint, [r, g, b, a] or "#RRGGBB".
#include "platform/core/color.h"
#include "platform/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static void DescribeFields(FieldTable<SpriteRenderer>& t) {
        t.Inherit<Renderer>().Field("m_color", &SpriteRenderer::m_color);
    }

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    Color m_color = Color::white();
};

}  // namespace engine
