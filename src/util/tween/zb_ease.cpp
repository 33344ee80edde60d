/*
 * Turns an easing type, or an animation curve, into something callable that maps progress to eased
 * progress, and holds the formulas behind the types. A type is looked up in a constant table of
 * function pointers, which the std::function overload merely wraps; a curve is captured by value
 * in a lambda instead. The formulas are pure functions of x with no shared state, so calls need no
 * order. The in-out formulas switch halves at x = 0.5, where both meet at 0.5.
 */
#include "util/tween/zb_ease.h"

#include <cmath>

#include "platform/core/mathf.h"

namespace ZBGameplay {
namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr float kElasticC4 = 2.0943952f;  // 2π / 3
constexpr float kElasticC5 = 1.3962635f;  // 2π / 4.5

float Pow2(float exponent) { return std::pow(2.0f, exponent); }

// Indexed by Type; NONE and anything unknown fall back to Linear.
constexpr ZBEase::Function kFunctions[] = {
    ZBEase::Linear,         ZBEase::EaseInSine,    ZBEase::EaseOutSine,     ZBEase::EaseInOutSine,
    ZBEase::EaseInBack,     ZBEase::EaseOutBack,   ZBEase::EaseInOutBack,   ZBEase::EaseInQuad,
    ZBEase::EaseOutQuad,    ZBEase::EaseInOutQuad, ZBEase::EaseInCubic,     ZBEase::EaseOutCubic,
    ZBEase::EaseInOutCubic, ZBEase::EaseInQuart,   ZBEase::EaseOutQuart,    ZBEase::EaseInOutQuart,
    ZBEase::EaseInQuint,    ZBEase::EaseOutQuint,  ZBEase::EaseInOutQuint,  ZBEase::EaseInExpo,
    ZBEase::EaseOutExpo,    ZBEase::EaseInOutExpo, ZBEase::EaseInCirc,      ZBEase::EaseOutCirc,
    ZBEase::EaseInOutCirc,  ZBEase::EaseInElastic, ZBEase::EaseOutElastic,  ZBEase::EaseInOutElastic,
    ZBEase::EaseInBounce,   ZBEase::EaseOutBounce, ZBEase::EaseInOutBounce,
};
// Checks the count only: two entries in the wrong order still compile and give the wrong curve, so
// a new type needs its table entry at the same position as its enum value.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == ZBEase::NONE, "one function per type before NONE");

}  // namespace

ZBEase::Function ZBEase::GetFunction(Type type) {
    const int32_t index = static_cast<int32_t>(type);
    // Keeps the table index within 1 to 30. Negative values, 0 and NONE (31) leave here, so a
    // number cast to Type cannot read past the table.
    if (index < IN_SINE || index > IN_OUT_BOUNCE) return Linear;
    return kFunctions[index];
}

EaseFunction ZBEase::GetEase(Type type) { return EaseFunction(GetFunction(type)); }

EaseFunction ZBEase::GetEase(const engine::AnimationCurve* curve) {
    if (!curve) return GetEase(LINEAR);
    // The lambda is not mutable, so its copy is const and Evaluate must be callable on a const
    // curve. Copying the returned function copies the curve too.
    return [copy = *curve](float x) { return copy.Evaluate(x); };
}

float ZBEase::Linear(float x) { return x; }

