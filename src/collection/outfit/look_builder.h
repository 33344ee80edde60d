#pragma once
// Builds an item's look from primitives: one child object per part under the
// parent, and the tint of a body's renderer.
#include <string>

#include "collection/customisation/object_customisation_data.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace LookBuilder {

// A child of parent holding the look's parts (null for a look without parts).
engine::GameObject* Build(const ItemLook& look, engine::Transform& parent, const std::string& name);
// Recolours a renderer, keeping its opacity (the leader is drawn faded in early levels).
void Tint(engine::MeshRenderer& renderer, engine::Color color);
// Tints every mesh renderer on the object and below it.
void TintAll(engine::GameObject& object, engine::Color color);

}  // namespace LookBuilder
