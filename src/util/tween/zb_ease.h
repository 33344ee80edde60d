#pragma once
// Easing curves: each maps progress x (normally 0 to 1) to eased progress. They do
// not clamp x; outside 0 to 1 they give whatever their formula gives (the circular
// ones give NaN there). All arithmetic is single precision except where noted.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/anim/animation_curve.h"
#include "platform/core/field_codec.h"

namespace ZBGameplay {

using EaseFunction = std::function<float(float)>;

class ZBEase {
public:
    // Unscoped so both ZBEase::OUT_BACK and ZBEase::Type::OUT_BACK read naturally.
    enum Type : int32_t {
        LINEAR = 0,
        IN_SINE = 1,
        OUT_SINE = 2,
        IN_OUT_SINE = 3,
        IN_BACK = 4,
        OUT_BACK = 5,
        IN_OUT_BACK = 6,
        IN_QUAD = 7,
        OUT_QUAD = 8,
        IN_OUT_QUAD = 9,
        IN_CUBIC = 10,
        OUT_CUBIC = 11,
        IN_OUT_CUBIC = 12,
        IN_QUART = 13,
        OUT_QUART = 14,
        IN_OUT_QUART = 15,
        IN_QUINT = 16,
        OUT_QUINT = 17,
        IN_OUT_QUINT = 18,
        IN_EXPO = 19,
        OUT_EXPO = 20,
        IN_OUT_EXPO = 21,
        IN_CIRC = 22,
        OUT_CIRC = 23,
        IN_OUT_CIRC = 24,
        IN_ELASTIC = 25,
        OUT_ELASTIC = 26,
        IN_OUT_ELASTIC = 27,
        IN_BOUNCE = 28,
        OUT_BOUNCE = 29,
        IN_OUT_BOUNCE = 30,
        NONE = 31,
    };

    static constexpr float IN_BACK_C1 = 1.70158f;
    static constexpr float IN_BACK_C3 = 2.70158f;
    static constexpr float OUT_BACK_C1 = 1.70158f;
    static constexpr float OUT_BACK_C3 = 2.70158f;
    static constexpr float IN_OUT_BACK_C1 = 1.70158f;
    static constexpr float IN_OUT_BACK_C2 = 2.5949095f;  // IN_OUT_BACK_C1 * 1.525
    static constexpr float OUT_BOUNCE_N1 = 7.5625f;
    static constexpr float OUT_BOUNCE_D1 = 2.75f;

    // The function of a type; NONE and values outside IN_SINE..IN_OUT_BOUNCE give Linear.
    static EaseFunction GetEase(Type type);
    // A function that evaluates a copy of the curve (so it stays valid whatever
    // happens to the caller's curve); no curve gives Linear.
    static EaseFunction GetEase(const engine::AnimationCurve* curve);
    // The plain function behind a type, for callers that want no std::function.
    using Function = float (*)(float);
    static Function GetFunction(Type type);

    static float Linear(float x);
    static float EaseInSine(float x);
    static float EaseOutSine(float x);
    static float EaseInOutSine(float x);
    static float EaseInBack(float x);
    static float EaseOutBack(float x);
    static float EaseInOutBack(float x);
    static float EaseInQuad(float x);
    static float EaseOutQuad(float x);
    static float EaseInOutQuad(float x);
    static float EaseInCubic(float x);
    static float EaseOutCubic(float x);
    static float EaseInOutCubic(float x);
    static float EaseInQuart(float x);
    static float EaseOutQuart(float x);
    static float EaseInOutQuart(float x);
    static float EaseInQuint(float x);
    static float EaseOutQuint(float x);
    static float EaseInOutQuint(float x);
    static float EaseInExpo(float x);
    static float EaseOutExpo(float x);
    static float EaseInOutExpo(float x);
    static float EaseInCirc(float x);
    static float EaseOutCirc(float x);
    static float EaseInOutCirc(float x);
    static float EaseInElastic(float x);
    static float EaseOutElastic(float x);
    static float EaseInOutElastic(float x);
    static float EaseInBounce(float x);
    static float EaseOutBounce(float x);
    static float EaseInOutBounce(float x);
};

}  // namespace ZBGameplay

// Editor fields of type ZBEase::Type may be written by name ("OUT_BACK") or number.
template <>
struct engine::EnumNames<ZBGameplay::ZBEase::Type> {
    using E = ZBGameplay::ZBEase;
    static constexpr bool defined = true;
    static constexpr std::pair<E::Type, const char*> values[] = {
        {E::LINEAR, "LINEAR"},
        {E::IN_SINE, "IN_SINE"},
        {E::OUT_SINE, "OUT_SINE"},
        {E::IN_OUT_SINE, "IN_OUT_SINE"},
        {E::IN_BACK, "IN_BACK"},
        {E::OUT_BACK, "OUT_BACK"},
        {E::IN_OUT_BACK, "IN_OUT_BACK"},
        {E::IN_QUAD, "IN_QUAD"},
        {E::OUT_QUAD, "OUT_QUAD"},
        {E::IN_OUT_QUAD, "IN_OUT_QUAD"},
        {E::IN_CUBIC, "IN_CUBIC"},
        {E::OUT_CUBIC, "OUT_CUBIC"},
        {E::IN_OUT_CUBIC, "IN_OUT_CUBIC"},
        {E::IN_QUART, "IN_QUART"},
        {E::OUT_QUART, "OUT_QUART"},
        {E::IN_OUT_QUART, "IN_OUT_QUART"},
        {E::IN_QUINT, "IN_QUINT"},
        {E::OUT_QUINT, "OUT_QUINT"},
        {E::IN_OUT_QUINT, "IN_OUT_QUINT"},
        {E::IN_EXPO, "IN_EXPO"},
        {E::OUT_EXPO, "OUT_EXPO"},
        {E::IN_OUT_EXPO, "IN_OUT_EXPO"},
        {E::IN_CIRC, "IN_CIRC"},
        {E::OUT_CIRC, "OUT_CIRC"},
        {E::IN_OUT_CIRC, "IN_OUT_CIRC"},
        {E::IN_ELASTIC, "IN_ELASTIC"},
        {E::OUT_ELASTIC, "OUT_ELASTIC"},
        {E::IN_OUT_ELASTIC, "IN_OUT_ELASTIC"},
        {E::IN_BOUNCE, "IN_BOUNCE"},
        {E::OUT_BOUNCE, "OUT_BOUNCE"},
        {E::IN_OUT_BOUNCE, "IN_OUT_BOUNCE"},
        {E::NONE, "NONE"},
    };
};
