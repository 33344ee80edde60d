/*
 * Draws random points in balls and boxes through a chain of overloads. Those without a random
 * source pass in ToolkitRandom(), the collider and bounds forms unpack their shape, and the work
 * ends in two functions: the transform-and-radius one and the min-and-max one. A change to the
 * sampling in either reaches its whole family.
 */
#include "util/math/collider_extensions.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collider.h"
#include "util/math/random_source.h"

namespace ZBGameplay {

engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius) {
    return RandomPointInSphere(transform, radius, ToolkitRandom());
}

engine::Vector3 RandomPointInSphere(const engine::Transform& transform, float radius, engine::Random& random) {
    // Only the x scale counts: radius 2 with a local x scale of 3 samples a ball of radius 6,
    // whatever y and z hold.
    return transform.position() + random.insideUnitSphere() * (radius * transform.localScale().x);
}

engine::Vector3 RandomPointInSphere(const engine::SphereCollider& collider) {
    return RandomPointInSphere(collider, ToolkitRandom());
}

engine::Vector3 RandomPointInSphere(const engine::SphereCollider& collider, engine::Random& random) {
    return RandomPointInSphere(collider.gameObject().transform(), collider.radius(), random);
}

engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds) {
    return RandomPointInBounds(bounds, ToolkitRandom());
}

engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds, engine::Random& random) {
    return RandomPointInBounds(bounds.min(), bounds.max(), random);
}

engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max) {
    return RandomPointInBounds(min, max, ToolkitRandom());
}

engine::Vector3 RandomPointInBounds(engine::Vector3 min, engine::Vector3 max, engine::Random& random) {
    // Drawn in x, y, z order so a seed gives the same point every run.
    float x = random.Range(min.x, max.x);
    float y = random.Range(min.y, max.y);
    float z = random.Range(min.z, max.z);
    return {x, y, z};
}

}  // namespace ZBGameplay
