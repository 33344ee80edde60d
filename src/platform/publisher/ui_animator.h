#pragma once
// Named animation states of a UI element: each state is a set of keyframed tracks
// (scale, position offset from the element's rest position, alpha, colour) over
// time. Playing a state samples its tracks every frame into the element's transform,
// its CanvasGroup alpha and its Graphic colour; a track left empty leaves that
// channel alone. When a non-looping state reaches its end, the pose holds and the
// finished callback of that play runs once. Playing another state first drops the
// earlier callback: the earlier play never finished.
//
// Editor fields: "m_states" (array of {"name", "loop", "scale", "position", "alpha",
// "colour"}, each track an array of {"t", "v"}), "m_defaultState" (played on the
// first tick, may be empty), "m_useUnscaledTime" (default true: menus animate while
// the game is paused).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {

template <class V>
struct UIKeyframe {
    float t = 0.0f;
    V v{};
    static void DescribeFields(FieldTable<UIKeyframe>& table) {
        table.Field("t", &UIKeyframe::t).Field("v", &UIKeyframe::v);
    }
};

struct UIAnimationState {
    std::string name;
    bool loop = false;
    std::vector<UIKeyframe<Vector3>> scale;
    std::vector<UIKeyframe<Vector3>> position;
    std::vector<UIKeyframe<float>> alpha;
    std::vector<UIKeyframe<Color>> colour;

    static void DescribeFields(FieldTable<UIAnimationState>& t) {
        t.Field("name", &UIAnimationState::name)
            .Field("loop", &UIAnimationState::loop)
            .Field("scale", &UIAnimationState::scale)
            .Field("position", &UIAnimationState::position)
            .Field("alpha", &UIAnimationState::alpha)
            .Field("colour", &UIAnimationState::colour);
    }
    // The time of the last keyframe of any track.
    float Duration() const;
};

class UIAnimator : public Component {
public:
    using Callback = std::function<void()>;

    static void DescribeFields(FieldTable<UIAnimator>& t) {
        t.Field("m_states", &UIAnimator::m_states)
            .Field("m_defaultState", &UIAnimator::m_defaultState)
            .Field("m_useUnscaledTime", &UIAnimator::m_useUnscaledTime);
    }

    // Starts the named state from its beginning. An unknown state is logged and
    // onFinished runs at once, so a flow waiting on it goes on.
    void PlayAnimation(std::string_view stateName, Callback onFinished = {});
    void AddState(UIAnimationState state);
    bool HasState(std::string_view stateName) const;

    const std::string& CurrentStateName() const { return m_current; }
    bool IsPlaying() const { return m_playing; }
    float StateTime() const { return m_time; }

    // The last sampled pose (what the renderer draws).
    Vector3 CurrentScale() const { return m_scale; }
    Vector3 CurrentPositionOffset() const { return m_offset; }
    float CurrentAlpha() const { return m_alpha; }
    Color CurrentColour() const { return m_colour; }

    // Moves the state on by dt seconds; the frame does this in Update.
    void Advance(float dt);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    const UIAnimationState* FindState(std::string_view name) const;
    void Apply(const UIAnimationState& state, float time);

    std::vector<UIAnimationState> m_states;
    std::string m_defaultState;
    bool m_useUnscaledTime = true;

    std::string m_current;
    float m_time = 0.0f;
    bool m_playing = false;
    Callback m_onFinished;
    bool m_restCaptured = false;
    Vector3 m_restPosition;
    Vector3 m_scale = Vector3::one();
    Vector3 m_offset;
    float m_alpha = 1.0f;
    Color m_colour = Color::white();
};

}  // namespace engine
