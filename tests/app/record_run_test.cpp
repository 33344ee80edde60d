// --record writes a session in the --input format, and --input plays it again to the
// same report: a scripted run through the executable, and a run on an uneven wall clock
// with a mouse and keys pushed as a window pushes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "frame_clock.h"
#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::Contains;
using testing_support::ReadFile;

// Built from a compile-time folder, so the executable gets an absolute or build-relative path
// whatever the temporary folder is.
const std::string kForwardDrag = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/forward_drag.json";

// Two separate processes share only the recording. The first is given a seed, a length and a
// finger script; the second gets none of these on its command line, so an equal report means that
// the recording carried them.
TEST(RecordRunTest, AScriptedRunRecordedThenReplayedGivesTheSameReport) {
    testing_support::TempDir dir("aislemob-record");
    const std::string recording = dir.File("session.json");
    // Each run has its own data folder. With a shared one, progress saved by the first run could
    // change the stage or the bank that the replay starts from.
    ASSERT_EQ(
        testing_support::RunHeadlessGame("--seconds 20 --seed 5 --input " + kForwardDrag + " --record " + recording +
                                         " --data-dir " + dir.File("live") + " --report " + dir.File("live.json")),
        0);
    const std::string recorded = ReadFile(recording);
    EXPECT_TRUE(Contains(recorded, "\"seed\": 5")) << recorded;
    EXPECT_TRUE(Contains(recorded, "\"level\": 0,\n \"stage\": 0")) << recorded;
    // Headless frames last 1/60 s, so 20 s is 20 * 60 = 1200 frames.
    EXPECT_TRUE(Contains(recorded, "\"frames\": 1200")) << recorded;

    // Nothing but the recording: its seed, stage and length are the replay's.
    ASSERT_EQ(
        testing_support::RunHeadlessGame("--input " + recording + " --record " + dir.File("again.json") +
                                         " --data-dir " + dir.File("replay") + " --report " + dir.File("replay.json")),
        0);
    const std::string live = ReadFile(dir.File("live.json"));
    EXPECT_TRUE(Contains(live, "\"errors\": []")) << live;
    EXPECT_TRUE(Contains(live, "\"grabbed\": ")) << live;
    // The whole text is compared, so the report must hold nothing that differs between the two
    // runs, such as their data folders.
    EXPECT_EQ(ReadFile(dir.File("replay.json")), live);
    EXPECT_EQ(ReadFile(dir.File("again.json")), recorded) << "a replay recorded is the recording";
}

TEST(RecordRunTest, ACommandLineSeedOverridesTheRecordedOne) {
    testing_support::TempDir dir("aislemob-record-seed");
    const std::string recording = dir.File("session.json");
    // No --input here, so what the next run needs from this recording is its seed 5 and its 30
    // frames.
    ASSERT_EQ(
        testing_support::RunHeadlessGame("--frames 30 --seed 5 --record " + recording + " --data-dir " + dir.File("a")),
        0);
    // Only the seed is given again. The length is left out on purpose: 30 frames in the report
    // must then come from the recording, which shows that overriding one value keeps the others.
    ASSERT_EQ(testing_support::RunHeadlessGame("--input " + recording + " --seed 9 --data-dir " + dir.File("b") +
                                               " --report " + dir.File("b.json")),
              0);
    const std::string report = ReadFile(dir.File("b.json"));
    EXPECT_TRUE(Contains(report, "\"seed\": 9")) << report;
    EXPECT_TRUE(Contains(report, "\"frames\": 30")) << report;
}

// One refused path. The name ends up in the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
struct BadRecordPath {
    const char* name;
    const char* path;  // under the test's folder
    // The text expected straight after the quoted path in the error message.
    const char* reason;
};

class RecordRunBadPathTest : public ::testing::TestWithParam<BadRecordPath> {};

