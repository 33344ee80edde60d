// Whole runs of the executable's loop: determinism, reports, start-up failures.
#include "game_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/config/config_params.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "support/invariants.h"
#include "support/run_executable.h"

namespace {

// Runs a GameRunner inside the test process through StartUp, RunLoop and ShutDown, and launches
// the built executable where exit codes and the written report matter. TempDir hands each run an
// emptied folder with the process id in its name, so neither an earlier run nor a parallel test
// process leaves saved state in it. The log settings, the asset root, ProjectSettings and
// ConfigParams are shared by the whole process, so a test that redirects them has to put them
// back.
std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("aislemob_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

using testing_support::ReadFile;

// frames is set even when 0 is passed; a test that limits the run by seconds has to reset it
// first.
CommandLine Headless(int frames, uint64_t seed, const std::string& dataDir) {
    CommandLine o;
    o.headless = true;
    o.frames = frames;
    o.seed = seed;
    o.dataDir = dataDir;
    return o;
}

TEST(GameRunnerTest, SameSeedGivesIdenticalReports) {
    engine::Log::SetInfoEcho(false);
    std::string reports[2];
    int run = 0;
    for (auto& report : reports) {
        // Each run from the same (fresh) saved state: a first run stores what a second would find.
        GameRunner runner(Headless(240, 99, TempDir("determinism" + std::to_string(run++))));
        std::string error;
        ASSERT_TRUE(runner.StartUp(error)) << error;
        runner.RunLoop();
        // Taken while the runner is still up; ShutDown then ends this run before the next pass
        // builds its own runner.
        report = runner.ReportJson();
        ASSERT_TRUE(runner.ShutDown(error)) << error;
    }
    // Two empty reports would also be equal, so the checks below make sure the report describes
    // the 240 frames and seed 99 asked for.
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NE(reports[0].find("\"frames\": 240"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"seed\": 99"), std::string::npos);
}

TEST(GameRunnerTest, SecondsCountFramesOfTheFixedFrameTime) {
    std::string dir = TempDir("seconds");
    CommandLine o = Headless(0, 1, dir);
    o.frames.reset();
    o.seconds = 2.0;
    GameRunner runner(o);
    std::string error;
    ASSERT_TRUE(runner.StartUp(error)) << error;
    runner.RunLoop();
    // 2 s at 1/60 s a frame is 120 frames.
    EXPECT_EQ(runner.world()->frameCount(), 120);
    EXPECT_NEAR(runner.world()->time().time, 2.0, 1e-4);
    runner.ShutDown(error);
}

TEST(GameRunnerTest, UnknownSceneStopsStartUpWithItsName) {
    CommandLine o = Headless(1, 1, TempDir("scene"));
    o.scene = "NoSuchScene";
    GameRunner runner(o);
    std::string error;
    EXPECT_FALSE(runner.StartUp(error));
    EXPECT_NE(error.find("'NoSuchScene'"), std::string::npos) << error;
}

int RunExecutable(const std::string& args) { return testing_support::RunGameExecutable(args); }

TEST(GameRunnerTest, ExecutableExitCodesAndReportFile) {
    std::string dir = TempDir("exe");
    EXPECT_EQ(RunExecutable("--no-such-flag"), 2);
    EXPECT_EQ(RunExecutable("--frames nope"), 2);
    EXPECT_EQ(RunExecutable("--help"), 0);
    std::string report = dir + "/report.json";
    EXPECT_EQ(RunExecutable("--headless --frames 30 --data-dir " + dir + " --report " + report), 0);
    std::string text = ReadFile(report);
    EXPECT_NE(text.find("\"frames\": 30"), std::string::npos) << text;
    EXPECT_NE(text.find("\"errors\": []"), std::string::npos) << text;
    // The arguments parse here, so the failure comes from start-up: status 1, not the 2 of a bad
    // argument.
    EXPECT_EQ(RunExecutable("--headless --frames 1 --scene Nowhere --data-dir " + dir), 1);
}

}  // namespace

namespace {

// The asset tree holds just project settings and an empty scene, which leaves the tuning file as
// the thing that varies between cases.
TEST(GameRunnerStartUpTest, MissingOrBrokenTuningStopsStartUpNamingTheFile) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    std::string root = TempDir("assets");
    std::filesystem::create_directories(root + "/Scenes");
    std::ofstream(root + "/ProjectSettings.json") << R"({"scenes": ["Scenes/Main"]})";
    std::ofstream(root + "/Scenes/Main.json") << R"({"objects": []})";
    struct Case {
        const char* config;  // nullptr: no file at all
        const char* fragment;
    } cases[] = {
        {nullptr, "ConfigParams"},
        {R"({"m_sessionLength": "long"})", "m_sessionLength"},
        {R"({"m_sessionLength": 60,})", "line 1"},
    };
    for (const auto& c : cases) {
        // Removed on each pass so that the nullptr case really finds no file.
        std::filesystem::remove(root + "/ConfigParams.json");
        if (c.config) std::ofstream(root + "/ConfigParams.json") << c.config;
        engine::Resources::SetRoot(root);
        // Drops the instance an earlier test or case may have loaded; otherwise start-up could go
        // on with that tuning and never read this file.
        ConfigParams::ResetInstance();
        GameRunner runner(Headless(1, 1, TempDir("data")));
        std::string error;
        EXPECT_FALSE(runner.StartUp(error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_NE(error.find("ConfigParams.json"), std::string::npos) << error;
    }
    // The root goes back first, because the reload after it reads from whatever root is set.
    engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
    engine::ProjectSettings::Reload();
    ConfigParams::ResetInstance();
    engine::Log::SetEcho(true);
}

}  // namespace
