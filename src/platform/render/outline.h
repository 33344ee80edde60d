#pragma once
// A coloured rim around every mesh renderer of its object and the objects below
// it, drawn while the component is enabled (goods switch it on when they can be
// picked up and off when taken). The rim is the mesh's hull pushed out by the
// width and seen from inside, so it shows around the silhouette only.
//
// Editor fields: "m_outlineColor" ([r, g, b, a] or "#RRGGBB"), "m_outlineWidth"
// (world units).
#include <cstddef>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/render/render_list.h"

namespace engine {

class Outline : public Component {
public:
    static void DescribeFields(FieldTable<Outline>& t) {
        t.Field("m_outlineColor", &Outline::m_outlineColor).Field("m_outlineWidth", &Outline::m_outlineWidth);
    }

    Outline() { RenderList<Outline>::Add(this); }
    ~Outline() override { RenderList<Outline>::Remove(this); }
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    Color outlineColor() const { return m_outlineColor; }
    void SetOutlineColor(Color color) { m_outlineColor = color; }
    float outlineWidth() const { return m_outlineWidth; }
    // Negative widths would turn the rim inside the mesh: kept at zero or more.
    void SetOutlineWidth(float width) { m_outlineWidth = width > 0.0f ? width : 0.0f; }

private:
    friend class RenderList<Outline>;
    size_t m_renderListIndex = 0;

    Color m_outlineColor = Color::white();
    float m_outlineWidth = 0.04f;
};

}  // namespace engine
