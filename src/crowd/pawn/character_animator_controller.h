/*
 * Gives a character two calls, one for running and one for idle, that work on an animator either
 * assigned as a field or found when the component wakes. The string constants have to match the
 * state and parameter names in the animator's own data.
 */
#pragma once
// Running and idle animation of the simpler characters (the follower leader and the
// followers). Parameters are set only while an animator is attached.
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {
class Animator;
}

class CharacterAnimatorController : public engine::Component {
public:
    // States.
    static constexpr const char* ANIM_FALL_OVER = "FallOver";
    static constexpr const char* ANIM_GET_UP = "GetUp";
    static constexpr const char* ANIM_IDLE_BLEND_TREE = "Idle Blend Tree";
    static constexpr const char* ANIM_RUN_WALK_BLEND_TREE = "RunWalkBlendTree";
    static constexpr const char* ANIM_WALK = "Walk";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIM_IDLE2 = "Idle2";
    static constexpr const char* ANIM_IDLE3 = "Idle3";
    static constexpr const char* ANIM_IDLE4 = "Idle4";
    static constexpr const char* ANIM_IDLE5 = "Idle5";
    static constexpr const char* ANIM_IDLE6 = "Idle6";
    static constexpr const char* ANIM_IDLE7 = "Idle7";
    static constexpr const char* ANIM_IDLE_NULL = "IdleNull";
    static constexpr const char* ANIM_SHUFFLE = "Shuffle";
    static constexpr const char* ANIM_STANDING = "Standing";
    static constexpr const char* ANIM_THROW = "Throw";
    // Parameters.
    static constexpr const char* PARAM_RUNNING = "Running";
    // The one running flag this class sets; PlayIdleAnim clears the same flag that PlayRunningAnim
    // raised.
    static constexpr const char* PARAM_RUNNING2 = "Running2";
    static constexpr const char* PARAM_RUNNING3 = "Running3";
    static constexpr const char* PARAM_RUNNING4 = "Running4";
    // Same text as ANIM_FALL_OVER, but this names a parameter and that a state, so the two are not
    // interchangeable in animator calls.
    static constexpr const char* PARAM_FALL_OVER = "FallOver";
    static constexpr const char* PARAM_GET_UP = "GetUp";
    static constexpr const char* PARAM_IDLE_BLEND = "IdleBlend";
    static constexpr const char* PARAM_RUN_WALK_BLEND = "RunWalkBlend";

    static void DescribeFields(engine::FieldTable<CharacterAnimatorController>& t);

    void PlayRunningAnim();
    void PlayIdleAnim();

    // An assigned animator wins: Awake looks for one only when this handle is empty.
    engine::Handle<engine::Animator> m_characterAnimator;

protected:
    void Awake() override;
};
