#pragma once
// The base of the drawable UI elements (images, texts): each has a colour that tints
// it, alpha included. Fades and highlights change only this colour.
//
// Editor field: "m_color" — the tint, [r, g, b, a] or "#RRGGBB".
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {

class Graphic : public Component {
public:
    static void DescribeFields(FieldTable<Graphic>& t) { t.Field("m_color", &Graphic::m_color); }

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

private:
    Color m_color = Color::white();
};

}  // namespace engine
