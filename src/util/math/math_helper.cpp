/*
 * Computes range mappings, angles, circle positions, nearest-item searches and angle snapping from
 * the arguments alone, keeping no state between calls. The one outside input is the frame time,
 * which the shorter MoveInCircle reads from the current world before handing over to the longer
 * one. Both AngleBetween functions share AngleFromXAxis for the size of the angle and add their
 * own sign. Degrees and radians are both in use, so check the unit before feeding one function's
 * result to another.
 */
#include "util/math/math_helper.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplay::MathHelper {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
namespace Mathf = engine::Mathf;

float KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue) {
    float t;
    // Equal keys would divide by zero below, so they are settled first as a step.
    if (maxKey == minKey) {
        t = key >= maxKey ? 1.0f : 0.0f;
    } else {
        // Key 15 in 10..20 gives t = 0.5, and so does 15 in the falling range 20..10, because both
        // differences change sign.
        t = Mathf::Clamp01((key - minKey) / (maxKey - minKey));
    }
    return minValue + (maxValue - minValue) * t;
}

Vector3 LimitMagnitude(Vector3 v, float maxMagnitude) {
    float sq = v.sqrMagnitude();
    // Comparing squares spares short vectors the square root, and a vector that passes the test
    // has a non-zero length to divide by.
    if (sq > maxMagnitude * maxMagnitude) return v / std::sqrt(sq) * maxMagnitude;
    return v;
}

Vector2 LimitMagnitude(Vector2 v, float maxMagnitude) {
    float sq = v.sqrMagnitude();
    if (sq > maxMagnitude * maxMagnitude) return v / std::sqrt(sq) * maxMagnitude;
    return v;
}

Vector2 Abs(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector4 Abs(Vector4 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), std::fabs(v.w)}; }

float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax) {
    // inMin and inMax must differ, since their difference is the divisor. Values outside the input
    // range extrapolate: 15 from 0..10 to 0..100 gives 150.
    return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax) {
    float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
    // A falling output range (outMin > outMax) is as common as a rising one, so the
    // clamp takes whichever end is lower as the floor.
    float lo = std::fmin(outMin, outMax);
    float hi = std::fmax(outMin, outMax);
    if (mapped < lo) return lo;
    if (mapped > hi) return hi;
    return mapped;
}

