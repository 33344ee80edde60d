/*
 * Answers whether the target's collider penetrates that of a nearby listed object, stopping at the
 * first hit. The cheap tests on each candidate run before the penetration query, and nothing is
 * moved or stored.
 */
#include "items/props/collision_helper.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace CollisionHelper {

bool DoesIntersectWithOtherSpawnedObjects(const engine::GameObject& target,
                                          const std::vector<engine::Handle<engine::GameObject>>& objectsToCheck,
                                          float distance) {
    const engine::Collider* own = target.GetComponent<engine::Collider>();
    if (!own) return true;
    const engine::Transform& t = target.transform();
    const engine::Vector3 position = t.position();
    for (const auto& handle : objectsToCheck) {
        const engine::GameObject* other = handle.get();
        if (!other || other == &target) continue;
        const engine::Transform& o = other->transform();
        // The gap is between the objects' positions, not their surfaces, and the limit is
        // excluded: with distance 2, an object exactly 2 away gives 4 >= 4 and is skipped.
        if ((o.position() - position).sqrMagnitude() >= distance * distance) continue;
        const engine::Collider* theirs = other->GetComponent<engine::Collider>();
        if (!theirs) continue;
        engine::Vector3 direction;
        float depth = 0.0f;
        if (engine::Physics::ComputePenetration(*own, position, t.rotation(), *theirs, o.position(), o.rotation(),
                                                direction, depth)) {
            return true;
        }
    }
    return false;
}

}  // namespace CollisionHelper
