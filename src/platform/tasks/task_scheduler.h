#pragma once
// Steps every running timed task once per frame. Entries keep their start order,
// so when two tasks drive the same target the later-started one wins the frame.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tasks/timed_task.h"

namespace engine {

class World;

struct TaskEntry {
    TimedTask::Handle root;
    std::coroutine_handle<> leaf;  // the innermost task now waiting
    ObjectId owner;                // component that runs it; invalid for none
    uint32_t slot = 0;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the wait was made
    double waitUntil = 0.0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class TaskScheduler {
public:
    explicit TaskScheduler(World& world) : m_world(world) {}
    ~TaskScheduler();

    // Runs the first step at once and keeps the task while it waits.
    TaskHandle Start(TimedTask task, ObjectId owner = {});
    // Nothing more of a stopped task runs: no end value, no finished callback.
    void Stop(TaskHandle handle);
    void StopOwnedBy(ObjectId owner);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    size_t runningCount() const;

    // Step 4 of the frame: resume tasks whose frame or time wait is over.
    void ResumeFrameWaits();
    // Step 6: resume tasks waiting for the end of this frame.
    void ResumeEndOfFrameWaits();

    // Called by the awaiters from inside a step.
    void SetWait(uint32_t slot, WaitKind kind, double seconds);
    void SetLeaf(uint32_t slot, std::coroutine_handle<> leaf);

private:
    struct Slot {
        uint32_t generation = 0;
        uint32_t entryIndex = 0;
        bool used = false;
    };

    void Resume(uint32_t slot);
    TaskEntry& EntryOf(uint32_t slot) { return m_entries[m_slots[slot].entryIndex]; }
    void Finish(uint32_t slot);
    void StopEntry(TaskEntry& entry);
    void Compact();
    TaskEntry* Find(TaskHandle handle);
    const TaskEntry* Find(TaskHandle handle) const;

    World& m_world;
    std::vector<TaskEntry> m_entries;
    std::vector<Slot> m_slots{Slot{}};
    std::vector<uint32_t> m_freeSlots;
    bool m_inEndOfFrame = false;
    bool m_needsCompact = false;
    int m_stepDepth = 0;
};

}  // namespace engine
