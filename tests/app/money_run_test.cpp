// Money as a player meets it, through the executable: a scripted finger finds an
// upgrade button in one run's report and presses it in the next; purchases stay
// bought across restarts and a kill; a button the money does not cover does nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/asset_node.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

// Shell-style variable assignments placed before the executable. The kill test builds its own
// command line and reuses them there.
const char* kEnv = "AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none";

// Gives back the run's exit status, which callers compare with 0 or, for refused arguments, 2. The
// output is discarded, so what a run did has to be read from its report or its data directory.
int RunGame(const std::string& args) {
    return testing_support::RunGameExecutable("--headless " + args, "/dev/null", kEnv);
}

// A parse error is recorded without stopping the test, since a function that returns a value
// cannot use the ASSERT macros; the message names the file so the bad run can be told apart.
engine::AssetNode Report(const std::string& path) {
    std::string error;
    engine::AssetNode report = engine::AssetNode::Parse(ReadFile(path), &error);
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return report;
}

// The control of that name in a report's "ui" list; missing when it is not on screen.
engine::AssetNode Control(const engine::AssetNode& report, const std::string& name) {
    // The first control with the name wins.
    engine::AssetNode ui = report["ui"];
    for (size_t i = 0; i < ui.size(); ++i) {
        if (ui[i]["name"].AsString() == name) return ui[i];
    }
    // A default node answers false to exists(), which is how callers tell that the control is not
    // shown.
    return engine::AssetNode();
}

// A finger script that taps the middle of a reported control at time t.
std::string TapScript(const testing_support::TempDir& dir, const engine::AssetNode& control, double t,
                      const std::string& name = "tap.json") {
    // The rect goes from the report into the script without conversion, so both must use the same
    // units and origin. A control at x 0.2 with width 0.3 is tapped at 0.35.
    const double x = control["x"].AsNumber() + control["w"].AsNumber() / 2;
    const double y = control["y"].AsNumber() + control["h"].AsNumber() / 2;
    const std::string path = dir.File(name);
    // The stream is a temporary that is closed at the end of this statement, so the whole script
    // is on disk before a game process opens it. The finger lifts 0.1 s after it lands, at the
    // same point.
    std::ofstream(path) << "[{\"t\": " << t << ", \"type\": \"down\", \"x\": " << x << ", \"y\": " << y << "},"
                        << " {\"t\": " << t + 0.1 << ", \"type\": \"up\", \"x\": " << x << ", \"y\": " << y << "}]";
    return path;
}

// Counts purchases from 0: a new player reports 0 and the first purchase makes it 1.
int64_t Level(const engine::AssetNode& report, const char* upgrade) {
    return report["upgrades"][upgrade]["level"].AsInt();
}
// The price of the next level, not of the one already bought. It rises with a purchase, so a test
// that checks the money spent must take it from a report made before the press.
int64_t Cost(const engine::AssetNode& report, const char* upgrade) {
    return report["upgrades"][upgrade]["cost"].AsInt();
}
int64_t Crowd(const engine::AssetNode& report) { return report["crowd"]["size"].AsInt(); }

// Three runs share one data directory: the first finds the button, the second presses it and the
// third only looks. A change seen in the third can only have come through the saved data.
TEST(MoneyRunTest, AFingerPressesWorkersFromTheReportedRectAndTheCrowdGrowsNowAndAfterARestart) {
    testing_support::TempDir data("aislemob-workers");
    const std::string first = data.File("first.json");
    ASSERT_EQ(RunGame("--seconds 1 --money 1000 --data-dir " + data.path() + " --report " + first), 0);
    const engine::AssetNode before = Report(first);
    ASSERT_EQ(before["money"].AsInt(), 1000) << "--money sets the balance, with no starting grant on top";
    const engine::AssetNode workers = Control(before, "WorkersUpgrade");
    ASSERT_TRUE(workers.exists()) << ReadFile(first);
    EXPECT_EQ(workers["label"].AsString(), "Workers");
    EXPECT_TRUE(workers["interactable"].AsBool());
    EXPECT_GT(workers["y"].AsNumber(), 0.5) << "the panel sits low on the start screen";
    // Kept from before the press, because the second report already shows the higher price of the
    // following level.
    const int64_t cost = Cost(before, "workers");
    const int64_t crowd = Crowd(before);
    ASSERT_EQ(Level(before, "workers"), 0);

    const std::string second = data.File("second.json");
    // No --money here: it would set the balance again, while this run has to spend what the first
    // one stored. The press at 1.0 s leaves a second for the purchase to show in the report.
    ASSERT_EQ(RunGame("--seconds 2 --input " + TapScript(data, workers, 1.0) + " --data-dir " + data.path() +
                      " --report " + second),
              0);
    const engine::AssetNode after = Report(second);
    EXPECT_EQ(Level(after, "workers"), 1) << ReadFile(second);
    EXPECT_EQ(after["money"].AsInt(), 1000 - cost);
    EXPECT_EQ(Crowd(after), crowd + 1) << "one more shopper at once";
    EXPECT_GT(Cost(after, "workers"), cost);
    EXPECT_EQ(after["screen"].AsString(), "START_SCREEN") << "the press bought; it did not start the round";
    EXPECT_EQ(after["errors"].size(), 0u) << ReadFile(second);
    // The analytics file lies in the data directory and is searched as plain text, so the order of
    // the keys in the line matters to the match.
    const std::string analytics = ReadFile(data.File("analytics.jsonl"));
    EXPECT_NE(
        analytics.find(
            "\"event\":\"item_unlocked\",\"params\":{\"s0\":\"workers_1\",\"s1\":\"workers\",\"s2\":\"currency\"}"),
        std::string::npos)
        << analytics;
    EXPECT_NE(analytics.find("\"event\":\"purchase\""), std::string::npos) << analytics;

    const std::string third = data.File("third.json");
    // Neither --input nor --money, so level, balance and crowd all have to be loaded from disk.
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + third), 0);
    const engine::AssetNode restarted = Report(third);
    EXPECT_EQ(Level(restarted, "workers"), 1);
    EXPECT_EQ(restarted["money"].AsInt(), 1000 - cost);
    EXPECT_EQ(Crowd(restarted), crowd + 1) << "the next start places the bought worker too";
}

