#pragma once
// General helpers of the toolkit: interpolation, angles, piecewise-linear curves
// and ordinal numbers.
#include <span>
#include <string>

#include "platform/core/vector.h"
#include "util/math/math_helper.h"

namespace ZBGameplay::Utils {

using MathHelper::KeyInterpolate;
using MathHelper::LimitMagnitude;

// a + (b - a) * p, p not clamped.
float Lerp(float a, float b, float p);
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float p);
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float p);

// The same direction in [-180, 180]: values above 180 come back into (-180, 180],
// values below -180 into [-180, 180). Non-finite angles give NaN.
float UnwindAngle(float a);

// Linear interpolation between (keys[i], values[i]) points, keys rising; 0 outside
// [first key, last key) and for fewer than two points.
float EvaluateLerpCurve(std::span<const float> keys, std::span<const float> values, float inKey);

// "1st", "2nd", "3rd", "4th", "11th", "21st", "111th"; negative numbers take "th".
std::string OrdinalNumber(int n);

}  // namespace ZBGameplay::Utils