float Remap(float value, float from1, float to1, float from2, float to2) {
    // Not clamped, and from1 must differ from to1.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

int64_t LongPower(int64_t A, int n) {
    // Unsigned arithmetic wraps without undefined behaviour and gives the same bits as
    // n signed multiplications that wrap; squaring keeps large n cheap.
    uint64_t base = static_cast<uint64_t>(A);
    uint64_t result = 1;
    // Each bit of n decides whether the current square joins the result. For 3 to the 5th (binary
    // 101), result becomes 3, base goes 9 then 81, and the last bit gives 3 * 81 = 243.
    for (unsigned e = n > 0 ? static_cast<unsigned>(n) : 0u; e != 0; e >>= 1) {
        if (e & 1u) result *= base;
        base *= base;
    }
    return static_cast<int64_t>(result);
}

namespace {
// Unsigned angle in degrees between the +x axis and d; 0 for a (near) zero vector.
float AngleFromXAxis(Vector3 d) {
    float length = d.magnitude();
    if (length < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    float cosine = Mathf::Clamp(d.x / length, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}
}  // namespace

float AngleBetween(Vector2 vec1, Vector2 vec2) {
    Vector2 d = vec2 - vec1;
    float angle = AngleFromXAxis(Vector3(d.x, d.y, 0.0f));
    // acos only yields 0 to 180, so the sign has to come from y: straight down is 90 made -90,
    // while straight left stays +180.
    return vec2.y < vec1.y ? -angle : angle;
}

float AngleBetween3D(Vector3 vec1, Vector3 vec2) {
    // The size of the angle comes from the x-y offset and its sign from depth: callers
    // use it for side-on views where z says which side of the plane the target is.
    float angle = AngleFromXAxis(Vector3(vec2.x - vec1.x, vec2.y - vec1.y, 0.0f));
    return vec2.z < vec1.z ? -angle : angle;
}

Vector3 DirectionTo(Vector3 from, Vector3 target) {
    Vector3 d = target - from;
    float length = d.magnitude();
    // Coinciding points would otherwise divide zero by zero and spread NaN.
    return length > 0.0f ? d / length : Vector3::zero();
}

Vector3 PerpendicularVector2D(Vector3 vector, bool left) {
    // The x-y length is kept rather than normalised, and z is dropped.
    return left ? Vector3(vector.y, -vector.x, 0.0f) : Vector3(-vector.y, vector.x, 0.0f);
}

Vector3 RotateDirectionByAngle(Vector3 direction, float angle) {
    float radians = angle * Mathf::Deg2Rad;
    float c = std::cos(radians), s = std::sin(radians);
    // A positive angle turns from +x towards +y: (1, 0) by 90 degrees becomes (0, 1). z passes
    // through unchanged.
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c, direction.z};
}

Quaternion LookAt2D(Vector3 from, Vector3 target) {
    // atan2 measures from +x but the up axis sits at 90 degrees, hence the subtraction. A target
    // straight below gives 90 - 90 = 0, leaving the object upright.
    float angle = std::atan2(from.y - target.y, from.x - target.x) * Mathf::Rad2Deg - 90.0f;
    return Quaternion::Euler(0.0f, 0.0f, angle);
}

float AngleOnCircle(Vector2 circleCenter, Vector2 pointOnCircle) {
    return std::atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float AngleOnCircle3D(Vector3 circleCenter, Vector3 point) {
    return std::atan2(point.z - circleCenter.z, point.x - circleCenter.x);
}

Vector3 MoveInCircle(Vector3 circleCenter, float radius, float angleOnCircle, float angularVelocity, bool clockwise) {
    engine::World* world = engine::World::Current();
    // With no world the step is zero, so the result is the point at angleOnCircle itself.
    float dt = world ? world->time().DeltaTime() : 0.0f;
    return MoveInCircle(circleCenter, radius, angleOnCircle, angularVelocity, clockwise, dt);
}

Vector3 MoveInCircle(Vector3 circleCenter, float radius, float angleOnCircle, float angularVelocity, bool clockwise,
                     float deltaTime) {
    // angularVelocity is in radians per second. Only the position is returned, so passing the same
    // angle every frame would not advance the motion.
    float a = angleOnCircle + (clockwise ? -1.0f : 1.0f) * angularVelocity * deltaTime;
    return {circleCenter.x + std::cos(a) * radius, circleCenter.y + std::sin(a) * radius, 0.0f};
}

Vector3 MoveInCircleByAngle3D(Vector3 circleCenter, float startAngle, float angle) {
    float a = startAngle + angle;
    return {circleCenter.x + std::cos(a), 0.0f, circleCenter.z + std::sin(a)};
}

Vector3 PointOnCircle(Vector3 circleCenter, float angle) {
    return {circleCenter.x + std::cos(angle), circleCenter.y + std::sin(angle), 0.0f};
}

Vector3 PointOnCircle3D(Vector3 circleCenter, float angle) {
    return {circleCenter.x + std::cos(angle), 0.0f, circleCenter.z + std::sin(angle)};
}

Vector3 RotateByAngle(Vector3 vector, float angle) {
    // Only the heading in x-z survives: the vector's length and y are discarded, and a zero vector
    // counts as heading 0.
    float b = std::atan2(vector.z, vector.x) + angle;
    return {std::cos(b), 0.0f, std::sin(b)};
}

engine::Transform* GetClosest(Vector3 referencePoint, std::span<engine::Transform* const> transforms,
                              float maxDistance) {
    engine::Transform* best = nullptr;
    // Starting from the limit lets one strict comparison enforce both maxDistance and the
    // earlier-wins tie rule.
    float bestDistance = maxDistance;
    for (engine::Transform* t : transforms) {
        if (!t) continue;
        float distance = Vector3::Distance(t->position(), referencePoint);
        if (distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    return best;
}

Vector3 GetClosest(Vector3 referencePoint, std::span<const Vector3> points) {
    if (points.empty()) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {-inf, -inf, -inf};
    }
    Vector3 best = points[0];
    // Squared distances sort in the same order as distances, so no root is needed.
    float bestSq = (best - referencePoint).sqrMagnitude();
    for (size_t i = 1; i < points.size(); ++i) {
        float sq = (points[i] - referencePoint).sqrMagnitude();
        if (sq < bestSq) {
            best = points[i];
            bestSq = sq;
        }
    }
    return best;
}

float NormalizeAngle(float eulerAngle) {
    // fmod keeps the sign of its input: -90 stays -90 and is shifted to 270, while 725 becomes 5.
    float a = std::fmod(eulerAngle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative remainder rounds up to exactly 360 when shifted.
    return a >= 360.0f ? 0.0f : a;
}

float ClampAngle(float angle, float min, float max) {
    // start lies opposite the middle of the range, and base is the whole turns from there to
    // angle. For 200 in [-30, 30], start is -180 and base 360, so 200 is clamped to [330, 390] and
    // gives 330. The result is not brought back to the original turn.
    float start = (min + max) * 0.5f - 180.0f;
    float base = std::floor((angle - start) / 360.0f) * 360.0f;
    return Mathf::Clamp(angle, base + min, base + max);
}

Quaternion RoundRotation2D(Quaternion rotation, float anglePrecision) {
    float z = rotation.eulerAngles().z;
    // The negated test also catches NaN; such a precision leaves z unsnapped but still drops the x
    // and y rotation.
    if (!(anglePrecision > 0.0f)) return Quaternion::Euler(0.0f, 0.0f, z);
    float lower = std::floor(z / anglePrecision) * anglePrecision;
    float upper = std::ceil(z / anglePrecision) * anglePrecision;
    // z comes back from a quaternion a hair off what was set, so "a tie" allows for that.
    constexpr float kTieTolerance = 1e-3f;
    // With precision 90, z = 44.9996 is within the tolerance of the midpoint and goes up to 90.
    float snapped = (z - lower < upper - z - kTieTolerance) ? lower : upper;
    return Quaternion::Euler(0.0f, 0.0f, snapped);
}

}  // namespace ZBGameplay::MathHelper
