/*
 * Moves a camera so that a group of objects or boxes fits its view. Both PositionCamera overloads
 * grow one box from the origin point, FitDistance turns its size into a distance, and the camera
 * is set back that far from the box's centre along its own forward axis. Its rotation and field of
 * view stay as they are.
 */
#include "crowd/camera/camera_utils.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"

namespace ZBGameplay {
namespace {

void Encapsulate(engine::Bounds& box, engine::Vector3 lo, engine::Vector3 hi) {
    // Both corners are computed before the box is written, because min and max depend on its
    // centre and extents. A point box at 0 that takes in x = 4 gets centre 2 and extent 2.
    const engine::Vector3 mn = engine::Vector3::Min(box.min(), lo);
    const engine::Vector3 mx = engine::Vector3::Max(box.max(), hi);
    box.center = (mn + mx) * 0.5f;
    box.extents = (mx - mn) * 0.5f;
}

// Distance at which a span fits a view of the given half-angle (radians). A view
// of 180 degrees or more holds any span at no distance.
float FitSpan(float span, float halfAngle) {
    const float t = std::tan(halfAngle);
    // The negated comparisons also catch NaN, which a plain "<= 0" test would let through.
    if (!(halfAngle > 0.0f) || halfAngle >= engine::Mathf::PI * 0.5f || !(t > 0.0f)) return 0.0f;
    return span * 0.5f / t;
}

}  // namespace

bool CameraUtils::PlayingOnLargeDevice() {
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) > STANDARD_ASPECT;
}

void CameraUtils::PositionCamera(engine::Camera* camera, const std::vector<engine::GameObject*>& objects,
                                 engine::Vector3 origin, float paddingValue) {
    // The box starts as a point, so the origin is always framed and an empty list still gives a
    // valid box. Objects count by position only, not by size.
    engine::Bounds box{origin, engine::Vector3::zero()};
    for (const engine::GameObject* o : objects) {
        if (!o) continue;
        const engine::Vector3 p = o->transform().position();
        Encapsulate(box, p, p);
    }
    MoveToPositionToRenderBounds(camera, paddingValue, box);
}

void CameraUtils::PositionCamera(engine::Camera* camera, const std::vector<engine::Bounds>& bounds,
                                 engine::Vector3 origin, float paddingValue) {
    engine::Bounds box{origin, engine::Vector3::zero()};
    for (const engine::Bounds& b : bounds) Encapsulate(box, b.min(), b.max());
    MoveToPositionToRenderBounds(camera, paddingValue, box);
}

float CameraUtils::FitDistance(float fieldOfViewDegrees, float aspect, float paddingValue,
                               const engine::Bounds& bound) {
    const engine::Vector3 size = bound.size();
    const float fov = fieldOfViewDegrees * engine::Mathf::Deg2Rad;
    // Padding applies to both sides, hence twice. A height of 10 with padding 1 at 60 degrees
    // gives 6 / tan(30°), about 10.4.
    const float vertical = FitSpan(size.y + 2.0f * paddingValue, fov / 2.0f);
    const float horizontal = FitSpan(size.x + 2.0f * paddingValue, fov * aspect / 2.0f);
    // The larger distance satisfies both directions; the box's depth plays no part.
    return std::max(horizontal, vertical);
}

void CameraUtils::MoveToPositionToRenderBounds(engine::Camera* camera, float paddingValue,
                                               const engine::Bounds& bound) {
    if (!camera) return;
    const float d = FitDistance(camera->fieldOfView(), camera->aspect(), paddingValue, bound);
    engine::Transform& t = camera->transform();
    t.SetPosition(bound.center - t.forward() * d);
}

}  // namespace ZBGameplay
