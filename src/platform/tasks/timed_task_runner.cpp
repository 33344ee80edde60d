#include "platform/tasks/timed_task_runner.h"

#include "platform/core/scene_manager.h"
#include "platform/tasks/task_scheduler.h"

namespace engine {

bool TimedTaskRunner::IsRunning(TaskHandle handle) const { return world().tasks().IsRunning(handle); }

void TimedTaskRunner::Init() {
    // Delayed actions, tweens and fades must not end because a scene was replaced.
    world().scenes().DontDestroyOnLoad(gameObject());
}

}  // namespace engine
