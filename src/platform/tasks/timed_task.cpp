/*
 * Connects coroutine suspension to the scheduler: waits are recorded on the root task's entry, and
 * control passes directly between a parent and its nested child within one step.
 */
#include "platform/tasks/timed_task.h"

#include "platform/tasks/task_scheduler.h"

namespace engine {

std::coroutine_handle<> TimedTask::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        // The parent becomes the leaf before it continues, so its next wait resumes it and not the
        // ended child.
        if (p.scheduler) p.scheduler->SetLeaf(p.slot, p.parent);
        return p.parent;
    }
    // A root has no parent, so control returns to the scheduler, which then sees it done.
    return std::noop_coroutine();
}

std::coroutine_handle<> TimedTask::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& pp = parent.promise();
    promise_type& cp = child.promise();
    cp.parent = parent;
    // Sharing the root's slot lets a wait at any depth suspend the whole chain.
    cp.scheduler = pp.scheduler;
    cp.slot = pp.slot;
    if (pp.scheduler) pp.scheduler->SetLeaf(pp.slot, child);
    return child;
}

void TimedTask::NestedAwaiter::await_resume() {
    // Rethrown inside the parent, which may catch it around its co_await.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

static void SetWaitOf(TimedTask::Handle h, WaitKind kind, double seconds) {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->SetWait(p.slot, kind, seconds);
}

void NextFrame::await_suspend(TimedTask::Handle h) const noexcept { SetWaitOf(h, WaitKind::NextFrame, 0.0); }
void WaitForSeconds::await_suspend(TimedTask::Handle h) const noexcept {
    SetWaitOf(h, WaitKind::ScaledSeconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(TimedTask::Handle h) const noexcept {
    SetWaitOf(h, WaitKind::RealSeconds, seconds);
}
void WaitForEndOfFrame::await_suspend(TimedTask::Handle h) const noexcept { SetWaitOf(h, WaitKind::EndOfFrame, 0.0); }

}  // namespace engine
