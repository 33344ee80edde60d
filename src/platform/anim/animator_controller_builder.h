#pragma once
// Writes a controller description in code, for tests and objects made at run time:
//
//   auto controller = engine::AnimatorControllerBuilder("Door")
//       .Bool("Open")
//       .State("Closed", 1.0f, true)
//       .State("Opening", 0.5f)
//       .Transition("Closed", "Opening").When("Open", engine::AnimatorConditionMode::If).Duration(0.2f)
//       .Transition("Opening", "Closed").ExitTime(1.0f)
//       .Build();
//
// States go into the current layer ("Base Layer" unless Layer() named another). The
// transition calls (When, ExitTime, Duration, ...) refine the latest transition.
// Mistakes are kept and reported by Build, like those of an asset.
#include <memory>
#include <string>

#include "platform/anim/animator_controller.h"

namespace engine {

class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name = "in-memory");

    AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.0f);
    AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(std::string name);

    AnimatorControllerBuilder& Layer(std::string name);
    // A state with a clip of the given length (0 is a clip that takes no time).
    AnimatorControllerBuilder& State(std::string name, float length, bool loop = false, float speed = 1.0f);
    // A state with no clip.
    AnimatorControllerBuilder& EmptyState(std::string name);
    AnimatorControllerBuilder& DefaultState(std::string name);

    AnimatorControllerBuilder& Transition(const std::string& from, std::string to);
    AnimatorControllerBuilder& AnyStateTransition(std::string to);
    AnimatorControllerBuilder& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);
    AnimatorControllerBuilder& Duration(float normalizedDuration);
    AnimatorControllerBuilder& FixedDuration(float seconds);
    AnimatorControllerBuilder& Offset(float normalizedTime);
    AnimatorControllerBuilder& CanTransitionToSelf(bool can = true);

    // Null on a fault; the message goes to error, or to the error log when error is null.
    std::shared_ptr<const AnimatorController> Build(std::string* error = nullptr) const;
    const AnimatorControllerDef& def() const { return m_def; }

private:
    AnimatorLayerDef& CurrentLayer();
    AnimatorTransitionDef* CurrentTransition();
    void Mistake(std::string message);

    AnimatorControllerDef m_def;
    // Where the latest transition lives: layer, state (-1 for any state) and index.
    int m_transitionLayer = -1, m_transitionState = -1, m_transitionIndex = -1;
    std::string m_mistake;
};

}  // namespace engine
