#include "game_registration.h"

#include "flow/config/config_params.h"
#include "platform/core/component_registry.h"
#include "platform/render/render_registration.h"
#include "platform/tasks/timed_task_runner.h"
#include "util/animation/animation_registration.h"
#include "util/math/util_math_registration.h"

void RegisterAllComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::TimedTaskRunner>("TimedTaskRunner");
    engine::RegisterRenderDataComponents();
    RegisterUtilMathComponents();
    RegisterAnimationComponents();
}

bool CheckRequiredAssets(std::string& error) {
    error.clear();
    // Every reader of the tuning values expects them: without them the game cannot start.
    if (!ConfigParams::Instance()) {
        error = ConfigParams::LoadError();
        if (error.empty()) error = "the tuning configuration 'ConfigParams' could not be loaded";
        return false;
    }
    return true;
}
