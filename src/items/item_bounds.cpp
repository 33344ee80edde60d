/*
 * Measures how large an object appears in the world: the renderer's local size is scaled and
 * halved, turned by the object's rotation, enclosed in a box along the world axes, and that box's
 * diagonal is returned.
 */
#include "items/item_bounds.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

float WorldBoundsDiagonal(const engine::MeshRenderer& renderer) {
    const engine::Transform& t = renderer.transform();
    const engine::Vector3 scale = t.lossyScale();
    const engine::Vector3 size = renderer.size();
    // A mirrored object has a negative scale, so absolute values keep the half-sizes usable as
    // lengths.
    const engine::Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                               std::fabs(size.z * scale.z) * 0.5f};
    // The world box around the turned box: each world axis gathers every turned axis.
    const engine::Quaternion r = t.rotation();
    const engine::Vector3 ax = r * engine::Vector3::right(), ay = r * engine::Vector3::up(),
                          az = r * engine::Vector3::forward();
    const engine::Vector3 extent{std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
                                 std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
                                 std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    // A unit cube at rest has extent (0.5, 0.5, 0.5) and gives about 1.73; turned 45 degrees about
    // the up axis, it gives about 2.24.
    return 2.0f * extent.magnitude();
}
