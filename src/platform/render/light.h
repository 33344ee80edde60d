#pragma once
// The sun: one directional light shining along its object's +Z, with a shadow
// map, over a soft two-colour ambient (sky from above, ground from below). Where
// sun and sky add up to more than 1 on a surface facing up, the renderer scales
// the lighting down so such surfaces show exactly their material colour. The
// first active and enabled light of the world is used; without one the renderer
// lights the scene from a default high angle.
//
// Editor fields: "m_color", "m_intensity", "m_shadowStrength" (0 none, 1 black),
// "m_ambientSky", "m_ambientGround" (colours).
#include <cstddef>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/render/render_list.h"

namespace engine {

class Light : public Component {
public:
    static void DescribeFields(FieldTable<Light>& t) {
        t.Field("m_color", &Light::m_color)
            .Field("m_intensity", &Light::m_intensity)
            .Field("m_shadowStrength", &Light::m_shadowStrength)
            .Field("m_ambientSky", &Light::m_ambientSky)
            .Field("m_ambientGround", &Light::m_ambientGround);
    }

    Light() { RenderList<Light>::Add(this); }
    ~Light() override { RenderList<Light>::Remove(this); }
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float intensity() const { return m_intensity; }
    void SetIntensity(float i) { m_intensity = i; }
    float shadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float s) { m_shadowStrength = s; }
    Color ambientSky() const { return m_ambientSky; }
    void SetAmbientSky(Color c) { m_ambientSky = c; }
    Color ambientGround() const { return m_ambientGround; }
    void SetAmbientGround(Color c) { m_ambientGround = c; }

private:
    friend class RenderList<Light>;
    size_t m_renderListIndex = 0;

    Color m_color{1.0f, 0.96f, 0.9f, 1.0f};
    float m_intensity = 0.6f;
    float m_shadowStrength = 0.5f;
    Color m_ambientSky{0.5f, 0.53f, 0.6f, 1.0f};
    Color m_ambientGround{0.36f, 0.34f, 0.33f, 1.0f};
};

}  // namespace engine