// The tap is sent although the first report already says the button is not interactable. The
// second report must then match the first in level, money, screen and crowd.
TEST(MoneyRunTest, AButtonTheMoneyDoesNotCoverDoesNothingWhenPressed) {
    testing_support::TempDir data("aislemob-poor");
    const std::string first = data.File("first.json");
    // A balance of 10 is below the price of the first speed level, which is what disables the
    // button.
    ASSERT_EQ(RunGame("--seconds 1 --money 10 --data-dir " + data.path() + " --report " + first), 0);
    const engine::AssetNode before = Report(first);
    const engine::AssetNode speed = Control(before, "SpeedUpgrade");
    ASSERT_TRUE(speed.exists()) << ReadFile(first);
    EXPECT_FALSE(speed["interactable"].AsBool());
    const std::string second = data.File("second.json");
    ASSERT_EQ(RunGame("--seconds 2 --input " + TapScript(data, speed, 1.0) + " --data-dir " + data.path() +
                      " --report " + second),
              0);
    const engine::AssetNode after = Report(second);
    EXPECT_EQ(Level(after, "speed"), 0);
    EXPECT_EQ(after["money"].AsInt(), 10);
    EXPECT_EQ(after["screen"].AsString(), "START_SCREEN")
        << "a press on a disabled button does not fall through to play";
    EXPECT_EQ(Crowd(after), Crowd(before));
}

// Text that is no number and a negative amount both end the run with status 2. An accepted amount
// must outlive the run that was given it.
TEST(MoneyRunTest, MoneyOnTheCommandLineIsCheckedAndStored) {
    testing_support::TempDir data("aislemob-money");
    EXPECT_EQ(RunGame("--seconds 1 --money lots --data-dir " + data.path()), 2);
    EXPECT_EQ(RunGame("--seconds 1 --money -5 --data-dir " + data.path()), 2);
    const std::string path = data.File("r.json");
    // This run stores the amount and writes no report; the next one gets no --money and has to
    // read it back.
    ASSERT_EQ(RunGame("--seconds 1 --money 4321 --data-dir " + data.path()), 0);
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    EXPECT_EQ(Report(path)["money"].AsInt(), 4321);
}

// An empty data directory is what makes a player new, so the first run must not pass --money.
TEST(MoneyRunTest, ANewPlayerGetsTheStartingMoneyOnceAndTheUpgradesAreReported) {
    testing_support::TempDir data("aislemob-new");
    const std::string path = data.File("r.json");
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    engine::AssetNode report = Report(path);
    EXPECT_EQ(report["money"].AsInt(), 1000);
    // Each upgrade starts at level 0 but already has a price and a numeric value to show.
    for (const char* upgrade : {"capacity", "speed", "workers"}) {
        EXPECT_EQ(Level(report, upgrade), 0) << upgrade;
        EXPECT_GT(Cost(report, upgrade), 0) << upgrade;
        EXPECT_TRUE(report["upgrades"][upgrade]["value"].IsNumber()) << upgrade;
    }
    // The same directory again: a repeated grant would show as 2000.
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    EXPECT_EQ(Report(path)["money"].AsInt(), 1000) << "the grant is not repeated";
}

