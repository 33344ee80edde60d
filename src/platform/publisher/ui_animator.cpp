/*
 * Plays keyframed UI states by turning elapsed time into a pose. PlayAnimation picks a state by
 * name and applies its first pose at once; after that, Update feeds frame time to Advance, which
 * moves the clock, wraps or ends the state, and has Apply sample each track that has keys. The
 * playing state is remembered by name and looked up again on each Advance, so replacing it through
 * AddState takes effect mid-play.
 */
#include "platform/publisher/ui_animator.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {
namespace {

Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

// Linear between keyframes, held before the first and after the last.
template <class V>
V Sample(const std::vector<UIKeyframe<V>>& keys, float time) {
    // Needs at least one key; Apply skips empty tracks before calling.
    if (time <= keys.front().t) return keys.front().v;
    for (size_t i = 1; i < keys.size(); ++i) {
        // With keys 1 at 0 s and 2 at 0.5 s, time 0.25 gives u = 0.5 and the value 1.5. The strict
        // comparison makes the later of two keys sharing a time win once that time is reached,
        // except at the very first key.
        if (time < keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            float u = span > 0.0f ? (time - keys[i - 1].t) / span : 1.0f;
            return Mix(keys[i - 1].v, keys[i].v, u);
        }
    }
    return keys.back().v;
}

template <class V>
float LastKeyTime(const std::vector<UIKeyframe<V>>& keys) {
    // Starting from zero lets an empty track add nothing to the duration.
    float t = 0.0f;
    for (const auto& k : keys) t = std::max(t, k.t);
    return t;
}

}  // namespace

float UIAnimationState::Duration() const {
    return std::max({LastKeyTime(scale), LastKeyTime(position), LastKeyTime(alpha), LastKeyTime(colour)});
}

void UIAnimator::Awake() {
    m_restPosition = transform().localPosition();
    m_restCaptured = true;
}

// A state already started by other code takes precedence over the default.
void UIAnimator::Start() {
    if (!m_defaultState.empty() && m_current.empty()) PlayAnimation(m_defaultState);
}

void UIAnimator::Update() {
    const Time& time = world().time();
    Advance(m_useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

// The pointer leads into m_states, so it must not be kept across an AddState that may grow the
// vector.
const UIAnimationState* UIAnimator::FindState(std::string_view name) const {
    for (const auto& s : m_states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool UIAnimator::HasState(std::string_view stateName) const { return FindState(stateName) != nullptr; }

void UIAnimator::AddState(UIAnimationState state) {
    for (auto& s : m_states) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    m_states.push_back(std::move(state));
}

void UIAnimator::PlayAnimation(std::string_view stateName, Callback onFinished) {
    const UIAnimationState* state = FindState(stateName);
    // An unknown name leaves the current play and its callback running.
    if (!state) {
        Log::Error(gameObject().Path(), "UIAnimator has no state \"" + std::string(stateName) + "\"");
        if (onFinished) onFinished();
        return;
    }
    if (!m_restCaptured) Awake();
    m_current = state->name;
    m_time = 0.0f;
    m_playing = true;
    m_onFinished = std::move(onFinished);
    // A non-looping state of zero duration finishes here, so its callback runs before
    // PlayAnimation returns.
    Advance(0.0f);
}

void UIAnimator::Advance(float dt) {
    if (!m_playing) return;
    const UIAnimationState* state = FindState(m_current);
    if (!state) {
        m_playing = false;
        return;
    }
    float duration = state->Duration();
    m_time += std::max(0.0f, dt);
    if (state->loop) {
        // With duration 2, a clock of 1.9 plus a step of 0.3 wraps to 0.2. Zero duration must skip
        // the subtraction, which would never end.
        if (duration > 0.0f) {
            while (m_time >= duration) m_time -= duration;
        }
        Apply(*state, m_time);
        return;
    }
    if (m_time < duration) {
        Apply(*state, m_time);
        return;
    }
    m_time = duration;
    Apply(*state, duration);
    m_playing = false;
    // The member is emptied before the call because the callback may start another state and store
    // a new one.
    Callback done = std::move(m_onFinished);
    m_onFinished = {};
    if (done) done();
}

void UIAnimator::Apply(const UIAnimationState& state, float time) {
    Transform& t = transform();
    if (!state.scale.empty()) {
        m_scale = Sample(state.scale, time);
        t.SetLocalScale(m_scale);
    }
    if (!state.position.empty()) {
        m_offset = Sample(state.position, time);
        t.SetLocalPosition(m_restPosition + m_offset);
    }
    if (!state.alpha.empty()) {
        m_alpha = Sample(state.alpha, time);
        // The sampled value is kept even without a CanvasGroup, so CurrentAlpha still reports it.
        if (auto* group = GetComponent<CanvasGroup>()) group->SetAlpha(m_alpha);
    }
    if (!state.colour.empty()) {
        m_colour = Sample(state.colour, time);
        if (auto* graphic = GetComponent<Graphic>()) graphic->SetColor(m_colour);
    }
}

}  // namespace engine
