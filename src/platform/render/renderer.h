#pragma once
// A component that draws its object with a material. Like the engines designers
// know: sharedMaterial() is the material it was given (possibly shared with other
// renderers); the first call of material() gives this renderer a private copy and
// draws with that from then on, so tinting one object leaves the others alone.
//
// Editor field: "m_material" — the shared material, {"name", "color"} or null.
#include <memory>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/render/material.h"

namespace engine {

class Renderer : public Component {
public:
    static void DescribeFields(FieldTable<Renderer>& t) { t.Field("m_material", &Renderer::m_sharedMaterial); }

    // The material drawn with; may be null. Setting it drops the private copy.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        m_sharedMaterial = std::move(material);
        m_ownsMaterial = false;
    }

    // This renderer's own material, copied from the shared one (or a default
    // material when there is none) on first use. Never null.
    const std::shared_ptr<Material>& material() {
        if (!m_ownsMaterial) {
            auto own = m_sharedMaterial ? std::make_shared<Material>(*m_sharedMaterial) : std::make_shared<Material>();
            own->SetName(own->name() + " (Instance)");
            m_sharedMaterial = std::move(own);
            m_ownsMaterial = true;
        }
        return m_sharedMaterial;
    }
    // Replaces the own material; the renderer now draws with (and owns) it.
    void SetMaterial(std::shared_ptr<Material> material) {
        m_sharedMaterial = std::move(material);
        m_ownsMaterial = m_sharedMaterial != nullptr;
    }
    bool hasOwnMaterial() const { return m_ownsMaterial; }

private:
    // Once the renderer owns its material, this holds that copy: it is what gets drawn.
    std::shared_ptr<Material> m_sharedMaterial;
    bool m_ownsMaterial = false;
};

}  // namespace engine
