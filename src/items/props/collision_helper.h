#pragma once
// Placement test for tools that spawn objects: does the target overlap any of the
// objects already placed near it?
#include <vector>

#include "platform/core/game_object.h"

namespace CollisionHelper {

// True when a listed object (other than the target, still existing, nearer than
// distance) has a collider penetrating the target's at their current poses, and when
// the target has no collider at all: such a target cannot be placed safely.
bool DoesIntersectWithOtherSpawnedObjects(const engine::GameObject& target,
                                          const std::vector<engine::Handle<engine::GameObject>>& objectsToCheck,
                                          float distance);

}  // namespace CollisionHelper
