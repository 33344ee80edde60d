/*
 * Collects a controller description through chained calls that append to m_def, then hands it to
 * AnimatorController::Build. Parameters go straight into the description, while states and
 * transitions go into the last layer added. Transition and AnyStateTransition also record three
 * indices to the entry they appended, and the setting calls reach that entry through
 * CurrentTransition. The chain itself has no error result, so the first mistake is stored and
 * makes Build return null.
 */
#include "platform/anim/animator_controller_builder.h"

#include "platform/core/log.h"

namespace engine {

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) { m_def.name = std::move(name); }

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
    // The fields after the value keep their initialisers, so defaultKind stays Unset here and for
    // the other parameter types.
    m_def.parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
    // A double holds every 32-bit int exactly, so the default loses nothing on the way.
    m_def.parameters.push_back({std::move(name), AnimatorParameterType::Int, static_cast<double>(defaultValue)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
    m_def.parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0 : 0.0});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    m_def.parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name) {
    AnimatorLayerDef layer;
    layer.name = std::move(name);
    m_def.layers.push_back(std::move(layer));
    return *this;
}

AnimatorLayerDef& AnimatorControllerBuilder::CurrentLayer() {
    // Calling Layer before the first state leaves no extra "Base Layer" behind. The returned
    // reference points into a vector, so it must not be kept across another Layer call.
    if (m_def.layers.empty()) Layer("Base Layer");
    return m_def.layers.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float length, bool loop, float speed) {
    AnimatorStateDef s;
    s.name = std::move(name);
    s.hasClip = true;
    s.length = length;
    s.loop = loop;
    s.speed = speed;
    CurrentLayer().states.push_back(std::move(s));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::EmptyState(std::string name) {
    // hasClip stays false, which tells this state apart from State with a length of 0.
    AnimatorStateDef s;
    s.name = std::move(name);
    CurrentLayer().states.push_back(std::move(s));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
    // The name is stored without a lookup, so the state may be declared later in the chain.
    CurrentLayer().defaultState = std::move(name);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(const std::string& from, std::string to) {
    AnimatorLayerDef& layer = CurrentLayer();
    // Only the current layer is searched, and the first state of that name wins. The target name
    // is not looked up here, so it may be declared later.
    for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name != from) continue;
        AnimatorTransitionDef t;
        t.to = std::move(to);
        layer.states[i].transitions.push_back(std::move(t));
        // Indices are kept instead of a pointer because later calls can grow these vectors and
        // move their elements. The second transition of the first state in the first layer is
        // recorded as 0, 0, 1.
        m_transitionLayer = static_cast<int>(m_def.layers.size()) - 1;
        m_transitionState = static_cast<int>(i);
        m_transitionIndex = static_cast<int>(layer.states[i].transitions.size()) - 1;
        return *this;
    }
    Mistake("transition from unknown state '" + from + "' (declare the state first)");
    // Without this reset, the settings that follow would change the previous transition.
    m_transitionLayer = -1;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AnyStateTransition(std::string to) {
    AnimatorLayerDef& layer = CurrentLayer();
    AnimatorTransitionDef t;
    t.to = std::move(to);
    layer.anyState.push_back(std::move(t));
    m_transitionLayer = static_cast<int>(m_def.layers.size()) - 1;
    m_transitionState = -1;
    m_transitionIndex = static_cast<int>(layer.anyState.size()) - 1;
    return *this;
}

AnimatorTransitionDef* AnimatorControllerBuilder::CurrentTransition() {
    // Also reached after a failed Transition; its own message came first, so Mistake keeps that
    // one.
    if (m_transitionLayer < 0) {
        Mistake("a transition setting comes before any transition");
        return nullptr;
    }
    AnimatorLayerDef& layer = m_def.layers[static_cast<size_t>(m_transitionLayer)];
    auto& list =
        m_transitionState < 0 ? layer.anyState : layer.states[static_cast<size_t>(m_transitionState)].transitions;
    return &list[static_cast<size_t>(m_transitionIndex)];
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter, AnimatorConditionMode mode,
                                                           float threshold) {
    // Repeated calls append, and all the conditions must hold.
    if (auto* t = CurrentTransition()) t->conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    if (auto* t = CurrentTransition()) {
        // The flag separates an exit time of 0 from having none.
        t->hasExitTime = true;
        t->exitTime = normalizedTime;
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Duration(float normalizedDuration) {
    if (auto* t = CurrentTransition()) {
        t->duration = normalizedDuration;
        // Duration and FixedDuration write the same two fields, so the later call decides both
        // value and unit.
        t->fixedDuration = false;
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::FixedDuration(float seconds) {
    if (auto* t = CurrentTransition()) {
        t->duration = seconds;
        t->fixedDuration = true;
    }
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Offset(float normalizedTime) {
    if (auto* t = CurrentTransition()) t->offset = normalizedTime;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::CanTransitionToSelf(bool can) {
    if (auto* t = CurrentTransition()) t->canTransitionToSelf = can;
    return *this;
}

void AnimatorControllerBuilder::Mistake(std::string message) {
    // Later mistakes are often consequences of the first, so only the first is kept.
    if (m_mistake.empty()) m_mistake = std::move(message);
}

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build(std::string* error) const {
    std::string message;
    std::shared_ptr<const AnimatorController> controller;
    // A recorded mistake skips the controller's own checks, as the description is already
    // incomplete.
    if (!m_mistake.empty()) {
        message = "animator controller '" + m_def.name + "': " + m_mistake;
    } else {
        controller = AnimatorController::Build(m_def, &message);
    }
    // The caller's string is overwritten on success too, so an old message does not linger.
    if (error) {
        *error = message;
    } else if (!controller) {
        Log::Error(message);
    }
    return controller;
}

}  // namespace engine
