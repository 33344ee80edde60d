#pragma once
// Lookups on scene objects that the engine's own GameObject does not offer by name.
#include "platform/core/game_object.h"

namespace ZBGameplay {

// The object's own T, else the first T found walking up its parents; nullptr if none.
// Inactive parents are searched too: the lookup follows the hierarchy, not activity.
template <class T>
T* GetComponentInSelfOrFirstParent(const engine::GameObject* go) {
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GetComponentInSelfOrFirstParent(const engine::GameObject& go) {
    return GetComponentInSelfOrFirstParent<T>(&go);
}

}  // namespace ZBGameplay
