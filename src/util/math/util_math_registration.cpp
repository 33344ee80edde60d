/*
 * Enters four toolkit components into the one shared registry, each under its class name without
 * the namespace; the string is separate from the type, so renaming a class leaves it unchanged.
 */
#include "util/math/util_math_registration.h"

#include "platform/core/component_registry.h"
#include "util/math/oscillate.h"
#include "util/math/rotate.h"
#include "util/recorders/movement_recorder.h"
#include "util/recorders/speed_recorder.h"

void RegisterUtilMathComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ZBGameplay::Oscillate>("Oscillate");
    registry.Register<ZBGameplay::Rotate>("Rotate");
    registry.Register<ZBGameplay::SpeedRecorder>("SpeedRecorder");
    registry.Register<ZBGameplay::MovementRecorder>("MovementRecorder");
}
