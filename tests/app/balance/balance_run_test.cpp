// The balance simulator on the shipped game, as a designer runs it: the autopilot plays
// round after round from a fresh save while a policy buys the upgrades.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "balance/balance_session.h"
#include "balance/round_row.h"
#include "economy/bank/local_bank.h"
#include "flow/config/config_params.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::Contains;
using testing_support::ReadFile;

// Runs the simulator through the shell and gives its exit status, or -1 when it did not exit
// normally, so a crash cannot pass for a status of the program. The arguments go to the shell
// unquoted: a caller whose value holds quotes or spaces has to escape them.
int RunBalance(const std::string& args, const std::string& output) {
    const std::string command = std::string("AISLEMOB_AUDIO=none AISLEMOB_HAPTICS=none ") +
                                AISLEMOB_BALANCE_EXECUTABLE + " " + args + " > " + output + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<RoundRow> ReadRows(const std::string& path) {
    std::vector<RoundRow> rows;
    std::string error;
    // EXPECT is used because ASSERT would need a function returning void. A parse error is
    // therefore reported and the rows are still returned, which is why callers assert the row
    // count before indexing.
    EXPECT_TRUE(ParseRoundsCsv(ReadFile(path), rows, error)) << error;
    return rows;
}

// Money is never made or lost between rows: held = held before + earned - spent.
void ExpectMoneyAddsUp(const std::vector<RoundRow>& rows) {
    // Starts at the second row, since the first has nothing before it to compare with. For
    // example, 100 held, then 40 earned and 30 spent, must leave 110.
    for (size_t i = 1; i < rows.size(); ++i) {
        // At a change of seed another save begins, so its money does not follow from the row
        // above.
        if (rows[i].seed != rows[i - 1].seed) continue;
        EXPECT_EQ(rows[i].money, rows[i - 1].money + rows[i].moneyEarned - rows[i].moneySpent) << "round " << i + 1;
    }
}

TEST(BalanceRunTest, TwentyRoundsOfWorkersFirstGrowTheCrowdWithoutAnError) {
    testing_support::TempDir dir("aislemob-balance-20");
    const std::string csv = dir.File("rounds.csv"), plot = dir.File("plot.png"), output = dir.File("output.txt");
    ASSERT_EQ(RunBalance("--rounds 20 --policy workers-first --csv " + csv + " --plot " + plot, output), 0)
        << ReadFile(output);
    const std::vector<RoundRow> rows = ReadRows(csv);
    ASSERT_EQ(rows.size(), 20u) << ReadFile(csv);
    // Taken from the shipped configuration instead of a fixed number, so changing the starting
    // crowd there does not break the comparisons below.
    const int freshCrowd = ConfigParams::Instance()->initialCrowdSize + 1;  // and the leader
    int earnedRounds = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].round, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].errors, 0) << "round " << i + 1;
        EXPECT_GT(rows[i].seconds, 30.0) << "a whole round was played";
        if (i > 0) {
            EXPECT_GE(rows[i].workers, rows[i - 1].workers);
        }
        // The comparison adds 1 or 0, so the count reaches 20 only if every round earned
        // something.
        earnedRounds += rows[i].moneyEarned > 0;
    }
    EXPECT_GT(rows.back().crowd, freshCrowd) << ReadFile(csv);
    EXPECT_EQ(rows.back().crowd, freshCrowd + rows.back().workers) << "each worker bought is one more shopper";
    EXPECT_EQ(earnedRounds, 20) << ReadFile(csv);
    ExpectMoneyAddsUp(rows);
    // Not a terminal: a plain progress line at each tenth, and the last one.
    const std::string said = ReadFile(output);
    EXPECT_TRUE(Contains(said, "aislemob-balance: 20/20 rounds")) << said;
    // A tenth of 20 rounds is 2, so this is the first progress line due. Output goes to a file
    // here, which is what selects the plain form.
    EXPECT_TRUE(Contains(said, "aislemob-balance: 2/20 rounds")) << said;
    EXPECT_EQ(ReadFile(plot).substr(1, 3), "PNG");
}

