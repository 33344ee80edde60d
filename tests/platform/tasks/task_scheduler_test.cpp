// Frame-level timing of timed tasks: when each wait resumes, nesting, stopping.
#include "platform/tasks/task_scheduler.h"

#include "platform/tasks/timed_task.h"
#include "platform/tasks/timed_task_runner.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

using engine::TimedTask;
using testing_support::Recorder;

namespace {

class TaskTest : public testing_support::WorldFixture {
protected:
    engine::TaskScheduler& tasks() { return world->tasks(); }
    int64_t frame() const { return world->frameCount(); }
    Recorder rec;
};

// Records n steps, one a frame, and then an end: n waits give n + 1 events. The task keeps the raw
// pointers across its waits, so the recorder and the world must outlive it.
TimedTask CountFrames(Recorder* rec, const engine::World* w, int n) {
    for (int i = 0; i < n; ++i) {
        rec->Add("step@" + std::to_string(w->frameCount()));
        co_await engine::NextFrame{};
    }
    rec->Add("end@" + std::to_string(w->frameCount()));
}

TEST_F(TaskTest, FirstStepRunsAtOnceThenOncePerFrame) {
    Step(1);
    // Start runs the task up to its first wait before it returns, which is why step@1 is there
    // without another frame.
    auto h = tasks().Start(CountFrames(&rec, world.get(), 2));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"step@1"}));
    EXPECT_TRUE(tasks().IsRunning(h));
    Step(1);
    Step(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"step@1", "step@2", "end@3"}));
    EXPECT_FALSE(tasks().IsRunning(h));
}

TimedTask Waits(Recorder* rec, const engine::World* w, float seconds, bool real) {
    if (real) {
        co_await engine::WaitForSecondsRealtime(seconds);
    } else {
        co_await engine::WaitForSeconds(seconds);
    }
    rec->Add("done@" + std::to_string(w->frameCount()));
}

TEST_F(TaskTest, ScaledWaitsStopUnderTimeScaleZeroRealWaitsDoNot) {
    world->time().timeScale = 0.0f;
    tasks().Start(Waits(&rec, world.get(), 0.5f, false));
    tasks().Start(Waits(&rec, world.get(), 0.5f, true));
    // Four frames of 0.25 s. The real wait reaches 0.5 s on frame 2, while the scaled one gathers
    // nothing at time scale 0.
    Step(4, 0.25f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"done@2"}));
    world->time().timeScale = 1.0f;
    // The scaled wait still has its full 0.5 s to go, so it needs frames 5 and 6 and ends at
    // done@6.
    Step(2, 0.25f);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"done@2", "done@6"}));
}

TEST_F(TaskTest, ZeroSecondWaitResumesNextFrameNotSameFrame) {
    Step(1);
    tasks().Start(Waits(&rec, world.get(), 0.0f, false));
    // Even a wait of zero seconds suspends the task, so Start returns with nothing recorded.
    EXPECT_TRUE(rec.events.empty());
    Step(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"done@2"}));
}

TimedTask Child(Recorder* rec, const engine::World* w) {
    rec->Add("child-first@" + std::to_string(w->frameCount()));
    co_await engine::NextFrame{};
    rec->Add("child-last@" + std::to_string(w->frameCount()));
}

TimedTask Parent(Recorder* rec, const engine::World* w) {
    rec->Add("parent-before@" + std::to_string(w->frameCount()));
    // Awaiting the child costs no frame of its own: it starts in the parent's frame, and the
    // parent goes on in the frame where the child ends. Hence parent-before and child-first share
    // frame 1, and child-last and parent-after share frame 2.
    co_await Child(rec, w);
    rec->Add("parent-after@" + std::to_string(w->frameCount()));
    co_await engine::NextFrame{};
    rec->Add("parent-end@" + std::to_string(w->frameCount()));
}

TEST_F(TaskTest, NestedTaskRunsToItsEndBeforeParentResumes) {
    Step(1);
    tasks().Start(Parent(&rec, world.get()));
    Step(2);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"parent-before@1", "child-first@1", "child-last@2",
                                                    "parent-after@2", "parent-end@3"}));
}

// Waits before it records, so starting it adds no event; the first one comes at the end of the
// next frame.
TimedTask EndOfFrame(Recorder* rec, const engine::World* w, int n) {
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitForEndOfFrame{};
        rec->Add("eof@" + std::to_string(w->frameCount()));
    }
}

class LateRecorder : public engine::Component {
public:
    // Null until the test sets it, and LateUpdate records nothing while it is null.
    Recorder* rec = nullptr;
    void LateUpdate() override {
        if (rec) rec->Add("late@" + std::to_string(world().frameCount()));
    }
};