// Runs the executable with a path that cannot be recorded to, then checks the exit status, the
// message, the report and the files left in the test's folder.
TEST_P(RecordRunBadPathTest, IsRefusedBeforeTheRunNamingThePath) {
    testing_support::TempDir dir("aislemob-record-bad");
    // Needed by the AFolder case, whose path must exist as a folder. The parents of the
    // MissingFolder path are never created.
    std::filesystem::create_directories(dir.File("a-folder"));
    const std::string path = dir.File(GetParam().path);
    const std::string output = dir.File("output.txt");
    const int status = testing_support::RunGameExecutable("--headless --frames 10 --record " + path + " --data-dir " +
                                                              dir.File("data") + " --report " + dir.File("report.json"),
                                                          output, "AISLEMOB_AUDIO=none");
    EXPECT_EQ(status, 2);
    const std::string said = ReadFile(output);
    EXPECT_TRUE(Contains(said, "--record: cannot write '" + path + "': " + GetParam().reason)) << said;
    // A refused run still writes its report, so a caller that reads only the report learns the
    // reason.
    EXPECT_TRUE(Contains(ReadFile(dir.File("report.json")), "--record: cannot write")) << "the report says why";
    // In the AFolder case the path exists and must stay a folder, so only a plain file there
    // counts as a failure.
    EXPECT_FALSE(std::filesystem::exists(path) && !std::filesystem::is_directory(path));
    // Nothing half-written beside it either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

const BadRecordPath kBadRecordPaths[] = {
    {"MissingFolder", "no/such/folder/session.json", "there is no folder"},
    {"AFolder", "a-folder", "it is a folder"},
};

INSTANTIATE_TEST_SUITE_P(Paths, RecordRunBadPathTest, ::testing::ValuesIn(kBadRecordPaths),
                         [](const auto& param) { return std::string(param.param.name); });

// Wall time runs unevenly, as a window's frames do: each frame costs 1/45 or 1/70 s.
class UnevenClock final : public FrameClock {
public:
    // Keeps a reference, so the runner must outlive the clock.
    explicit UnevenClock(const GameRunner& runner) : m_runner(runner) {}
    // Time follows the world's frame count, not the real clock, which makes the run repeatable.
    // Each frame not yet counted adds its cost: out of every five, the first two cost 1/45 s and
    // the next three 1/70 s, about 0.087 s together. Before the world exists the count is 0 and no
    // work is added.
    double Now() override {
        const engine::World* world = m_runner.world();
        const int64_t frames = world ? world->frameCount() : 0;
        for (; m_counted < frames; ++m_counted) m_worked += (m_counted % 5 < 2) ? 1.0 / 45.0 : 1.0 / 70.0;
        // A sleep may have moved m_now past the work done so far. Taking the larger value keeps
        // time from running backwards: after a sleep to 0.060 s with 0.059 s worked, the answer
        // stays 0.060 until the work passes it.
        m_now = std::max(m_now, m_worked);
        return m_now;
    }
    // Jumps to the asked time at once, so 14 s of wall time need no real waiting. A time already
    // past changes nothing.
    void SleepUntil(double seconds) override { m_now = std::max(m_now, seconds); }

private:
    const GameRunner& m_runner;
    int64_t m_counted = 0;
    double m_worked = 0.0;
    double m_now = 0.0;
};

CommandLine HeadlessIn(const std::string& dataDir) {
    CommandLine o;
    o.headless = true;
    o.dataDir = dataDir;
    return o;
}

// The live run is paced by UnevenClock and fed events by the frame observer; the replay gets only
// the recording, on a runner with no clock set.
TEST(RecordRunTest, AWallClockRunWithAMouseAndKeysReplaysToTheSameReport) {
    engine::Log::SetInfoEcho(false);
    testing_support::TempDir dir("aislemob-record-window");
    const std::string recording = dir.File("session.json");
    std::string liveReport;
    {
        // The block destroys the live runner before the replay's is built; only liveReport and the
        // recording outlast it.
        CommandLine o = HeadlessIn(dir.File("live"));
        o.seconds = 14.0;  // of wall time
        o.recordPath = recording;
        GameRunner runner(o);
        runner.UseClock(std::make_unique<UnevenClock>(runner));
        std::string error;
        ASSERT_TRUE(runner.StartUp(error)) << error;
        // Guards the test itself: on fixed frame times there would be no uneven frames to record.
        ASSERT_TRUE(runner.UsesRealFrameTime());
        using K = engine::InputEvent::Kind;
        // What a window would push between frames: a click on the start screen to
        // play, a drag up the screen, the development key that adds a pawn.
        runner.SetFrameObserver([&runner] {
            engine::World& world = *runner.world();
            engine::InputSystem& input = engine::InputSystem::Of(world);
            const double t = world.time().unscaledTime;
            const int64_t frame = world.frameCount();
            // True in the 1/40 s before the given time: at(1.0) holds for 0.975 <= t < 1.0. The
            // window is wider than the longest frame cost, 1/45 s, so such a frame cannot step
            // over it. Shorter frames may land in it twice and push the event again.
            auto at = [&](double seconds) { return t < seconds && t + 1.0 / 40.0 >= seconds; };
            if (at(1.0)) input.Push(engine::InputEvent::Mouse(K::MouseDown, 0, {270.0f, 288.0f}));
            if (at(1.2)) input.Push(engine::InputEvent::Mouse(K::MouseUp, 0, {270.0f, 288.0f}));
            if (at(2.0)) input.Push(engine::InputEvent::Mouse(K::MouseDown, 0, {271.0f, 241.0f}));
            // Falls between the press at 2.0 s and the release at 12.5 s, so the moves form one
            // drag. The pointer swings up to 60 pixels either side of x = 271, and moving on every
            // third frame leaves frames without input to be replayed too.
            if (t > 2.3 && t < 12.0 && frame % 3 == 0) {
                const float lean = static_cast<float>(std::sin(t)) * 60.0f;
                input.Push(engine::InputEvent::Mouse(K::MouseMove, 0, {271.0f + lean, 420.0f}));
            }
            if (at(4.0) || at(6.0)) input.Push(engine::InputEvent::Key(K::KeyDown, "a"));
            if (at(4.1) || at(6.1)) input.Push(engine::InputEvent::Key(K::KeyUp, "a"));
            if (at(12.5)) input.Push(engine::InputEvent::Mouse(K::MouseUp, 0, {300.0f, 420.0f}));
            return true;
        });
        runner.RunLoop();
        // Taken before ShutDown, the same point at which the replay's report is taken below.
        liveReport = runner.ReportJson();
        ASSERT_TRUE(runner.ShutDown(error)) << error;
    }
    const std::string recorded = ReadFile(recording);
    EXPECT_TRUE(Contains(recorded, "\"frameTimes\": [")) << "the uneven frames are kept";
    EXPECT_TRUE(Contains(recorded, "\"key\":\"a\"")) << recorded;
    EXPECT_TRUE(Contains(liveReport, "\"screen\": \"GAME_SCREEN\"")) << liveReport;
    EXPECT_TRUE(Contains(liveReport, "\"errors\": []")) << liveReport;

    CommandLine o = HeadlessIn(dir.File("replay"));
    o.inputPath = recording;
    GameRunner replay(o);
    std::string error;
    ASSERT_TRUE(replay.StartUp(error)) << error;
    // The recorded frame times drive the replay, so it does not depend on a clock.
    EXPECT_FALSE(replay.UsesRealFrameTime());
    replay.RunLoop();
    EXPECT_EQ(replay.ReportJson(), liveReport);
    ASSERT_TRUE(replay.ShutDown(error)) << error;
}

}  // namespace
