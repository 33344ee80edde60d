#pragma once
// A timed task is a C++20 coroutine stepped once per frame by the world's scheduler.
// Each step ends in one of the waits below, or by co_awaiting another task, which
// then runs (its first step at once) to its end before the waiting task resumes.
//
//   engine::TimedTask Blink(Renderer* r) {
//       for (int i = 0; i < 3; ++i) { r->Toggle(); co_await engine::WaitForSeconds(0.1f); }
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : unsigned char { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Nested };

class TaskScheduler;

class TimedTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskScheduler* scheduler = nullptr;  // set when the task is started
        uint32_t slot = 0;                   // the scheduler's slot of the root task
        std::coroutine_handle<> parent;      // the task waiting on this one
        std::exception_ptr exception;

        TimedTask get_return_object() { return TimedTask{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    // Nested wait: `co_await child;` runs the child's first step at once.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            return await_suspend(Handle::from_address(parent.address()));
        }
    };

    TimedTask() = default;
    explicit TimedTask(Handle h) : m_handle(h) {}
    TimedTask(TimedTask&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    TimedTask& operator=(TimedTask&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    TimedTask(const TimedTask&) = delete;
    TimedTask& operator=(const TimedTask&) = delete;
    ~TimedTask() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_handle}; }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Waits. Any awaiter below stores itself as the running root's current wait.
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaiterBase {
    void await_suspend(TimedTask::Handle h) const noexcept;
};
struct WaitForSeconds : WaitAwaiterBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(TimedTask::Handle h) const noexcept;
};
struct WaitForSecondsRealtime : WaitAwaiterBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(TimedTask::Handle h) const noexcept;
};
struct WaitForEndOfFrame : WaitAwaiterBase {
    void await_suspend(TimedTask::Handle h) const noexcept;
};

}  // namespace engine
