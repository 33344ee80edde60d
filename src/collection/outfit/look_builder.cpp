/*
 * Turns a look's list of parts into a small tree of mesh objects and recolours renderers that
 * already exist. Build puts one root under the parent and hangs the parts below it, so a caller
 * can move or destroy the whole look through the returned root.
 */
#include "collection/outfit/look_builder.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace LookBuilder {

engine::GameObject* Build(const ItemLook& look, engine::Transform& parent, const std::string& name) {
    // Checked before anything is created, so a look without parts leaves no empty object behind.
    if (look.parts.empty()) return nullptr;
    engine::World& world = parent.gameObject().world();
    engine::GameObject* root = world.CreateGameObject(name, parent.gameObject().scene());
    root->SetLayer(parent.gameObject().layer());
    root->transform().SetParent(&parent, false);
    for (size_t i = 0; i < look.parts.size(); ++i) {
        const LookPart& part = look.parts[i];
        // Pieces are numbered from 0: a root "CosmeticHat" gets "CosmeticHatPart0",
        // "CosmeticHatPart1" and so on.
        engine::GameObject* piece =
            world.CreateGameObject(name + "Part" + std::to_string(i), parent.gameObject().scene());
        piece->SetLayer(parent.gameObject().layer());
        piece->transform().SetParent(&root->transform(), false);
        // Position and rotation are relative to the root, so they hold wherever the caller moves
        // it.
        piece->transform().SetLocalPosition(part.position);
        piece->transform().SetLocalEulerAngles(part.rotation);
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(part.mesh);
        renderer->SetSize(part.size);
        // Each part gets a material of its own, because each has its own colour.
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(name, part.color));
    }
    return root;
}

void Tint(engine::MeshRenderer& renderer, engine::Color color) {
    // The colour is a copy, so the caller's value stays as it was. An opaque red put on a renderer
    // with alpha 0.4 becomes red at 0.4.
    color.a = renderer.color().a;
    renderer.SetColor(color);
}

void TintAll(engine::GameObject& object, engine::Color color) {
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) Tint(*r, color);
}

}  // namespace LookBuilder
