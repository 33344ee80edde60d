#pragma once
// Random points in the volumes that colliders describe. These take the volume's
// pieces (a sphere collider's transform and radius, a box's corners), so they serve any
// collider type without depending on the physics layer.
#include "platform/core/random.h"
#include "platform/core/vector.h"

namespace engine {
class Transform;
}

namespace ZBGameplay {

// The object's position plus a uniform point of the ball of `radius` scaled by the
// object's local x scale (how a sphere collider sizes itself).
engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius);
engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius, engine::Random& random);

// Independent uniform values in [min, max] on each axis.
engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max);
engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max, engine::Random& random);

}  // namespace ZBGameplay
