// Screenshots taken by the executable, as CI takes them: offscreen, no display.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

int RunGame(const std::string& args, const std::string& log) {
    return testing_support::RunGameExecutable("--headless " + args, log, "SDL_VIDEODRIVER=offscreen");
}

// Width and height from the PNG header; zeros when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST(ScreenshotRunTest, TheStartScreenIsShotAtTheAskedTimeAndSize) {
    testing_support::TempDir dir("aislemob-shot");
    const std::string shot = dir.File("start.png");
    const std::string log = dir.File("log.txt");
    const int status =
        RunGame("--seconds 2 --screenshot " + shot + " --at 1 --size 360x640 --data-dir " + dir.path(), log);
    if (status != 0 && !std::getenv("CI") && ReadFile(log).find("OpenGL") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << ReadFile(log);
    }
    ASSERT_EQ(status, 0) << ReadFile(log);
    EXPECT_EQ(PngSize(ReadFile(shot)), (std::pair<uint32_t, uint32_t>{360, 640}));
    // The same scene and seed give the same picture.
    const std::string again = dir.File("again.png");
    ASSERT_EQ(RunGame("--seconds 2 --screenshot " + again + " --at 1 --size 360x640 --data-dir " + dir.path(), log), 0);
    EXPECT_EQ(ReadFile(shot), ReadFile(again));
}

TEST(ScreenshotRunTest, AShotAfterTheEndOfTheRunFailsTheRun) {
    testing_support::TempDir dir("aislemob-late");
    const std::string log = dir.File("log.txt");
    EXPECT_EQ(RunGame("--seconds 1 --screenshot " + dir.File("late.png") + " --at 5 --data-dir " + dir.path(), log), 1);
    EXPECT_NE(ReadFile(log).find("before --at"), std::string::npos) << ReadFile(log);
}

// Frames of a run, from its report.
int64_t ReportedFrames(const std::string& report) {
    const size_t at = report.find("\"frames\": ");
    return at == std::string::npos ? -1 : std::atoll(report.c_str() + at + 10);
}

TEST(ScreenshotRunTest, AShotAtATimeWithNoLengthEndsTheRunAfterTheShot) {
    testing_support::TempDir dir("aislemob-shot-ends");
    const std::string log = dir.File("log.txt");
    const std::string report = dir.File("report.json");
    // Headless: 30 frames for the shot, not the default minute.
    ASSERT_EQ(
        RunGame("--screenshot " + dir.File("a.png") + " --at 0.5 --report " + report + " --data-dir " + dir.path(),
                log),
        0)
        << ReadFile(log);
    EXPECT_EQ(ReportedFrames(ReadFile(report)), 30) << ReadFile(report);
    EXPECT_EQ(PngSize(ReadFile(dir.File("a.png"))).first, 540u);
    // A length still wins.
    ASSERT_EQ(RunGame("--frames 40 --screenshot " + dir.File("b.png") + " --at 0.5 --report " + report +
                          " --data-dir " + dir.path(),
                      log),
              0);
    EXPECT_EQ(ReportedFrames(ReadFile(report)), 40);
    // Windowed (on the offscreen driver, in real time): it ends too, rather than run
    // until someone closes a window nobody sees.
    const int windowed =
        testing_support::RunGameExecutable("--screenshot " + dir.File("c.png") + " --at 0.5 --data-dir " + dir.path(),
                                           log, "SDL_VIDEODRIVER=offscreen AISLEMOB_AUDIO=none timeout 30");
    EXPECT_EQ(windowed, 0) << "124 is the time-out: " << ReadFile(log);
    EXPECT_EQ(PngSize(ReadFile(dir.File("c.png"))).first, 540u);
}

}  // namespace

// A big crowd drawn as the game draws it: the front rows in the rich figure, the rest
// in the light one, with no error from the shoppers' template or the renderer.
TEST(ScreenshotRunTest, ABigCrowdInTheFirstStageIsShotWithoutErrors) {
    testing_support::TempDir dir("aislemob-shot-crowd");
    const std::string log = dir.File("log.txt");
    const std::string report = dir.File("report.json");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/forward_drag.json";
    const int status = RunGame("--seconds 3 --crowd 121 --input " + finger + " --screenshot " + dir.File("crowd.png") +
                                   " --at 2.5 --report " + report + " --data-dir " + dir.path(),
                               log);
    if (status != 0 && !std::getenv("CI") && ReadFile(log).find("OpenGL") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << ReadFile(log);
    }
    ASSERT_EQ(status, 0) << ReadFile(log);
    EXPECT_EQ(PngSize(ReadFile(dir.File("crowd.png"))).first, 540u);
    const std::string text = ReadFile(report);
    EXPECT_NE(text.find("\"size\": 122"), std::string::npos) << text;
    EXPECT_NE(text.find("\"errors\": []"), std::string::npos) << text;
}
