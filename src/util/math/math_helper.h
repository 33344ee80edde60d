#pragma once
// Stateless numeric and geometric helpers of the toolkit. Degrees unless a name or
// comment says radians; "2D" functions work in the x-y plane, "3D" ones in x-z.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/quaternion.h"
#include "platform/core/random.h"
#include "platform/core/vector.h"

namespace engine {
class Transform;
}

namespace ZBGameplay::MathHelper {

// minValue..maxValue by where key lies in minKey..maxKey, clamped at both ends.
// Equal keys make a step: maxValue from the key on, minValue before it.
float KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue);
// v, shortened to maxMagnitude when longer.
engine::Vector3 LimitMagnitude(engine::Vector3 v, float maxMagnitude);
engine::Vector2 LimitMagnitude(engine::Vector2 v, float maxMagnitude);

engine::Vector2 Abs(engine::Vector2 v);
engine::Vector3 Abs(engine::Vector3 v);
engine::Vector4 Abs(engine::Vector4 v);

float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax);
// Clamped to the output range whichever way round its ends are given.
float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax);
float Remap(float value, float from1, float to1, float from2, float to2);
// A to the n-th power in 64-bit arithmetic that wraps on overflow; 1 for n <= 0.
int64_t LongPower(int64_t A, int n);

// Signed angle of vec2 - vec1 from the x axis, negative below it.
float AngleBetween(engine::Vector2 vec1, engine::Vector2 vec2);
// Unsigned angle of (vec2 - vec1) in the x-y plane from the x axis, negated when vec2 lies at a smaller z.
float AngleBetween3D(engine::Vector3 vec1, engine::Vector3 vec2);
// Unit direction from one point to another; zero when they coincide.
engine::Vector3 DirectionTo(engine::Vector3 from, engine::Vector3 target);
engine::Vector3 PerpendicularVector2D(engine::Vector3 vector, bool left);
engine::Vector3 RotateDirectionByAngle(engine::Vector3 direction, float angle);
// The z rotation, at `from`, whose up axis points directly away from `target`
// (so the object's down side faces the target).
engine::Quaternion LookAt2D(engine::Vector3 from, engine::Vector3 target);

// Angles on circles are in radians.
float AngleOnCircle(engine::Vector2 circleCenter, engine::Vector2 pointOnCircle);
float AngleOnCircle3D(engine::Vector3 circleCenter, engine::Vector3 point);
// One frame of motion round a circle in the x-y plane; clockwise runs like a clock's hands.
// The caller keeps and advances its own angle.
engine::Vector3 MoveInCircle(engine::Vector3 circleCenter, float radius, float angleOnCircle, float angularVelocity,
                             bool clockwise);
engine::Vector3 MoveInCircle(engine::Vector3 circleCenter, float radius, float angleOnCircle, float angularVelocity,
                             bool clockwise, float deltaTime);
// Unit circle in the x-z plane at height 0.
engine::Vector3 MoveInCircleByAngle3D(engine::Vector3 circleCenter, float startAngle, float angle);
engine::Vector3 PointOnCircle(engine::Vector3 circleCenter, float angle);
engine::Vector3 PointOnCircle3D(engine::Vector3 circleCenter, float angle);
// The horizontal unit direction `angle` radians on from the vector's own heading.
engine::Vector3 RotateByAngle(engine::Vector3 vector, float angle);

// The transform nearest referencePoint among those strictly nearer than maxDistance;
// the earlier one on a tie; nullptr when none qualifies. Null entries are skipped.
engine::Transform* GetClosest(engine::Vector3 referencePoint, std::span<engine::Transform* const> transforms,
                              float maxDistance);
// The nearest point, the earlier one on a tie; (-inf, -inf, -inf) when there is none.
engine::Vector3 GetClosest(engine::Vector3 referencePoint, std::span<const engine::Vector3> points);

// [0, 360).
float NormalizeAngle(float eulerAngle);
// angle clamped to [min, max] on the turn of the circle nearest the middle of that range.
float ClampAngle(float angle, float min, float max);
// A rotation about z by the rotation's z angle snapped to a multiple of anglePrecision
// (the upper multiple on a tie).
engine::Quaternion RoundRotation2D(engine::Quaternion rotation, float anglePrecision);

// Bright, saturated, opaque colour (hue kept short of the magentas).
engine::Color MakeRandomColour();
engine::Color MakeRandomColour(engine::Random& random);
// hexCode without "#": RGB, RGBA, RRGGBB or RRGGBBAA; transparent black if it does not parse.
engine::Color HexToColor(std::string_view hexCode);
// RRGGBBAA in upper case, no "#".
std::string ColorToHex(engine::Color colour);
// Every channel differs by strictly less than tolerance.
bool AreColoursEqual(engine::Color colour1, engine::Color colour2, float tolerance);

}  // namespace ZBGameplay::MathHelper
