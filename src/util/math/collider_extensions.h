#pragma once
// Random points in the volumes that colliders describe: a sphere collider, a box of
// bounds, or their pieces (a transform and radius, a box's corners).
#include "platform/core/random.h"
#include "platform/core/vector.h"

namespace engine {
class Transform;
class SphereCollider;
struct Bounds;
}  // namespace engine

namespace ZBGameplay {

// The object's position plus a uniform point of the ball of `radius` scaled by the
// object's local x scale (how a sphere collider sizes itself).
engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius);
engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius, engine::Random& random);
// The collider object's position plus a uniform point of the ball of the collider's
// radius times the object's local x scale; the collider's centre offset is ignored.
engine::Vector3 RandomPointInSphere(const engine::SphereCollider& collider);
engine::Vector3 RandomPointInSphere(const engine::SphereCollider& collider, engine::Random& random);

// Independent uniform values in [min, max] on each axis.
engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max);
engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max, engine::Random& random);
engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds);
engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds, engine::Random& random);

}  // namespace ZBGameplay
