#pragma once
// Runs an animator controller on a scene object: parameter values, the current state
// of each layer with its normalised time, transitions taken from the controller's data,
// and cross-fades. There is no skeletal pose; readers (ragdoll, renderer, UI) take the
// state's name and normalised time.
//
// Evaluation order. The animator evaluates once per frame in its own Update, with the
// frame's scaled time (or real time in UnscaledTime mode) times speed(). Components
// ticked after it in the frame (those created later, such as a helper added after its
// animator) read this frame's result; those ticked before it read the previous frame's.
// Play and CrossFade are requests applied at the start of the next evaluation, so a
// request never changes what other code reads during the frame it was made in; the
// last request of a frame wins on each layer. Parameter writes take effect at once and
// are read by the next evaluation.
//
// One evaluation, per layer: apply the pending request; advance the current state (and
// the next one while cross-fading); a finished cross-fade hands over to the next state;
// otherwise the layer's transitions are tried, any-state ones first, then the current
// state's, in order, and the first whose conditions hold (and whose exit time has come)
// starts; the triggers it tested are consumed. No transition is tried while a cross-fade
// runs, and at most one starts per layer and evaluation.
//
// Disabling the animator stops evaluation; enabling it again starts over from the
// default states and parameter values unless keepStateOnDisable is set.
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_types.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {

class Animator : public Component {
public:
    // Play's default time: keep a state that is already playing, else start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    static constexpr int StringToHash(std::string_view name) { return AnimatorStringHash(name); }

    Animator();
    ~Animator() override;

    // --- controller ---
    // Every layer goes to its default state at time 0 and the parameters to their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads the controller asset by resource path; an error names the object and the file.
    bool SetControllerPath(std::string_view resourcePath);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_asset; }
    const std::string& controllerPath() const { return m_controller; }
    // Back to the default states and parameter values.
    void Rebind();

    // --- parameters (an unknown name or a wrong type is reported once per animator) ---
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    // Bools, and whether a trigger is set.
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    bool HasParameter(int hash) const;

    // --- layers and states (a bad layer index is a caller fault: logged, empty result) ---
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
    const std::string& GetLayerName(int layer) const;
    bool HasState(int layer, int stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being cross-faded to; empty when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state's clips (none or one); valid while the controller is kept.
    std::span<const AnimatorClip> GetCurrentAnimatorClipInfo(int layer) const;
    std::span<const AnimatorClip> GetNextAnimatorClipInfo(int layer) const;
    // The current state's name, or empty text.
    const std::string& GetCurrentStateName(int layer) const;

    // --- playing (layer -1: the first layer that has the state) ---
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fade over a duration normalised to the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // Cross-fade over seconds, the target starting the given seconds into its clip.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
    bool keepStateOnDisable() const { return m_keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

    // Evaluates once over deltaTime seconds (before speed). The per-frame tick calls it;
    // code may call it to step an animator by hand, enabled or not.
    void Update(float deltaTime);

    // Editor fields: m_controller (resource path; loaded with the asset, so a broken
    // controller fails the asset's load), m_speed, m_updateMode, m_keepStateOnDisable.
    static void DescribeFields(FieldTable<Animator>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Request {
        enum class Kind : uint8_t { None, Play, CrossFade };
        Kind kind = Kind::None;
        int state = -1;
        float time = 0.0f;      // Play: normalised time or kKeepTime; CrossFade: offset
        float duration = 0.0f;  // CrossFade
        bool fixed = false;     // CrossFade: duration and offset in seconds
    };
    struct LayerState {
        int current = 0;
        double time = 0.0;  // normalised
        int next = -1;
        double nextTime = 0.0;
        float transitionDuration = 0.0f;  // seconds
        float transitionElapsed = 0.0f;
        bool transitionFromAnyState = false;
        Request pending;
    };

    const AnimatorController::Layer* FindLayer(int layer, const char* operation) const;
    // The parameter's value when it exists with a fitting type; else reports once and returns null.
    ParameterValue* Writable(int hash, std::string_view name, const char* operation, AnimatorParameterType type,
                             AnimatorParameterType alsoAccepted);
    const ParameterValue* Readable(int hash, std::string_view name, const char* operation, AnimatorParameterType type,
                                   AnimatorParameterType alsoAccepted) const;
    void Report(const char* operation, int key, const std::string& message) const;
    // Resolves layer -1 and the state; reports and returns false when there is none.
    bool Resolve(int stateHash, std::string_view name, int& layer, int& state, const char* operation) const;
    void Evaluate(size_t layer, float dt);
    void Apply(size_t layer);
    void StartTransition(size_t layer, int target, float durationSeconds, double offset, bool fromAnyState);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    static bool ExitTimeReached(const AnimatorController::State& s, const AnimatorController::Transition& t,
                                double before, double after);
    static double Advance(const AnimatorController::State& s, double time, float dt);
    static AnimatorStateInfo Info(const AnimatorController::Layer& layer, int state, double time);
    void PlayNamed(int stateHash, std::string_view name, int layer, float normalizedTime);
    void CrossFadeNamed(int stateHash, std::string_view name, float duration, int layer, float offset, bool fixed);

    std::string m_controller;  // resource path of the controller asset
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_keepStateOnDisable = false;

    std::shared_ptr<const AnimatorController> m_asset;
    std::vector<ParameterValue> m_values;
    std::vector<LayerState> m_layers;
    bool m_wasDisabled = false;
    // (operation, key) pairs already reported, so a fault repeated every frame logs once.
    mutable std::vector<uint64_t> m_reported;
};

}  // namespace engine