TEST_F(TaskTest, EndOfFrameResumesAfterLateUpdateOncePerFrame) {
    auto* late = Make()->AddComponent<LateRecorder>();
    late->rec = &rec;
    Step(1);
    // Drops the late@1 of the warm-up frame, so the list below starts with frame 2.
    rec.Clear();
    tasks().Start(EndOfFrame(&rec, world.get(), 2));
    Step(2);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"late@2", "eof@2", "late@3", "eof@3"}));
}

TEST_F(TaskTest, StopEndsTaskWithoutRunningRest) {
    auto h = tasks().Start(CountFrames(&rec, world.get(), 5));
    Step(1);
    tasks().Stop(h);
    Step(3);
    // One step ran inside Start and one in the single frame before Stop; the three frames after it
    // add neither a step nor the end event.
    EXPECT_EQ(rec.events.size(), 2u);
    EXPECT_FALSE(tasks().IsRunning(h));
    tasks().Stop(h);  // stopping twice is harmless
}

class Owner : public engine::Component {};

TEST_F(TaskTest, ComponentTasksStopWithObjectNotWithComponentDisable) {
    auto* go = Make();
    auto* owner = go->AddComponent<Owner>();
    // A hundred steps are far more than the frames run here, so the task cannot look stopped
    // merely because it finished.
    auto h = owner->StartTask(CountFrames(&rec, world.get(), 100));
    owner->SetEnabled(false);
    Step(1);
    EXPECT_TRUE(tasks().IsRunning(h));
    // No frame is stepped between this and the check: deactivating the object ends its tasks at
    // once, whereas disabling the component above left the task running through a whole frame.
    go->SetActive(false);
    EXPECT_FALSE(tasks().IsRunning(h));
    auto h2 = owner->StartTask(CountFrames(&rec, world.get(), 100));
    world->Destroy(go);
    Step(1);
    EXPECT_FALSE(tasks().IsRunning(h2));
}

TimedTask StopsItself(engine::TaskScheduler* s, engine::TaskHandle* self, Recorder* rec) {
    rec->Add("a");
    co_await engine::NextFrame{};
    // The handle is read through a pointer because the caller assigns it only when Start returns.
    // The wait above is therefore needed: before it, self would not yet hold this task's handle.
    s->Stop(*self);
    rec->Add("b");  // the current step finishes; nothing after its next wait runs
    co_await engine::NextFrame{};
    rec->Add("c");
}

TEST_F(TaskTest, TaskMayStopItselfDuringItsStep) {
    engine::TaskHandle self;
    self = tasks().Start(StopsItself(&tasks(), &self, &rec));
    Step(3);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(tasks().IsRunning(self));
}

// Throws after a wait, so the exception arises inside a frame step and not inside the call to
// Start.
TimedTask Throws(Recorder* rec) {
    rec->Add("before");
    co_await engine::NextFrame{};
    throw std::runtime_error("task broke");
}

TEST_F(TaskTest, ThrowingTaskIsLoggedAndEnds) {
    // Tells the end-of-test checks that a logged error is wanted here, as otherwise it would be
    // reported as unexpected.
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    auto h = tasks().Start(Throws(&rec));
    Step(1);
    engine::Log::SetEcho(true);
    EXPECT_FALSE(tasks().IsRunning(h));
    // Has to stop the test on failure, since back() on an empty list is undefined.
    ASSERT_FALSE(engine::Log::Errors().empty());
    EXPECT_NE(engine::Log::Errors().back().find("task broke"), std::string::npos);
}

TimedTask StartsAnother(engine::TaskScheduler* s, Recorder* rec, const engine::World* w) {
    // Starting many tasks from inside a step moves the scheduler's storage.
    for (int i = 0; i < 64; ++i) s->Start(CountFrames(rec, w, 1));
    co_await engine::NextFrame{};
    rec->Add("starter-end");
}

TEST_F(TaskTest, StartingTasksInsideAStepIsSafe) {
    tasks().Start(StartsAnother(&tasks(), &rec, world.get()));
    // The starter and its 64 tasks each wait for one frame only, so two frames are enough for the
    // running count to fall to zero.
    Step(2);
    EXPECT_EQ(rec.Count("starter-end"), 1u);
    EXPECT_EQ(tasks().runningCount(), 0u);
}

TEST_F(TaskTest, SharedRunnerIsOneObjectAndRunsTasks) {
    auto* runner = engine::TimedTaskRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(engine::TimedTaskRunner::Instance(), runner);
    // With n = 1 the task stops at one wait, so it is running after Run returns and has ended one
    // frame later.
    auto h = runner->Run(CountFrames(&rec, world.get(), 1));
    EXPECT_TRUE(runner->IsRunning(h));
    Step(1);
    EXPECT_FALSE(runner->IsRunning(h));
}

}  // namespace
