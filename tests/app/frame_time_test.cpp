// Real-time runs step the wall time that passed, so a round lasts as long at any frame
// rate; fixed-step runs step 1/60 s per frame whatever the wall clock says. A fake
// clock stands in for the wall clock: every frame costs 1/fps seconds of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "flow/gameplay_events.h"
#include "frame_clock.h"
#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/temp_dir.h"

namespace {

// Wall time is the larger of what the frames so far cost and what the loop slept to.
class FakeFrameClock final : public FrameClock {
public:
    FakeFrameClock(const GameRunner& runner, double framesPerSecond)
        : m_runner(runner), m_frameCost(1.0 / framesPerSecond) {}
    double Now() override {
        const engine::World* world = m_runner.world();
        const double worked = world ? static_cast<double>(world->frameCount()) * m_frameCost : 0.0;
        m_now = std::max(m_now, worked);
        return m_now;
    }
    void SleepUntil(double seconds) override {
        m_now = std::max(m_now, seconds);
        ++sleeps;
    }
    int sleeps = 0;

private:
    const GameRunner& m_runner;
    double m_frameCost;
    double m_now = 0.0;
};

struct TimedRun {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double wallAtStageComplete = -1.0;  // -1: the round did not end
};

TimedRun RunTimed(double framesPerSecond, double wallSeconds, bool fixedStep, const std::string& finger = "") {
    engine::Log::SetInfoEcho(false);
    testing_support::TempDir data("aislemob-frametime");
    CommandLine o;
    o.headless = true;
    o.dataDir = data.path();
    o.seconds = wallSeconds;
    o.fixedStep = fixedStep;
    o.inputPath = finger;
    GameRunner runner(o);
    auto clock = std::make_unique<FakeFrameClock>(runner, framesPerSecond);
    FakeFrameClock* fake = clock.get();
    runner.UseClock(std::move(clock));
    TimedRun result;
    const auto onComplete = BasicDelegate::FromCallable(&result, [&] { result.wallAtStageComplete = fake->Now(); });
    Subscription onCompleteConnection = GameplayEvents::StageComplete.Connect(onComplete);
    std::string error;
    EXPECT_TRUE(runner.StartUp(error)) << error;
    runner.RunLoop();
    result.frames = runner.world()->frameCount();
    result.gameSeconds = runner.world()->time().time;
    result.wallSeconds = fake->Now();
    onCompleteConnection.reset();
    EXPECT_TRUE(runner.ShutDown(error)) << error;
    return result;
}

TEST(FrameTimeTest, RealTimeGivesTheSameGameTimePerWallSecondAt20And120FramesPerSecond) {
    const TimedRun slow = RunTimed(20.0, 10.0, false);
    const TimedRun fast = RunTimed(120.0, 10.0, false);
    EXPECT_NEAR(static_cast<double>(slow.frames), 200, 1);
    // The game asks for 60 frames a second: a machine that could draw 120 is paced to it.
    EXPECT_NEAR(static_cast<double>(fast.frames), 600, 1);
    // One frame's worth of slack: the run stops at the first frame past the limit.
    EXPECT_NEAR(slow.gameSeconds / slow.wallSeconds, 1.0, 0.01) << slow.gameSeconds << " / " << slow.wallSeconds;
    EXPECT_NEAR(fast.gameSeconds / fast.wallSeconds, 1.0, 0.01) << fast.gameSeconds << " / " << fast.wallSeconds;
    EXPECT_NEAR(slow.gameSeconds, fast.gameSeconds, 0.06);
}

// The pacer alone, as a machine drawing at 120 frames a second meets it with no
// target frame rate (or a higher one): every frame steps the wall time it took.
TEST(FrameTimeTest, At120FramesPerSecondEachFrameStepsTheWallTimeItTook) {
    struct Clock final : FrameClock {
        double now = 0.0;
        double Now() override { return now; }
        void SleepUntil(double seconds) override { now = std::max(now, seconds); }
    };
    for (int target : {0, 144}) {
        Clock clock;
        FramePacer pacer(clock, 1.0f / 60.0f, true, true);
        double stepped = 0.0;
        int frames = 0;
        while (clock.now < 10.0) {
            const float dt = pacer.BeginFrame();
            if (frames > 0) {
                EXPECT_NEAR(dt, 1.0 / 120.0, 1e-6) << "target " << target;
            }
            stepped += dt;
            clock.now += 1.0 / 120.0;  // the frame's work
            pacer.EndFrame(target);
            ++frames;
        }
        EXPECT_NEAR(frames, 1200, 1) << "target " << target;
        // The first frame has nothing to measure and is one fixed frame long.
        EXPECT_NEAR(stepped, 10.0 - 1.0 / 120.0 + 1.0 / 60.0, 1e-3) << "target " << target;
    }
}

TEST(FrameTimeTest, FixedStepTiesGameTimeToFramesNotToTheWallClock) {
    const TimedRun slow = RunTimed(20.0, 5.0, true);
    EXPECT_EQ(slow.frames, 300);
    EXPECT_NEAR(slow.gameSeconds, 5.0, 1e-4);
    EXPECT_NEAR(slow.wallSeconds, 15.0, 0.06) << "at 20 fps a fixed step runs at a third of real speed";
}

TEST(FrameTimeTest, AFastMachinePacesARealTimeRunInsteadOfSpinning) {
    testing_support::TempDir data("aislemob-pace");
    CommandLine o;
    o.headless = true;
    o.dataDir = data.path();
    o.seconds = 1.0;
    GameRunner runner(o);
    auto clock = std::make_unique<FakeFrameClock>(runner, 100000.0);
    FakeFrameClock* fake = clock.get();
    runner.UseClock(std::move(clock));
    std::string error;
    ASSERT_TRUE(runner.StartUp(error)) << error;
    runner.RunLoop();
    // Paced to the game's 60 frames a second, well under the pacer's own ceiling.
    EXPECT_LE(runner.world()->frameCount(), 62);
    EXPECT_GT(fake->sleeps, 0);
    EXPECT_NEAR(runner.world()->time().time, 1.0, 0.01);
    runner.ShutDown(error);
}

// The whole round as the player plays it, tap to stage complete: 60 s of wall time
// at a slow and a fast frame rate alike.
TEST(FrameTimeTest, ARoundLastsItsSixtySecondsOfWallTimeAtAnyFrameRate) {
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/whole_round.json";
    for (double fps : {20.0, 120.0}) {
        const TimedRun run = RunTimed(fps, 63.0, false, finger);
        ASSERT_GE(run.wallAtStageComplete, 0.0) << fps << " fps: the round never ended";
        // The tap lands at about 1.15 s; the round is 60 s from there.
        EXPECT_NEAR(run.wallAtStageComplete, 61.2, 0.2) << fps << " fps";
    }
}

}  // namespace