// The in-round way to the same buttons: the leader steps onto the upgrade area beside
// the start, the game screen's panel opens, and a press there buys.
TEST(MoneyRunTest, TheUpgradeAreaOpensTheInRoundPanelAndItsButtonsBuy) {
    // The walk is played three times: cut short before the leader arrives, long enough to stand on
    // the area, and once more with a tap added. The second run supplies the button's rect and
    // price for the third.
    testing_support::TempDir data("aislemob-area");
    const std::string walk = std::string(AISLEMOB_TEST_DATA_DIR) + "/money_run/walk_onto_upgrade_area.json";
    const std::string first = data.File("first.json");
    // At 1.5 s the same script has not yet brought the leader onto the area, so the panel must not
    // be listed in the report.
    ASSERT_EQ(
        RunGame("--seconds 1.5 --money 1000 --input " + walk + " --data-dir " + data.path() + " --report " + first), 0);
    EXPECT_FALSE(Control(Report(first), "WorkersUpgrade").exists()) << "off the area the panel is closed";
    ASSERT_EQ(
        RunGame("--seconds 4.5 --money 1000 --input " + walk + " --data-dir " + data.path() + " --report " + first), 0);
    const engine::AssetNode onArea = Report(first);
    ASSERT_EQ(onArea["screen"].AsString(), "GAME_SCREEN");
    const engine::AssetNode workers = Control(onArea, "WorkersUpgrade");
    ASSERT_TRUE(workers.exists()) << "standing on the area opens the panel: " << ReadFile(first);
    // Taken while the panel is open and nothing has been bought, as the base for the count after
    // the purchase.
    const int64_t crowd = Crowd(onArea);

    // The walk again, and a tap on the panel once it is open.
    std::string script = ReadFile(walk);
    const engine::AssetNode tapNode = workers;
    // TapScript would write a file holding only the tap, and this run needs the walk in the same
    // script, so the middle of the button is worked out here.
    const double x = tapNode["x"].AsNumber() + tapNode["w"].AsNumber() / 2;
    const double y = tapNode["y"].AsNumber() + tapNode["h"].AsNumber() / 2;
    // Inserting before the last closing bracket keeps the script one JSON array, and the leading
    // comma relies on the walk having at least one event. The tap at 4.6 s follows just after the
    // 4.5 s at which the rect was reported, when the panel is known to be open.
    script.insert(script.rfind(']'), ", {\"t\": 4.6, \"type\": \"down\", \"x\": " + std::to_string(x) +
                                         ", \"y\": " + std::to_string(y) + "}, {\"t\": 4.7, \"type\": \"up\", \"x\": " +
                                         std::to_string(x) + ", \"y\": " + std::to_string(y) + "}");
    const std::string finger = data.File("walk_and_buy.json");
    std::ofstream(finger) << script;
    // A second directory keeps anything the earlier runs saved out of this one, so level 1 can
    // only come from this tap.
    testing_support::TempDir fresh("aislemob-area2");
    const std::string second = fresh.File("second.json");
    ASSERT_EQ(
        RunGame("--seconds 5.5 --money 1000 --input " + finger + " --data-dir " + fresh.path() + " --report " + second),
        0);
    const engine::AssetNode bought = Report(second);
    EXPECT_EQ(Level(bought, "workers"), 1) << ReadFile(second);
    // The price comes from the report made before the purchase; the one in the new report is for
    // level 2.
    EXPECT_EQ(bought["money"].AsInt(), 1000 - Cost(onArea, "workers"));
    EXPECT_EQ(Crowd(bought), crowd + 1);
    EXPECT_EQ(bought["errors"].size(), 0u) << ReadFile(second);
}

// A purchase made in a real-time run is on disk by the time its press is over: the
// process is killed right after and the next run still has it.
TEST(MoneyRunTest, APurchaseSurvivesAKillRightAfterIt) {
    // The first run is headless and finds the button, the second runs in real time and is killed,
    // and the third shows what reached the disk.
    testing_support::TempDir data("aislemob-kill");
    const std::string first = data.File("first.json");
    ASSERT_EQ(RunGame("--seconds 1 --money 1000 --data-dir " + data.path() + " --report " + first), 0);
    const engine::AssetNode workers = Control(Report(first), "WorkersUpgrade");
    ASSERT_TRUE(workers.exists());
    const std::string finger = TapScript(data, workers, 0.5);

    // Real time, on the offscreen video driver: the run lasts until it is killed.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + kEnv + " exec " + AISLEMOB_EXECUTABLE +
                                " --seconds 60 --input " + finger + " --data-dir " + data.path() + " > /dev/null 2>&1";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // execl returns only when it fails. The child then leaves through _exit, which skips the exit
    // handlers and stream buffers it copied from the test process.
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The purchase's analytics line is written in the frame that buys (and saves).
    const std::string analytics = data.File("analytics.jsonl");
    bool bought = false;
    // Looks every 50 ms, at most 400 times, so it waits about 20 s for a slow start and stops as
    // soon as the event appears.
    for (int i = 0; i < 400 && !bought; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bought = ReadFile(analytics).find("item_unlocked") != std::string::npos;
    }
    // Even after this pause the run is far from its 60 s, so it should still be alive when the
    // signal is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The process is killed and reaped before any assertion, so a failed one leaves neither a
    // running game nor a zombie behind.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(bought) << "the tap never bought";
    // True only for a process ended by a signal. A run that exited by itself could have saved on
    // the way out, and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

    const std::string after = data.File("after.json");
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + after), 0);
    const engine::AssetNode report = Report(after);
    EXPECT_EQ(Level(report, "workers"), 1) << ReadFile(after);
    // The first report was written before the purchase, so it still holds the price that was paid.
    EXPECT_EQ(report["money"].AsInt(), 1000 - Cost(Report(first), "workers"));
}

}  // namespace
