#include "platform/tasks/timed_task_runner.h"

#include "platform/tasks/task_scheduler.h"

namespace engine {

bool TimedTaskRunner::IsRunning(TaskHandle handle) const { return world().tasks().IsRunning(handle); }

}  // namespace engine
