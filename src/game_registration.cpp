#include "game_registration.h"

#include "platform/core/component_registry.h"
#include "platform/tasks/timed_task_runner.h"

void RegisterAllComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::TimedTaskRunner>("TimedTaskRunner");
}

bool CheckRequiredAssets(std::string& error) {
    error.clear();
    return true;
}
