// --input at the level of a whole run: a good file drives the primary pointer of a
// headless run, a malformed one stops the executable with status 2 before it runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "support/run_executable.h"

namespace {

// The process id in the name keeps test processes running side by side apart. Anything already
// there is deleted first, so a second call with the same name in one process empties the folder
// the first call returned.
std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("aislemob_input_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string DataFile(const std::string& name) { return std::string(AISLEMOB_TEST_DATA_DIR) + "/input/" + name; }

struct ExecutableResult {
    // Stays -1 until a run has set it, so an unset result cannot pass for success.
    int status = -1;
    std::string stderrText;
};

ExecutableResult RunExecutable(const std::string& args, const std::string& dir) {
    // Every call with the same folder uses this one file, so its text is read into the result
    // before another run can replace it.
    const std::string outputPath = dir + "/output.txt";
    ExecutableResult r;
    r.status = testing_support::RunGameExecutable(args, outputPath);
    r.stderrText = testing_support::ReadFile(outputPath);
    return r;
}

CommandLine Headless(const std::string& dataDir, const std::string& input) {
    CommandLine o;
    o.headless = true;
    // Matters only to a test that calls RunLoop; the pointer test steps the world by hand instead.
    o.frames = 1;
    o.dataDir = dataDir;
    o.inputPath = input;
    return o;
}

TEST(ScriptedInputRunTest, FingerDrivesThePrimaryPointerOfAHeadlessRun) {
    engine::Log::SetInfoEcho(false);
    CommandLine o = Headless(TempDir("drive"), DataFile("drag_up.json"));
    // A size other than the default, with round numbers for the pixel positions checked below.
    o.width = 400;
    o.height = 800;
    GameRunner runner(o);
    std::string error;
    ASSERT_TRUE(runner.StartUp(error)) << error;
    engine::InputSystem& input = engine::InputSystem::Of(*runner.world());
    // The file goes down at 0.5 s (frame 30 of 1/60 s) at (0.5, 0.7) of the screen.
    for (int i = 0; i < 29; ++i) runner.world()->Step(GameRunner::kHeadlessFrameTime);
    // After 29 steps the time is 29/60 = 0.483 s, just short of the press at 0.5 s.
    EXPECT_FALSE(input.PointerHeld());
    runner.world()->Step(GameRunner::kHeadlessFrameTime);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 200.0f);
    // The file measures y from the top and the pointer from the bottom: (1 - 0.7) * 800 = 240. The
    // tolerance is there because 0.7 has no exact binary form; x is simply 0.5 * 400 = 200.
    EXPECT_NEAR(input.PointerPosition().y, 240.0f, 1e-3f);
    EXPECT_EQ(input.ScreenHeight(), 800);
    ASSERT_TRUE(runner.ShutDown(error)) << error;
}

TEST(ScriptedInputRunTest, MalformedFileIsRefusedBeforeTheRun) {
    std::string dir = TempDir("refuse");
    std::string report = dir + "/report.json";
    CommandLine o = Headless(dir, DataFile("bad_x.json"));
    o.reportPath = report;
    GameRunner runner(o);
    std::string error;
    // The file is checked before the world is built, which is why world() is still null
    // afterwards.
    EXPECT_FALSE(runner.StartUp(error));
    EXPECT_EQ(error, DataFile("bad_x.json") + ": event 3: 'x' must be a number from 0 to 1");
    EXPECT_EQ(runner.world(), nullptr);  // nothing was started
}

TEST(ScriptedInputRunTest, ExecutableExitsWithStatusTwoNamingEventAndField) {
    std::string dir = TempDir("exe");
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {DataFile("bad_x.json"), DataFile("bad_x.json") + ": event 3: 'x' must be a number from 0 to 1"},
        {dir + "/missing.json", dir + "/missing.json: cannot be read"},
    };
    // The first case has the same message as the in-process test above, now read from the
    // executable's output. The second names a file in a freshly emptied folder, so it cannot
    // exist.
    for (const Case& c : cases) {
        ExecutableResult r = RunExecutable("--headless --frames 5 --data-dir " + dir + " --input " + c.file, dir);
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
    }
    // The same flags with a good file exit with 0, so the status 2 above is due to the input file
    // and not to the rest of the command line.
    ExecutableResult good =
        RunExecutable("--headless --frames 5 --data-dir " + dir + " --input " + DataFile("drag_up.json"), dir);
    EXPECT_EQ(good.status, 0) << good.stderrText;
}

}  // namespace
