// The back control (Esc) as a player meets it in the shipped game: it closes the top
// pop-up first, pauses a round under the pause panel, and leaves the game only from
// the start screen. Played through the executable with a scripted finger.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

// Finger positions of the shipped layouts at the default 540 x 960 window.
constexpr const char* kPlayTap = R"({"t": 1.0, "type": "down", "x": 0.5, "y": 0.7}, {"t": 1.1, "type": "up"})";
constexpr const char* kSettingsTap = R"({"t": 1.0, "type": "down", "x": 0.894, "y": 0.06}, {"t": 1.1, "type": "up"})";
std::string Esc(double t) { return R"({"t": )" + std::to_string(t) + R"(, "type": "key", "key": "escape"})"; }
std::string Tap(double t, double x, double y) {
    return R"({"t": )" + std::to_string(t) + R"(, "type": "down", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(}, {"t": )" + std::to_string(t + 0.1) + R"(, "type": "up"})";
}
// The pause panel's buttons.
constexpr double kResumeY = 0.445, kRestartY = 0.539, kQuitY = 0.633;

struct Outcome {
    int status = -1;
    std::string report;
};

Outcome Play(const std::string& events, double seconds) {
    testing_support::TempDir data("aislemob-back");
    const std::string finger = data.File("finger.json");
    std::ofstream(finger) << "[" << events << "]";
    const std::string report = data.File("report.json");
    Outcome out;
    out.status = testing_support::RunGameExecutable("--headless --seconds " + std::to_string(seconds) + " --input " +
                                                        finger + " --data-dir " + data.path() + " --report " + report,
                                                    "/dev/null", "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none");
    out.report = ReadFile(report);
    return out;
}

bool Has(const std::string& report, const std::string& fragment) { return report.find(fragment) != std::string::npos; }

double GameSeconds(const std::string& report) {
    const size_t at = report.find("\"seconds\": ");
    return at == std::string::npos ? -1.0 : std::strtod(report.c_str() + at + 11, nullptr);
}

TEST(BackActionRunTest, OnTheStartScreenBackClosesTheSettingsPopUpBeforeItQuits) {
    const Outcome run = Play(std::string(kSettingsTap) + ", " + Esc(2.0) + ", " + Esc(3.0), 5.0);
    ASSERT_EQ(run.status, 0) << run.report;
    // The first Esc only closed the pop-up; the second left the game at 3 s, not 5.
    EXPECT_TRUE(Has(run.report, "\"frames\": 180")) << run.report;
    EXPECT_TRUE(Has(run.report, "\"screen\": \"START_SCREEN\"")) << run.report;
    EXPECT_TRUE(Has(run.report, "\"errors\": []")) << run.report;
}

TEST(BackActionRunTest, MidRoundBackPausesAndASecondBackResumes) {
    const Outcome run = Play(std::string(kPlayTap) + ", " + Esc(3.0) + ", " + Esc(5.0), 8.0);
    ASSERT_EQ(run.status, 0) << run.report;
    EXPECT_TRUE(Has(run.report, "\"frames\": 480")) << "Esc never quits mid-round: " << run.report;
    EXPECT_TRUE(Has(run.report, "\"screen\": \"GAME_SCREEN\"")) << run.report;
    // Game time stood still for the 2 s the panel was up.
    EXPECT_NEAR(GameSeconds(run.report), 6.0, 0.02) << run.report;
}

TEST(BackActionRunTest, ThePausePanelsButtonsResumeRestartTheStageAndQuit) {
    const Outcome resumed = Play(std::string(kPlayTap) + ", " + Esc(3.0) + ", " + Tap(4.0, 0.5, kResumeY), 6.0);
    ASSERT_EQ(resumed.status, 0) << resumed.report;
    EXPECT_TRUE(Has(resumed.report, "\"screen\": \"GAME_SCREEN\"")) << resumed.report;
    // Paused from the Esc at 3 s to the button's release at 4.1 s.
    EXPECT_NEAR(GameSeconds(resumed.report), 4.9, 0.02) << resumed.report;

    const Outcome restarted = Play(std::string(kPlayTap) + ", " + Esc(3.0) + ", " + Tap(4.0, 0.5, kRestartY), 6.0);
    ASSERT_EQ(restarted.status, 0) << restarted.report;
    EXPECT_TRUE(Has(restarted.report, "\"screen\": \"START_SCREEN\"")) << restarted.report;
    EXPECT_TRUE(Has(restarted.report, "\"scenario\": \"l0s0\"")) << "the same stage again: " << restarted.report;
    EXPECT_TRUE(Has(restarted.report, "\"rounds_completed\": 0")) << restarted.report;
    EXPECT_TRUE(Has(restarted.report, "\"errors\": []")) << restarted.report;

    const Outcome quit = Play(std::string(kPlayTap) + ", " + Esc(3.0) + ", " + Tap(4.0, 0.5, kQuitY), 8.0);
    ASSERT_EQ(quit.status, 0) << quit.report;
    EXPECT_TRUE(Has(quit.report, "\"frames\": 24")) << "quit at about 4.1 s: " << quit.report;
}

}  // namespace

#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "ui/popups/pop_up_pause.h"
#include "ui/screens/game_screen_manager.h"

namespace {

// Losing the window's focus mid-round pauses the round under the pause panel, where
// the player sees it on return; on the start screen it puts nothing up.
TEST(BackActionRunTest, LosingFocusMidRoundShowsThePausePanel) {
    engine::Log::SetInfoEcho(false);
    testing_support::TempDir data("aislemob-focus");
    const std::string finger = data.File("finger.json");
    std::ofstream(finger) << "[" << kPlayTap << "]";
    for (const bool playing : {false, true}) {
        CommandLine o;
        o.headless = true;
        o.dataDir = data.path();
        o.seconds = 2.0;
        if (playing) o.inputPath = finger;
        GameRunner runner(o);
        std::string error;
        ASSERT_TRUE(runner.StartUp(error)) << error;
        runner.RunLoop();
        runner.world()->SendApplicationPause(true);
        runner.world()->Step(1.0f / 60.0f);
        EXPECT_EQ(PopUpPause::IsPausePanelShowing(), playing);
        EXPECT_EQ(runner.world()->time().timeScale, playing ? 0.0f : 1.0f);
        ASSERT_TRUE(runner.ShutDown(error)) << error;
    }
}

}  // namespace
