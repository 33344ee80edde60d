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
    const int status = RunGame("--seconds 2 --screenshot " + shot + " --at 1 --size 360x640 --data-dir " + dir.path(), log);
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

}  // namespace