TEST(BalanceRunTest, TheMoneyColumnIsTheBankAtEachRoundsEnd) {
    // This test plays the session inside the test process, not through the executable, because it
    // needs the callback and the store itself at each round's end.
    engine::Log::SetInfoEcho(false);
    testing_support::TempDir dir("aislemob-balance-bank");
    BalanceSessionOptions options;
    options.seed = 3;
    options.rounds = 3;
    options.dataDir = dir.path();
    options.policy = UpgradePolicy::Make(UpgradePolicy::Kind::Cheapest);
    std::vector<int64_t> saved;
    // What the save holds at each round's end, read from the stored values themselves.
    options.onRound = [&](const RoundRow&) {
        // The fallback of -1 keeps a missing key apart from a real balance of 0. The lambda holds
        // a reference to the list, which outlives the session call below.
        saved.push_back(engine::Orvane::Core().GetLong(ZBGameplay::LocalBank::MONEY_KEY, -1));
    };
    const BalanceSessionResult result = PlayBalanceSession(options);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.rows.size(), 3u);
    // Also shows that the callback ran exactly once per round, so that entry i of both lists
    // belongs to the same round.
    ASSERT_EQ(saved.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(result.rows[i].money, saved[i]) << "round " << i + 1;
    ExpectMoneyAddsUp(result.rows);
    // And what reached the disk after the last round.
    engine::Orvane::Open(dir.path());
    // The folder was opened anew after the session ended, so this value comes from what was stored
    // there, not from the rows kept in the result.
    EXPECT_EQ(engine::Orvane::Core().GetLong(ZBGameplay::LocalBank::MONEY_KEY, -1), result.rows.back().money);
    engine::Orvane::Close();
}

TEST(BalanceRunTest, JobsPlaySeedsAtOnceAndMergeThemInSeedOrder) {
    testing_support::TempDir dir("aislemob-balance-jobs");
    const std::string both = dir.File("both.csv"), alone = dir.File("alone.csv");
    // Two jobs from seed 4 play seeds 4 and 5. With two rounds each, that makes the four rows
    // expected below.
    ASSERT_EQ(RunBalance(
                  "--rounds 2 --policy round-robin --seed 4 --jobs 2 --csv " + both + " --plot " + dir.File("both.png"),
                  dir.File("both.txt")),
              0)
        << ReadFile(dir.File("both.txt"));
    ASSERT_EQ(RunBalance("--rounds 2 --policy round-robin --seed 5 --csv " + alone + " --plot " + dir.File("alone.png"),
                         dir.File("alone.txt")),
              0);
    const std::vector<RoundRow> rows = ReadRows(both);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].seed, 4u);
    EXPECT_EQ(rows[1].seed, 4u);
    EXPECT_EQ(rows[2].seed, 5u);
    EXPECT_EQ(rows[3].seed, 5u);
    // Seed 5 played beside seed 4 played as it does alone.
    std::string fromBoth = ReadFile(both);
    // Keeps the header line and everything from the first line that starts with "5,". This works
    // because the seed is the first column and seed 5 is the last one merged. If no such line
    // exists, npos + 1 wraps to 0, the whole file is appended after the header and the comparison
    // fails.
    fromBoth = fromBoth.substr(0, fromBoth.find('\n') + 1) + fromBoth.substr(fromBoth.find("\n5,") + 1);
    EXPECT_EQ(fromBoth, ReadFile(alone));
}

TEST(BalanceRunTest, AGivenSaveIsStartedFromAndLeftAsItWas) {
    testing_support::TempDir save("aislemob-balance-save");
    engine::Orvane::Open(save.path());
    engine::Orvane::Core().SetLong(ZBGameplay::LocalBank::MONEY_KEY, 5000);
    engine::Orvane::Close();
    // Read after Close, so that the 5000 just set is part of the bytes compared at the end.
    const std::string before = ReadFile(save.File("stored_values.db"));
    testing_support::TempDir dir("aislemob-balance-given");
    const std::string csv = dir.File("rounds.csv");
    // The list is escaped twice: the compiler leaves \" for the shell, and the shell leaves plain
    // quotes, so the program receives ["speed"].
    ASSERT_EQ(RunBalance("--rounds 1 --policy [\\\"speed\\\"] --data-dir " + save.path() + " --csv " + csv +
                             " --plot " + dir.File("p.png"),
                         dir.File("out.txt")),
              0)
        << ReadFile(dir.File("out.txt"));
    const std::vector<RoundRow> rows = ReadRows(csv);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].speed, 8) << "5000 buys many speed levels: " << ReadFile(csv);
    // These stay at 0 although the money would allow them, because the policy's list names speed
    // alone.
    EXPECT_EQ(rows[0].capacity, 0);
    EXPECT_EQ(rows[0].workers, 0);
    // The run spent and earned money, yet the given save has to match byte for byte, so neither
    // may be written back to it.
    EXPECT_EQ(ReadFile(save.File("stored_values.db")), before);
}

}  // namespace
