/*
 * Start picks a material by the running count of the object's name prefix, modulo the list size,
 * then advances that count.
 */
#include "items/props/randomise_colour.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

// "Crate12" is counted under "Crat", but the five-character "Crate" keeps its whole name and so
// has a count of its own.
std::string RandomiseColour::Prefix(const std::string& name) { return name.size() > 5 ? name.substr(0, 4) : name; }

void RandomiseColour::Start() {
    // A new prefix starts at 0. The reference lets the increment below reach the map: with three
    // materials, count 4 gives index 1.
    int& count = s_countDict[Prefix(gameObject().name())];
    if (!m_materials.empty()) {
        const auto& material = m_materials[static_cast<size_t>(count) % m_materials.size()];
        if (m_changeChildrenAsWell) {
            std::vector<engine::MeshRenderer*> renderers;
            gameObject().GetComponentsInChildren(renderers);
            for (engine::MeshRenderer* r : renderers) r->SetSharedMaterial(material);
        } else if (auto* own = GetComponent<engine::MeshRenderer>()) {
            own->SetSharedMaterial(material);
        }
    }
    ++count;
}
