/*
 * Keeps started coroutines in a list and resumes each one when its wait is over. A handle leads
 * through a slot to an entry, so entries can move while handles stay good, and a generation number
 * rejects handles to tasks that have ended. A step reports its next wait through SetWait and
 * SetLeaf, which the two per-frame passes read later. Ended entries stay in the list until a pass
 * compacts it outside any step.
 */
#include "platform/tasks/task_scheduler.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

// Finished entries have already had their frames destroyed, so only the rest are left to free.
TaskScheduler::~TaskScheduler() {
    for (TaskEntry& e : m_entries) {
        if (!e.finished && e.root) e.root.destroy();
    }
}

TaskHandle TaskScheduler::Start(TimedTask task, ObjectId owner) {
    TimedTask::Handle root = task.Release();
    if (!root) return {};
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    Slot& s = m_slots[slot];
    // The generation rises at start and at finish: a new slot goes to 1, then 2, and its next task
    // gets 3, so the first handle no longer matches. Zero is skipped on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    s.used = true;
    s.entryIndex = static_cast<uint32_t>(m_entries.size());
    TaskEntry entry;
    entry.root = root;
    entry.leaf = root;
    entry.owner = owner;
    entry.slot = slot;
    m_entries.push_back(entry);
    root.promise().scheduler = this;
    root.promise().slot = slot;
    // Built before the first step, which may end the task or start others that reallocate m_slots
    // and leave s dangling. The promise also needs its scheduler and slot by then, since that step
    // may already wait.
    TaskHandle handle{slot, s.generation};
    Resume(slot);
    return handle;
}

void TaskScheduler::SetWait(uint32_t slot, WaitKind kind, double seconds) {
    TaskEntry& e = EntryOf(slot);
    const Time& t = m_world.time();
    e.wait = kind;
    // Both passes compare this frame number, so a wait made in frame 10 ends in frame 11 at the
    // earliest, even for zero seconds.
    e.waitFrame = t.frameCount;
    if (kind == WaitKind::ScaledSeconds) e.waitUntil = t.time + seconds;
    if (kind == WaitKind::RealSeconds) e.waitUntil = t.unscaledTime + seconds;
    // A wait for the end of the frame made while those waits resume belongs to the next frame.
    if (kind == WaitKind::EndOfFrame && m_inEndOfFrame) e.waitFrame = t.frameCount + 1;
}

void TaskScheduler::SetLeaf(uint32_t slot, std::coroutine_handle<> leaf) { EntryOf(slot).leaf = leaf; }

void TaskScheduler::Resume(uint32_t slot) {
    {
        TaskEntry& e = EntryOf(slot);
        e.running = true;
        // Cleared before resuming so that the wait set during the step survives.
        e.wait = WaitKind::None;
    }
    ++m_stepDepth;
    std::coroutine_handle<> leaf = EntryOf(slot).leaf;
    leaf.resume();
    --m_stepDepth;
    // Tasks started during the step may have moved the entries.
    TaskEntry& e = EntryOf(slot);
    e.running = false;
    if (e.root.done()) {
        // A nested task's exception arrives here too, once it has passed uncaught through every
        // waiting parent.
        if (auto ex = e.root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& err) {
                Log::Error(std::string("timed task failed: ") + err.what());
            } catch (...) {
                Log::Error("timed task failed with an unknown error");
            }
        }
        Finish(slot);
    } else if (e.stopRequested) {
        Finish(slot);
    }
}

void TaskScheduler::Finish(uint32_t slot) {
    TaskEntry& e = EntryOf(slot);
    if (e.finished) return;
    // Set before the frame is destroyed, so a destructor in it that stops this same task returns
    // early.
    e.finished = true;
    if (e.root) e.root.destroy();
    e.root = {};
    e.leaf = {};
    Slot& s = m_slots[slot];
    s.used = false;
    if (++s.generation == 0) s.generation = 1;
    m_freeSlots.push_back(slot);
    m_needsCompact = true;
}

TaskEntry* TaskScheduler::Find(TaskHandle handle) {
    if (!handle.valid() || handle.slot >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[handle.slot];
    // The pointer returned below holds only until entries are added or compacted.
    if (!s.used || s.generation != handle.generation) return nullptr;
    return &m_entries[s.entryIndex];
}

const TaskEntry* TaskScheduler::Find(TaskHandle handle) const { return const_cast<TaskScheduler*>(this)->Find(handle); }

void TaskScheduler::StopEntry(TaskEntry& entry) {
    if (entry.finished) return;
    // A coroutine can't be destroyed while it executes, as when a task stops itself.
    if (entry.running) {
        entry.stopRequested = true;  // destroyed once its current step returns
        return;
    }
    Finish(entry.slot);
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (TaskEntry* e = Find(handle)) StopEntry(*e);
}

void TaskScheduler::StopOwnedBy(ObjectId owner) {
    // Tasks without an owner carry an invalid id and must not be stopped as a group.
    if (!owner.valid()) return;
    // By index: a destroyed frame's destructors may start tasks and move the entries.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].owner == owner) StopEntry(m_entries[i]);
    }
}

void TaskScheduler::StopAll() {
    // The size is read again on each turn, so tasks started by destructors meanwhile are stopped
    // too.
    for (size_t i = 0; i < m_entries.size(); ++i) StopEntry(m_entries[i]);
}

bool TaskScheduler::IsRunning(TaskHandle handle) const { return Find(handle) != nullptr; }

size_t TaskScheduler::runningCount() const {
    size_t n = 0;
    for (const TaskEntry& e : m_entries) n += e.finished ? 0 : 1;
    return n;
}

void TaskScheduler::ResumeFrameWaits() {
    const Time& t = m_world.time();
    // Fixed up front: tasks started during the pass have already had their first step.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        TaskEntry& e = m_entries[i];
        if (e.finished || e.running || e.wait == WaitKind::EndOfFrame || e.wait == WaitKind::None) continue;
        if (e.waitFrame >= t.frameCount) continue;
        // A task whose owner is gone ends without running another step.
        if (e.owner.valid() && !Object::Resolve(e.owner)) {
            Finish(e.slot);
            continue;
        }
        bool ready = e.wait == WaitKind::NextFrame || (e.wait == WaitKind::ScaledSeconds && t.time >= e.waitUntil) ||
                     (e.wait == WaitKind::RealSeconds && t.unscaledTime >= e.waitUntil);
        if (ready) Resume(e.slot);
    }
    // A pass called from within a step must not move entries that an outer loop is indexing.
    if (m_stepDepth == 0 && m_needsCompact) Compact();
}

void TaskScheduler::ResumeEndOfFrameWaits() {
    const int64_t frame = m_world.time().frameCount;
    m_inEndOfFrame = true;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        TaskEntry& e = m_entries[i];
        if (e.finished || e.running || e.wait != WaitKind::EndOfFrame || e.waitFrame > frame) continue;
        Resume(e.slot);
    }
    m_inEndOfFrame = false;
    if (m_stepDepth == 0 && m_needsCompact) Compact();
}

void TaskScheduler::Compact() {
    size_t keep = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].finished) continue;
        if (keep != i) m_entries[keep] = m_entries[i];
        // With A, a finished B and C, C moves from index 2 to 1 and its slot follows; start order
        // is kept.
        m_slots[m_entries[keep].slot].entryIndex = static_cast<uint32_t>(keep);
        ++keep;
    }
    m_entries.resize(keep);
    m_needsCompact = false;
}

}  // namespace engine
