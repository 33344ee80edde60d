/*
 * Play checks a request and stores it as the layer's record, then starts the animator; from there
 * Update compares the animator's reported state with that record every frame. States are matched
 * by name hash, which each list entry computes once and keeps. m_animatorLayerDatas holds a record
 * for each layer ever played, while m_activeKeys holds just the layers still being watched. A
 * finished record therefore stays available to OnEnable and GetCurrentStateName after Update has
 * stopped looking at its layer.
 */
#include "util/animation/animator_helper.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace ZBGameplay {

int AnimatorHelper::AnimationHelperState::GetAnimNameHash() {
    // -1 marks a hash not computed yet, so code that changes animationName must also set the hash
    // back to -1.
    if (animationNameHash == -1) animationNameHash = engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

void AnimatorHelper::AnimationHelperState::DescribeFields(engine::FieldTable<AnimationHelperState>& t) {
    t.Field("animationName", &AnimationHelperState::animationName);
}

void AnimatorHelper::DescribeFields(engine::FieldTable<AnimatorHelper>& t) {
    t.Field("m_continueAnimationOnEnable", &AnimatorHelper::m_continueAnimationOnEnable)
        .Field("m_turnOnAnimatorOnEnable", &AnimatorHelper::m_turnOnAnimatorOnEnable)
        .Field("m_animator", &AnimatorHelper::m_animator)
        .Custom("m_animStates", [](AnimatorHelper& h, const engine::AssetNode& n, engine::LoadContext& ctx) {
            // Anything but an array is refused before the current list is touched.
            if (!n.IsArray()) return ctx.Fail(std::string("expected an array of state names, got ") + n.kindName());
            std::vector<AnimationHelperState> states(n.size());
            const std::string field = ctx.field;
            for (size_t i = 0; i < n.size(); ++i) {
                // The index is added to the field name, as in "m_animStates[2]", so that an error
                // raised while reading an entry can point at it.
                ctx.field = field + "[" + std::to_string(i) + "]";
                if (n[i].IsString()) {
                    states[i].animationName = n[i].AsString();
                } else if (!engine::FieldCodec<AnimationHelperState>::Read(n[i], states[i], ctx)) {
                    return false;
                }
            }
            ctx.field = field;
            // The list is swapped in only after every entry has been read; a bad entry returns
            // earlier and leaves the old list whole.
            h.m_animStates = std::move(states);
            return true;
        });
}

// ---- lifecycle ----------------------------------------------------------------------

void AnimatorHelper::Awake() {
    // An animator already assigned wins; the one on the same object is only the fallback.
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
}

void AnimatorHelper::OnEnable() {
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    // The flag is written either way, so false switches the animator off here.
    animator->SetEnabled(m_turnOnAnimatorOnEnable);
    if (!m_continueAnimationOnEnable) return;
    // An animator coming back on starts over from its defaults; put each layer back
    // where the helper last saw it. Callbacks stay with their records.
    for (auto& [layer, record] : m_animatorLayerDatas) {
        // Finished layers are put back too: a state last seen at 1.02 resumes there instead of
        // running through again.
        if (record.activeAnimationState) {
            animator->Play(record.activeAnimationState->GetAnimNameHash(), layer, record.currentlClipTime);
        } else if (record.nextAnimationState) {
            // Not seen running yet: its own start time, not the time of the state it replaces.
            animator->Play(record.nextAnimationState->GetAnimNameHash(), layer, record.startTime);
        }
    }
}

// The records and their callbacks are left alone, which is what lets OnEnable pick up where the
// layers were.
void AnimatorHelper::OnDisable() {
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

// Takes the state by value because Update passes the record's own nextAnimationState, which is
// reset here; a reference would be left pointing at an emptied optional.
void AnimatorHelper::MarkStarted(LayerData& record, AnimationHelperState state) {
    record.activeAnimationState = std::move(state);
    record.nextAnimationState.reset();
    // Stands in until the next Update reads the real time, in case OnEnable needs it before then.
    record.currentlClipTime = record.startTime;
    record.animationFinished = false;
    record.animationStarted = true;
}

void AnimatorHelper::Update() {
    // Layers that callbacks start watching during the walk wait for the next frame.
    const std::vector<int> layers = m_activeKeys;
    for (int layer : layers) {
        // Fetched for each layer, since a callback run for an earlier one may have removed or
        // changed the animator.
        engine::Animator* animator = m_animator.get();
        if (!animator) return;
        auto it = m_animatorLayerDatas.find(layer);
        if (it == m_animatorLayerDatas.end()) continue;
        LayerData& record = it->second;

        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
        // Saved for OnEnable, which has no other note of how far the layer had got.
        record.currentlClipTime = info.normalizedTime;

        if (record.nextAnimationState) {
            if (info.shortNameHash == record.nextAnimationState->GetAnimNameHash()) {
                MarkStarted(record, *record.nextAnimationState);
            }
            // A pending record is not tested for an end: the animator may still report the state
            // being left, which would look like a replacement and fire the callback too soon. A
            // state first seen now is tested from the next frame on.
            continue;
        }

        const int activeHash = record.activeAnimationState ? record.activeAnimationState->GetAnimNameHash() : -1;
        if (!record.animationFinished) {
            const auto clips = animator->GetCurrentAnimatorClipInfo(layer);
            const bool zeroLengthClip = !clips.empty() && clips[0].length == 0.0f;
            // Three ways to end: another state is on the layer, the first pass is over (0.98 goes
            // on, 1.02 ends), or the first clip has zero length. An empty clip list does not count
            // as zero length.
            if (info.shortNameHash != activeHash || info.normalizedTime >= 1.0f || zeroLengthClip) {
                record.animationFinished = true;
                // Unwatched before the callback runs. If the callback plays something on this
                // layer, WatchLayer adds it again; erasing afterwards would lose that new watch.
                m_activeKeys.erase(std::remove(m_activeKeys.begin(), m_activeKeys.end(), layer), m_activeKeys.end());
                if (record.animationCompleteCallback) {
                    // Taken out first: it runs once, and it may replace this very record.
                    std::function<void()> callback = std::move(record.animationCompleteCallback);
                    // A moved-from std::function has an unspecified value, so it is emptied
                    // explicitly.
                    record.animationCompleteCallback = nullptr;
                    callback();
                }
                // The callback may have put a new record here, and info was read before that, so
                // nothing more is judged this frame.
                continue;
            }
        }
        if (info.shortNameHash != activeHash) {
            if (AnimationHelperState* state = GetAnimStateFromAnimationNameHash(info.shortNameHash)) {
                MarkStarted(record, *state);
            }
        }
    }
}

// ---- playing ------------------------------------------------------------------------

void AnimatorHelper::Play(const std::string& animationName, std::function<void()> onFinished, float startTime,
                          bool checkIsPlayingFirst, float crossFade, int layer) {
    // All the checks come before any record is changed. A refused call leaves the layer's current
    // record and its callback in place, and its own onFinished is dropped uncalled.
    engine::Animator* animator = m_animator.get();
    if (!animator) {
        engine::Log::Error(gameObject().Path(), "AnimatorHelper.Play(\"" + animationName + "\"): no animator");
        return;
    }
    // A disabled animator refuses quietly, so after StopAnimator a Play does nothing until the
    // animator is enabled again.
    if (!animator->enabled()) return;
    // Asks the animator, not the record, so it also holds for a state the helper did not start.
    if (checkIsPlayingFirst && animator->GetCurrentAnimatorStateInfo(layer).IsName(animationName)) return;
    if (!gameObject().activeInHierarchy()) return;
    AnimationHelperState* state = GetAnimStateFromAnimationName(animationName);
    if (!state) {
        engine::Log::Warning("[" + gameObject().Path() + "] AnimatorHelper.Play: '" + animationName +
                             "' is not in the helper's state list");
        return;
    }
    // Being in the helper's list does not prove that the animator has the state on this layer. A
    // record for a state that is never seen would stay pending.
    if (!animator->HasState(layer, state->GetAnimNameHash())) {
        engine::Log::Warning("[" + gameObject().Path() + "] AnimatorHelper.Play: the animator has no state '" +
                             animationName + "' on layer " + std::to_string(layer));
        return;
    }
    PlayAnimationInternal(state, std::move(onFinished), startTime, crossFade, layer);
}

void AnimatorHelper::PlayAnimationInternal(const AnimationHelperState* state, std::function<void()> onFinished,
                                           float startTime, float crossFade, int layer) {
    // With nothing to play, the callback runs at once, so a caller waiting for the end is not left
    // hanging.
    if (!state) {
        if (onFinished) onFinished();
        return;
    }
    AnimationHelperState playing = *state;  // the list may change under a callback
    const int hash = playing.GetAnimNameHash();
    LayerData record;
    record.nextAnimationState = playing;
    record.animationCompleteCallback = std::move(onFinished);
    record.startTime = startTime;
    // The record starts out pending; Update marks it running once the animator reports this hash.
    m_animatorLayerDatas[layer] = std::move(record);
    WatchLayer(layer);
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    if (crossFade > 0.0f) {
        animator->CrossFade(hash, crossFade, layer, 0.0f);
    } else {
        animator->Play(hash, layer, startTime);
    }
}

void AnimatorHelper::WatchLayer(int layer) {
    // Keeps each layer in the list at most once, so Update handles it once per frame.
    if (std::find(m_activeKeys.begin(), m_activeKeys.end(), layer) == m_activeKeys.end()) m_activeKeys.push_back(layer);
}

// ---- the state list -----------------------------------------------------------------

void AnimatorHelper::SetStates(const std::vector<std::string>& allStates) {
    m_animStates.clear();
    m_animStates.reserve(allStates.size());
    // Only the name is given, so each hash starts at -1 and is computed on first use.
    for (const auto& name : allStates) m_animStates.push_back({name});
}

void AnimatorHelper::ChangeAnimaState(int index, const std::string& animationName) {
    // The negative test comes first, so the cast to size_t only sees values from 0 up.
    if (index < 0 || static_cast<size_t>(index) >= m_animStates.size()) {
        engine::Log::Error(gameObject().Path(), "AnimatorHelper.ChangeAnimaState: index " + std::to_string(index) +
                                                    " is outside the list of " + std::to_string(m_animStates.size()));
        return;
    }
    m_animStates[static_cast<size_t>(index)].animationName = animationName;
    // Without this reset the entry would be found by its new name but still play the state of the
    // old one.
    m_animStates[static_cast<size_t>(index)].animationNameHash = -1;
}

bool AnimatorHelper::HasAnimationStateWithName(const std::string& name) const {
    return std::any_of(m_animStates.begin(), m_animStates.end(),
                       [&](const AnimationHelperState& s) { return s.animationName == name; });
}

// With duplicate names the first entry wins. The hash is filled in before the entry is returned.
AnimatorHelper::AnimationHelperState* AnimatorHelper::GetAnimStateFromAnimationName(const std::string& name) {
    for (auto& s : m_animStates) {
        if (s.animationName == name) {
            s.GetAnimNameHash();
            return &s;
        }
    }
    return nullptr;
}

AnimatorHelper::AnimationHelperState* AnimatorHelper::GetAnimStateFromAnimationNameHash(int hash) {
    for (auto& s : m_animStates) {
        // Computes missing hashes as it searches, so the lookup can write to the list's entries.
        if (s.GetAnimNameHash() == hash) return &s;
    }
    return nullptr;
}

// ---- reading and forwarding ---------------------------------------------------------

std::string AnimatorHelper::GetCurrentStateName(int layer) const {
    auto it = m_animatorLayerDatas.find(layer);
    // A pending layer gives an empty name even while the animator still shows the previous state;
    // a finished one keeps its name until the next Play.
    if (it == m_animatorLayerDatas.end() || !it->second.activeAnimationState) return {};
    return it->second.activeAnimationState->animationName;
}

float AnimatorHelper::GetCurrentStateNormalisedTime(int layer) const {
    const engine::Animator* animator = m_animator.get();
    // Read live from the animator, so unlike the name it does not depend on the helper having a
    // record; 0 without an animator.
    return animator ? animator->GetCurrentAnimatorStateInfo(layer).normalizedTime : 0.0f;
}

void AnimatorHelper::SetAnimatorSpeed(float speed) {
    if (engine::Animator* animator = m_animator.get()) animator->SetSpeed(speed);
}

void AnimatorHelper::StopAnimator() {
    // Records and watched layers stay as they are; this only switches the animator off.
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

void AnimatorHelper::SetBool(const std::string& key, bool value) {
    if (engine::Animator* animator = m_animator.get()) animator->SetBool(key, value);
}

void AnimatorHelper::SetInt(const std::string& key, int value) {
    if (engine::Animator* animator = m_animator.get()) animator->SetInteger(key, value);
}

void AnimatorHelper::SetFloat(const std::string& key, float value) {
    if (engine::Animator* animator = m_animator.get()) animator->SetFloat(key, value);
}

void AnimatorHelper::SetTrigger(const std::string& key) {
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(key);
}

}  // namespace ZBGameplay
