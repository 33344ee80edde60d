#pragma once
// Plays a state of an animator by name and calls back once when that state has
// finished: reached the end of its first pass, ended in a clip of no length, or been
// replaced on its layer by any other state. Sits next to the animator it drives.
//
// Per layer it keeps a record: pending (asked for, not yet seen running) → running →
// finished (callback called, layer no longer watched). A new Play on a layer replaces
// its record, dropping a callback that had not run. Each frame it walks the watched
// layers; it reads the animator's state as last evaluated, so it lags the animator by
// at most one frame whatever the order the two are ticked in.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace ZBGameplay {

class AnimatorHelper : public engine::Component {
public:
    struct AnimationHelperState {
        std::string animationName;
        int animationNameHash = -1;  // the animator's hash of the name, computed on first use

        int GetAnimNameHash();
        const std::string& ToString() const { return animationName; }

        static void DescribeFields(engine::FieldTable<AnimationHelperState>& t);
    };

    struct LayerData {
        // Each record keeps its own copy of the states it plays, so replacing or renaming
        // the helper's list does not disturb a record that is running.
        std::optional<AnimationHelperState> activeAnimationState;
        std::function<void()> animationCompleteCallback;
        float currentlClipTime = 0.0f;
        float startTime = 0.0f;
        std::optional<AnimationHelperState> nextAnimationState;
        bool animationFinished = false;
        bool animationStarted = false;
    };

    // Fields in declaration order.
    bool m_continueAnimationOnEnable = true;
    bool m_turnOnAnimatorOnEnable = true;
    engine::Handle<engine::Animator> m_animator;
    std::vector<AnimationHelperState> m_animStates;
    std::map<int, LayerData> m_animatorLayerDatas;
    std::vector<int> m_activeKeys;

    // Editor fields: m_continueAnimationOnEnable, m_turnOnAnimatorOnEnable, m_animator
    // ({"ref": path} or null), m_animStates (["Name", ...] or [{"animationName": "Name"}, ...]).
    static void DescribeFields(engine::FieldTable<AnimatorHelper>& t);

    // Plays a state of the list on a layer; onFinished runs once when it ends. With
    // crossFade > 0 the animator cross-fades over that normalised duration from offset 0
    // (startTime is not used), otherwise it plays from normalised time startTime.
    void Play(const std::string& animationName, std::function<void()> onFinished = {}, float startTime = 0.0f,
              bool checkIsPlayingFirst = false, float crossFade = 0.0f, int layer = 0);

    void SetStates(const std::vector<std::string>& allStates);
    // A bad index is a caller fault: logged and ignored.
    void ChangeAnimaState(int index, const std::string& animationName);
    const std::vector<AnimationHelperState>& AnimStates() const { return m_animStates; }
    void SetAnimator(engine::Animator* animator) { m_animator = animator; }
    engine::Animator* GetAnimator() const { return m_animator.get(); }
    // The helper does not enumerate the animator's states: always empty.
    std::vector<std::string> GetAnimationList() const { return {}; }
    bool HasAnimationStateWithName(const std::string& name) const;
    // Null when absent; valid until the list changes.
    AnimationHelperState* GetAnimStateFromAnimationName(const std::string& name);
    AnimationHelperState* GetAnimStateFromAnimationNameHash(int hash);

    // Empty when the layer has no record or no active state.
    std::string GetCurrentStateName(int layer) const;
    float GetCurrentStateNormalisedTime(int layer) const;

    void SetAnimatorSpeed(float speed);
    void StopAnimator();

    // Forwarded to the animator when there is one; nothing otherwise.
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetTrigger(const std::string& key);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlayAnimationInternal(const AnimationHelperState* state, std::function<void()> onFinished, float startTime,
                               float crossFade, int layer);
    void WatchLayer(int layer);
    static void MarkStarted(LayerData& record, AnimationHelperState state);
};

}  // namespace ZBGameplay