float ZBEase::EaseInSine(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float ZBEase::EaseOutSine(float x) { return std::sin(x * kPi / 2.0f); }
float ZBEase::EaseInOutSine(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }

// The two constants differ by exactly 1, which makes the curve end at 1. It dips below 0 on the
// way: x = 0.5 gives about -0.088.
float ZBEase::EaseInBack(float x) { return IN_BACK_C3 * x * x * x - IN_BACK_C1 * x * x; }
float ZBEase::EaseOutBack(float x) {
    const float y = x - 1.0f;
    return 1.0f + OUT_BACK_C3 * y * y * y + OUT_BACK_C1 * y * y;
}
float ZBEase::EaseInOutBack(float x) {
    constexpr float c2 = IN_OUT_BACK_C2;
    if (x < 0.5f) {
        const float y = 2.0f * x;
        return y * y * ((c2 + 1.0f) * y - c2) / 2.0f;
    }
    // y runs from -1 to 0 here, so x = 0.5 gives (-1 + 2) / 2 = 0.5, joining the first half.
    const float y = 2.0f * x - 2.0f;
    return (y * y * ((c2 + 1.0f) * y + c2) + 2.0f) / 2.0f;
}

float ZBEase::EaseInQuad(float x) { return x * x; }
float ZBEase::EaseOutQuad(float x) {
    const float y = 1.0f - x;
    return 1.0f - y * y;
}
float ZBEase::EaseInOutQuad(float x) {
    // The factor is 2 to the power (degree - 1), so this half reaches 0.5 at the middle; the
    // cubic, quartic and quintic versions use 4, 8 and 16 likewise.
    if (x < 0.5f) return 2.0f * x * x;
    const float y = 2.0f - 2.0f * x;
    return 1.0f - y * y / 2.0f;
}

float ZBEase::EaseInCubic(float x) { return x * x * x; }
float ZBEase::EaseOutCubic(float x) {
    const float y = 1.0f - x;
    return 1.0f - y * y * y;
}
float ZBEase::EaseInOutCubic(float x) {
    if (x < 0.5f) return 4.0f * x * x * x;
    const float y = 2.0f - 2.0f * x;
    return 1.0f - y * y * y / 2.0f;
}

float ZBEase::EaseInQuart(float x) { return x * x * x * x; }
float ZBEase::EaseOutQuart(float x) {
    const float y = 1.0f - x;
    return 1.0f - y * y * y * y;
}
float ZBEase::EaseInOutQuart(float x) {
    if (x < 0.5f) return 8.0f * x * x * x * x;
    const float y = 2.0f - 2.0f * x;
    return 1.0f - y * y * y * y / 2.0f;
}

float ZBEase::EaseInQuint(float x) { return x * x * x * x * x; }
float ZBEase::EaseOutQuint(float x) {
    const float y = 1.0f - x;
    return 1.0f - y * y * y * y * y;
}
float ZBEase::EaseInOutQuint(float x) {
    if (x < 0.5f) return 16.0f * x * x * x * x * x;
    const float y = 2.0f - 2.0f * x;
    return 1.0f - y * y * y * y * y / 2.0f;
}

// Without the exact test, x = 0 would give 2^-10, about 0.001, and the tween would start with a
// small jump.
float ZBEase::EaseInExpo(float x) { return x == 0.0f ? 0.0f : Pow2(10.0f * x - 10.0f); }
float ZBEase::EaseOutExpo(float x) { return x == 1.0f ? 1.0f : 1.0f - Pow2(-10.0f * x); }
float ZBEase::EaseInOutExpo(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    if (x < 0.5f) return Pow2(20.0f * x - 10.0f) / 2.0f;
    return (2.0f - Pow2(10.0f - 20.0f * x)) / 2.0f;
}

// The root is NaN once x goes beyond -1 or 1. For example, 0.6 gives 1 - sqrt(0.64) = 0.2.
float ZBEase::EaseInCirc(float x) { return 1.0f - std::sqrt(1.0f - x * x); }
float ZBEase::EaseOutCirc(float x) {
    const float y = x - 1.0f;
    return std::sqrt(1.0f - y * y);
}
float ZBEase::EaseInOutCirc(float x) {
    if (x < 0.5f) {
        const float y = 2.0f * x;
        return (1.0f - std::sqrt(1.0f - y * y)) / 2.0f;
    }
    const float y = 2.0f - 2.0f * x;
    return (std::sqrt(1.0f - y * y) + 1.0f) / 2.0f;
}

float ZBEase::EaseInElastic(float x) {
    // Pins the ends exactly: the formula alone leaves about -0.0005 at x = 0.
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return -Pow2(10.0f * x - 10.0f) * std::sin((10.0f * x - 10.75f) * kElasticC4);
}
float ZBEase::EaseOutElastic(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return Pow2(-10.0f * x) * std::sin((10.0f * x - 0.75f) * kElasticC4) + 1.0f;
}
float ZBEase::EaseInOutElastic(float x) {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    // Both halves share this wave. At x = 0.5 the angle is -1.125 * 2π / 4.5 = -π/2, so s is -1
    // and either branch gives 0.5.
    const float s = std::sin((20.0f * x - 11.125f) * kElasticC5);
    if (x < 0.5f) return -(Pow2(20.0f * x - 10.0f) * s) / 2.0f;
    return Pow2(10.0f - 20.0f * x) * s / 2.0f + 1.0f;
}

float ZBEase::EaseInBounce(float x) { return 1.0f - EaseOutBounce(1.0f - x); }
float ZBEase::EaseOutBounce(float x) {
    // n is d squared, so the first arc reaches 1 at x = 1 / d. The later arcs are the same
    // parabola, shifted and raised to touch 1 at their edges too.
    constexpr float n = OUT_BOUNCE_N1;
    constexpr float d = OUT_BOUNCE_D1;
    if (x < 1.0f / d) return n * x * x;
    if (x < 2.0f / d) {
        const float y = x - 1.5f / d;
        return n * y * y + 0.75f;
    }
    // This boundary has always been compared in double precision (0.9090909090909091).
    if (static_cast<double>(x) < 2.5 / static_cast<double>(d)) {
        // The centre of this arc, its lowest point at 0.9375; the edges lie 0.25 / d away and add
        // 0.0625, giving 1.
        const float y = x - 2.25f / d;
        return n * y * y + 0.9375f;
    }
    const float y = x - 2.625f / d;
    return n * y * y + 0.984375f;
}
float ZBEase::EaseInOutBounce(float x) {
    // Each half replays the bounce at double speed, mirrored in the first: x = 0.25 uses
    // EaseOutBounce(0.5) = 0.765625 and gives about 0.117.
    if (x < 0.5f) return (1.0f - EaseOutBounce(1.0f - 2.0f * x)) / 2.0f;
    return (1.0f + EaseOutBounce(2.0f * x - 1.0f)) / 2.0f;
}

}  // namespace ZBGameplay
