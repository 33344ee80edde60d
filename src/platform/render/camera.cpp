/*
 * Turns a camera's transform, field of view and screen rectangle into point mappings and drawing
 * matrices. The viewport mappings and the projection share one focal scale and aspect ratio, so
 * they agree on where a point lands. Screen conversions wrap the viewport ones, adding the
 * rectangle's pixel offset and size. The camera keeps no computed results, so a matrix or point
 * must be asked for again after the transform, lens or screen size changes.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/window/screen.h"

namespace engine {

namespace {

// Cotangent of half the vertical angle: 90 degrees gives 1, and narrower angles give more, which
// magnifies.
float FocalScale(const Camera& camera) {
    return 1.0f / std::tan(camera.EffectiveFieldOfView() * Mathf::Deg2Rad * 0.5f);
}

}  // namespace

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : RenderList<Camera>::All()) {
        if (&camera->world() != world || !camera->isActiveAndEnabled()) continue;
        // A tagged camera wins wherever it stands in the list, so the search can't stop at the
        // first usable one.
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
        if (!first) first = camera;
    }
    return first;
}

ViewportRect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(std::fmax(1.0f, pixelRect().width))); }

int Camera::pixelHeight() const { return static_cast<int>(std::lround(std::fmax(1.0f, pixelRect().height))); }

float Camera::aspect() const {
    const ViewportRect r = pixelRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return 1.0f;
    return r.width / r.height;
}

float Camera::EffectiveFieldOfView() const {
    // A NaN written by a broken tween must not poison the projection.
    if (!(m_fieldOfView == m_fieldOfView)) return 60.0f;
    return Mathf::Clamp(m_fieldOfView, 1.0f, 179.0f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float f = FocalScale(*this);
    // Points on the camera plane have no projection; keep them finite.
    const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    // With a 90 degree view, aspect 2 and local (2, 1, 2), both ndc values are 0.5, so the
    // viewport point is (0.75, 0.75, 2).
    const float ndcX = f / aspect() * local.x / z;
    const float ndcY = f * local.y / z;
    // Depth is returned unadjusted: a negative z tells callers the point is behind the camera,
    // where x and y come out mirrored.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    const float f = FocalScale(*this);
    const float z = viewport.z;
    const Vector3 local{(2.0f * viewport.x - 1.0f) * z * aspect() / f, (2.0f * viewport.y - 1.0f) * z / f, z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const ViewportRect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const ViewportRect r = pixelRect();
    // A rectangle without area maps to its centre instead of dividing by zero.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Vector3 Camera::ScreenPointToRayDirection(Vector2 screen) const {
    // Depth must be nonzero here: at 0 every pixel unprojects to the camera's own position,
    // leaving no direction.
    const Vector3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return (through - transform().position()).normalized();
}

void Camera::ViewMatrix(float out[16]) const {
    const Transform& t = transform();
    const Quaternion inv = Quaternion::Inverse(t.rotation());
    // Rows of the world-to-local rotation are the images of the world axes; eye
    // space flips Z so the camera looks down -Z as GL expects.
    const Vector3 ax = inv * Vector3::right();
    const Vector3 ay = inv * Vector3::up();
    const Vector3 az = inv * Vector3::forward();
    const Vector3 p = inv * t.position();
    // Column j holds the eye-space image of world axis j.
    out[0] = ax.x;
    out[1] = ax.y;
    out[2] = -ax.z;
    out[3] = 0.0f;
    out[4] = ay.x;
    out[5] = ay.y;
    out[6] = -ay.z;
    out[7] = 0.0f;
    out[8] = az.x;
    out[9] = az.y;
    out[10] = -az.z;
    out[11] = 0.0f;
    out[12] = -p.x;
    out[13] = -p.y;
    // Translation is minus the rotated eye position; the Z flip negates it again, hence the plus
    // sign.
    out[14] = p.z;
    out[15] = 1.0f;
}

void Camera::ProjectionMatrix(float out[16]) const {
    const float f = FocalScale(*this);
    const float n = std::fmax(m_nearClipPlane, 1e-4f);
    // Keeps far beyond near, so n - fa below is never zero.
    const float fa = std::fmax(m_farClipPlane, n * 1.001f);
    for (int i = 0; i < 16; ++i) out[i] = 0.0f;
    out[0] = f / aspect();
    out[5] = f;
    out[10] = (fa + n) / (n - fa);
    out[11] = -1.0f;
    // With near 1 and far 3, out[10] is -2 and out[14] is -3, so those planes reach depths -1 and
    // 1 after the divide by w.
    out[14] = 2.0f * fa * n / (n - fa);
}

}  // namespace engine
