#pragma once
// Builds scene objects from scene and template assets. Objects are built whole,
// with their fields set and references resolved, before any Awake runs; on an error
// nothing of the asset is left and the message names the file, object and field.
//
// An object is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "template" (a template to start from), "overrides" (field values for the
// template's components: [{"path": "Child", "type": "Comp", "m_field": 1}]),
// "components": [{"type": "Comp", "enabled": true, "m_field": ...}], "children": [...]}.
// A scene asset is {"objects": [...]}; a template asset is one object.
#include <string>
#include <string_view>

#include "platform/core/quaternion.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

namespace AssetBuilder {

bool BuildScene(World& world, Scene& scene, std::string_view resourcePath, std::string& error);
// The new object is awake and enabled on return; nullptr with error set on failure.
GameObject* InstantiateTemplate(World& world, std::string_view resourcePath, Transform* parent, std::string& error);
// The same, placed at a world pose before its components wake.
GameObject* InstantiateTemplate(World& world, std::string_view resourcePath, Vector3 position, Quaternion rotation,
                                Transform* parent, std::string& error);

// Builds the scene or template at resourcePath and throws it away before any of its
// objects wake, so none of its code runs: whether it would load, and if not why
// (file, object path, component, field). Nested templates and the configuration
// assets its fields name are read on the way.
bool CheckAsset(World& world, std::string_view resourcePath, std::string& error);

}  // namespace AssetBuilder

// Instantiates a template into the current world, logging any error.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templatePath, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
