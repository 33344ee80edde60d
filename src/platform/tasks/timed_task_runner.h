#pragma once
// The shared runner for tasks that belong to no particular component (tweens started
// through AutoExtensions, delayed actions of the services). Once established it moves
// its object into the persistent scene, so its tasks run until they end or are
// stopped, whatever scenes come and go.
#include "platform/core/singleton_component.h"
#include "platform/tasks/timed_task.h"

namespace engine {

class TimedTaskRunner : public SingletonComponent<TimedTaskRunner> {
public:
    TaskHandle Run(TimedTask task) { return StartTask(std::move(task)); }
    void Stop(TaskHandle handle) { StopTask(handle); }
    bool IsRunning(TaskHandle handle) const;
    void StopAll() { StopAllTasks(); }

protected:
    void Init() override;
};

}  // namespace engine
