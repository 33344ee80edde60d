#pragma once
// Small value types shared by animator controllers and the Animator component.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/field_codec.h"

namespace engine {

// 32-bit FNV-1a of the name's bytes. Fixed by the algorithm, so the same name gives
// the same hash on every run and machine; state and parameter hashes may be stored.
constexpr int AnimatorStringHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

// If / IfNot test a bool (If also a trigger); the others compare a number to the threshold.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

// Which clock advances the animator: scaled game time or real time (menus during a pause).
enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr bool defined = true;
    static constexpr std::pair<AnimatorParameterType, const char*> values[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Int, "Int"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"}};
};

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<AnimatorConditionMode, const char*> values[] = {
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
};

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<AnimatorUpdateMode, const char*> values[] = {
        {AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
};

const char* ToString(AnimatorParameterType type);
const char* ToString(AnimatorConditionMode mode);

// The motion a state plays. Only its timing matters here: there is no pose.
struct AnimatorClip {
    std::string name;
    float length = 0.0f;  // seconds
};

// A layer's current or next state as the animator last evaluated it. A default
// (all zero) value means "no state": no controller, a bad layer or no next state.
struct AnimatorStateInfo {
    int shortNameHash = 0;  // hash of the state's name
    int fullPathHash = 0;   // hash of "<layer name>.<state name>"
    // Passes of the clip since the state was entered: 0 at the start, 1 at the end of
    // the first pass, and it keeps growing (loops and held non-looping states alike).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass; 0 for a state with no clip or a zero-length clip
    float speed = 1.0f;   // the state's own speed multiplier
    bool loop = false;

    bool IsName(std::string_view name) const {
        int h = AnimatorStringHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
    // Where in the clip the pose is: wraps for loops, holds the end for the others.
    float ClipProgress() const;
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // 0 at the start of the cross-fade, 1 when the next state takes over
    float duration = 0.0f;        // seconds
    bool anyState = false;        // started by an "any state" transition
};

}  // namespace engine
