// A whole round as a player plays it, through the executable: tap to play, steer
// for the whole round, see the stage complete; the next run carries on from there.
#include <gtest/gtest.h>

#include <string>

#include "economy/bank/local_bank.h"
#include "platform/publisher/orvane.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

int RunGame(const std::string& args) { return testing_support::RunHeadlessGame(args); }
bool Has(const std::string& report, const std::string& fragment) { return testing_support::Contains(report, fragment); }

// Both runs use one data folder, which is how the second learns of the first one's progress.
TEST(RoundRunTest, ARoundPlayedToTheEndAdvancesTheStageAndTheNextRunStartsThere) {
    testing_support::TempDir data("aislemob-round");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/whole_round.json";
    const std::string first = data.File("first.json");
    ASSERT_EQ(RunGame("--seconds 66 --input " + finger + " --data-dir " + data.path() + " --report " + first), 0);
    std::string report = ReadFile(first);
    EXPECT_TRUE(Has(report, "\"screen\": \"STAGE_COMPLETE\"")) << report;
    EXPECT_TRUE(Has(report, "\"rounds_completed\": 1")) << report;
    // The scenario is still the stage just played, while the stage number below has already moved
    // on to 1.
    EXPECT_TRUE(Has(report, "\"scenario\": \"l0s0\"")) << report;
    EXPECT_TRUE(Has(report, "\"level\": 0")) << report;
    EXPECT_TRUE(Has(report, "\"stage\": 1")) << report;
    EXPECT_TRUE(Has(report, "\"errors\": []")) << report;

    const std::string second = data.File("second.json");
    // No finger script, so this run stays on the start screen and shows just what was loaded.
    ASSERT_EQ(RunGame("--seconds 3 --data-dir " + data.path() + " --report " + second), 0);
    report = ReadFile(second);
    EXPECT_TRUE(Has(report, "\"scenario\": \"l0s1\"")) << report;
    EXPECT_TRUE(Has(report, "\"stage\": 1")) << report;
    EXPECT_TRUE(Has(report, "\"screen\": \"START_SCREEN\"")) << report;
    // Counts rounds of this run alone; the round completed in the first run is not carried over.
    EXPECT_TRUE(Has(report, "\"rounds_completed\": 0")) << report;
}

TEST(RoundRunTest, ContinueOnTheStageCompleteScreenBringsUpTheNextStage) {
    testing_support::TempDir data("aislemob-continue");
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/round_then_continue.json";
    const std::string path = data.File("report.json");
    // The script also presses Continue after the round, so the run must last long enough for the
    // next stage to load.
    ASSERT_EQ(RunGame("--seconds 67 --input " + finger + " --data-dir " + data.path() + " --report " + path), 0);
    const std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"screen\": \"START_SCREEN\"")) << report;
    EXPECT_TRUE(Has(report, "\"scenario\": \"l0s1\"")) << report;
    // Still 1: loading the next stage neither clears the count nor adds to it.
    EXPECT_TRUE(Has(report, "\"rounds_completed\": 1")) << report;
    // The leader is counted, so 13 is a crowd of 12 and the leader. Pawns left over from the old
    // stage would raise it.
    EXPECT_TRUE(Has(report, "\"size\": 13")) << "the new stage's crowd and leader, and none of the old: " << report;
}

TEST(RoundRunTest, WithoutATapTheRoundNeverStarts) {
    testing_support::TempDir data("aislemob-idle");
    const std::string path = data.File("idle.json");
    // Longer than a played round, which the whole-round script finishes within 66 s including its
    // tap. A round that began by itself would show in the screen or the count.
    ASSERT_EQ(RunGame("--seconds 65 --data-dir " + data.path() + " --report " + path), 0);
    const std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"screen\": \"START_SCREEN\"")) << report;
    EXPECT_TRUE(Has(report, "\"stage\": 0")) << report;
    EXPECT_TRUE(Has(report, "\"rounds_completed\": 0")) << report;
}

}  // namespace

namespace {

TEST(RoundRunTest, LevelAndStageOnTheCommandLineChooseTheStageAndStay) {
    testing_support::TempDir data("aislemob-jump");
    const std::string path = data.File("jump.json");
    // Levels and stages count from 0 and appear unchanged in the scenario key: level 2, stage 1 is
    // l2s1.
    ASSERT_EQ(RunGame("--seconds 1 --level 2 --stage 1 --data-dir " + data.path() + " --report " + path), 0);
    std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"scenario\": \"l2s1\"")) << report;
    // Same data folder but no --level or --stage, so l2s1 can come only from what the first run
    // saved.
    ASSERT_EQ(RunGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"scenario\": \"l2s1\"")) << "the jump is stored: " << report;
}

}  // namespace

namespace {

// Two rounds with a Continue between them, for a player who comes back with 250.
TEST(RoundRunTest, TheBankAndTheStagesEarningsCarryAcrossAContinue) {
    testing_support::TempDir data("aislemob-two-rounds");
    // The balance is written from the test's own process, under the key the bank uses. The store
    // is closed before the executable starts, so that the other process opens it with the 250
    // already there.
    engine::Orvane::Open(data.path());
    engine::Orvane::Core().SetLong(ZBGameplay::LocalBank::MONEY_KEY, 250);
    engine::Orvane::Close();
    const std::string finger = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/two_rounds.json";
    const std::string path = data.File("report.json");
    // Room for two rounds of about a minute each, plus the taps between them.
    ASSERT_EQ(RunGame("--seconds 130 --input " + finger + " --data-dir " + data.path() + " --report " + path), 0);
    const std::string report = ReadFile(path);
    EXPECT_TRUE(Has(report, "\"rounds_completed\": 2")) << report;
    EXPECT_TRUE(Has(report, "\"scenario\": \"l0s1\"")) << report;
    // The second stage ends on a different screen from the first, which ends on STAGE_COMPLETE.
    EXPECT_TRUE(Has(report, "\"screen\": \"LEVEL_COMPLETE\"")) << report;
    // Neither round earns anything, so the balance must come through both rounds and the Continue
    // unchanged.
    EXPECT_TRUE(Has(report, "\"money\": 250")) << report;
    EXPECT_TRUE(Has(report, "\"money_earned\": 0")) << "the second stage earned nothing: " << report;
    EXPECT_TRUE(Has(report, "\"errors\": []")) << report;
}

}  // namespace
