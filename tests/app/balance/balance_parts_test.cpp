// The balance simulator's pieces that need no game: its command line, the CSV, the
// progress line and the plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance/balance_command_line.h"
#include "balance/balance_plot.h"
#include "balance/progress_bar.h"
#include "balance/round_row.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

// Takes the arguments as a braced list, so each test reads like a command line. The program's own
// name is not among them: the first element is already a flag.
BalanceParseResult Parse(std::vector<std::string> args) { return ParseBalanceCommandLine(args); }

TEST(BalanceCommandLineTest, ReadsEveryFlag) {
    // Each flag gets a value of its own, so a value stored in the wrong field shows up. The data
    // folder is "/tmp" because the parser checks that the directory exists; a made-up path would
    // be refused before the other fields could be compared.
    const BalanceParseResult r = Parse({"--rounds", "100", "--policy", "round-robin", "--seed", "7", "--csv", "a.csv",
                                        "--plot", "a.png", "--jobs", "4", "--data-dir", "/tmp"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.rounds, 100);
    EXPECT_EQ(r.options.policy.kind(), UpgradePolicy::Kind::RoundRobin);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.csvPath, "a.csv");
    EXPECT_EQ(r.options.plotPath, "a.png");
    EXPECT_EQ(r.options.jobs, 4);
    EXPECT_EQ(r.options.dataDir, "/tmp");
}

struct BadFlags {
    std::vector<std::string> args;
    const char* error;
};

class BalanceCommandLineBadTest : public ::testing::TestWithParam<BadFlags> {};

TEST_P(BalanceCommandLineBadTest, NamesTheFlagAndValue) {
    const BalanceParseResult r = Parse(GetParam().args);
    // The whole message is compared, not a fragment, so a change of wording or of a limit such as
    // 100000 in the parser has to be made in the table below as well.
    EXPECT_EQ(r.error, GetParam().error);
}

// Rows differ in what is wrong: a missing value, a value out of range, text that is no number, a
// required flag left out, an unknown flag. In the third row "--policy" follows "--rounds" directly
// and must not be swallowed as its value. The last row is a sum that overflows: two jobs from seed
// 18446744073709551615 (2^64 - 1) would need 2^64 as the second seed, which 64 bits cannot hold,
// although each flag is valid alone.
const BadFlags kBadFlags[] = {
    {{"--rounds", "0", "--policy", "cheapest"}, "--rounds: '0' is not a whole number of rounds from 1 to 100000"},
    {{"--rounds", "-5", "--policy", "cheapest"}, "--rounds: '-5' is not a whole number of rounds from 1 to 100000"},
    {{"--rounds", "--policy", "cheapest"}, "--rounds needs a number of rounds"},
    {{"--rounds", "ten", "--policy", "cheapest"}, "--rounds: 'ten' is not a whole number of rounds from 1 to 100000"},
    {{"--policy", "cheapest"}, "--rounds N is needed"},
    {{"--rounds", "3"}, "--policy P is needed"},
    {{"--rounds", "3", "--policy", "luck"},
     "--policy: 'luck' is not cheapest, workers-first, round-robin or a JSON list of upgrades (no such file)"},
    {{"--rounds", "3", "--policy", "cheapest", "--jobs", "0"},
     "--jobs: '0' is not a whole number of processes from 1 to 256"},
    {{"--rounds", "3", "--policy", "cheapest", "--seed", "x"}, "--seed: 'x' is not a non-negative whole number"},
    {{"--rounds", "3", "--policy", "cheapest", "--data-dir", "/no/such/save"},
     "--data-dir: '/no/such/save' is not a directory"},
    {{"--rounds", "3", "--policy", "cheapest", "--fast"}, "unknown option '--fast'"},
    {{"--rounds", "3", "--policy", "cheapest", "--seed", "18446744073709551615", "--jobs", "2"},
     "--seed: the seeds of --jobs run past 2^64"},
};

INSTANTIATE_TEST_SUITE_P(Flags, BalanceCommandLineBadTest, ::testing::ValuesIn(kBadFlags));

TEST(BalanceCommandLineTest, TheExecutableRefusesABadFlagWithStatus2) {
    testing_support::TempDir dir("aislemob-balance-flags");
    const std::string output = dir.File("out.txt");
    // The order of the redirections matters: stdout goes to the file first, then stderr joins it,
    // so the refusal is captured whichever stream carries it.
    const std::string command =
        std::string(AISLEMOB_BALANCE_EXECUTABLE) + " --rounds 0 --policy cheapest > " + output + " 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so a command killed by a signal has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(testing_support::Contains(testing_support::ReadFile(output), "--rounds: '0'"));
}

// Fills a whole row from five numbers and derives the rest, so that neighbouring columns mostly
// differ. Two rounds make a level: round 5 gives level 2, stage 1. Items are a fifth of the
// earnings in whole numbers, 410 giving 82, and each worker adds one to a crowd of 13.
RoundRow Row(uint64_t seed, int round, int64_t earned, int64_t money, int workers) {
    RoundRow r;
    r.seed = seed;
    r.round = round;
    r.level = round / 2;
    r.stage = round % 2;
    r.seconds = 60.02;
    r.itemsDelivered = earned / 5;
    r.coins = earned;
    r.moneyEarned = earned;
    r.moneySpent = 3;
    r.money = money;
    r.capacity = round;
    r.speed = 1;
    r.workers = workers;
    r.crowd = 13 + workers;
    r.falls = 9;
    r.errors = 0;
    return r;
}

TEST(RoundRowTest, TheCsvHasAHeaderAndOneLinePerRowAndReadsBack) {
    // The second seed is the largest 64-bit value. It would come back changed if writing or
    // reading went through a signed integer or a double.
    const std::vector<RoundRow> rows = {Row(1, 1, 410, 481, 4), Row(18446744073709551615ull, 2, 295, 321, 5)};
    const std::string csv = RoundsCsv(rows);
    // rfind with position 0 can match only at the very start, so this is a "starts with" check
    // that also fixes the order of the columns.
    EXPECT_EQ(csv.rfind("seed,round,level,stage,seconds,items_delivered,coins,money_earned,money_spent,money,"
                        "capacity,speed,workers,crowd,falls,errors\n",
                        0),
              0u);
    // Traced from Row(1, 1, 410, 481, 4): level 1 / 2 = 0, stage 1 % 2 = 1, items 410 / 5 = 82,
    // crowd 13 + 4 = 17. The line breaks at both ends keep it from matching part of a longer line.
    EXPECT_TRUE(testing_support::Contains(csv, "\n1,1,0,1,60.02,82,410,410,3,481,1,1,4,17,9,0\n")) << csv;
    std::vector<RoundRow> back;
    std::string error;
    ASSERT_TRUE(ParseRoundsCsv(csv, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].seed, 18446744073709551615ull);
    EXPECT_EQ(back[1].money, 321);
    EXPECT_EQ(back[1].workers, 5);
    EXPECT_DOUBLE_EQ(back[0].seconds, 60.02);
}

TEST(RoundRowTest, ABrokenLineIsNamed) {
    std::vector<RoundRow> rows;
    std::string error;
    std::string csv = RoundsCsv({Row(1, 1, 10, 10, 0)});
    EXPECT_FALSE(ParseRoundsCsv(csv + "1,2,3\n", rows, error));
    EXPECT_EQ(error, "line 3 has 3 columns, not 16");
    // This line has all 16 columns, so it passes the count check and fails on the content. Columns
    // also count from 1, which makes the 'x' in items_delivered column 6.
    EXPECT_FALSE(ParseRoundsCsv(csv + "1,2,0,0,60,x,0,0,0,0,0,0,0,0,0,0\n", rows, error));
    EXPECT_EQ(error, "line 3, column 6: 'x' is not a number");
}

TEST(ProgressBarTest, ATerminalGetsABarAndALogAPlainLine) {
    // Ten rounds in 5.0 s is half a second each, so the 30 still to play give 15 s left. The bar
    // rounds down: a quarter of its 30 cells is 7.5, drawn as 7.
    EXPECT_EQ(ProgressBar::Line(10, 40, 5.0, true),
              "[#######-----------------------] 10/40 rounds  5.0 s  (15 s left)");
    EXPECT_EQ(ProgressBar::Line(10, 40, 5.0, false), "aislemob-balance: 10/40 rounds, 5.0 s");
}

TEST(BalancePlotTest, DrawsEarningsBarsAndLevelLines) {
    std::vector<RoundRow> rows;
    // Earnings climb from 110 to 300 and workers from 0 to 5 in steps, so both the bars and the
    // line have a known shape.
    for (int r = 1; r <= 20; ++r) rows.push_back(Row(1, r, 100 + 10 * r, 50 * r, r / 4));
    const PlotCanvas plot = DrawBalancePlot(rows, "TEST");
    // Counts exact matches of all three channels, so a pixel blended with its surroundings is left
    // out. The colours passed in have to equal those the plot draws with.
    auto count = [&](PlotColour c) {
        int n = 0;
        for (int y = 0; y < plot.height(); ++y) {
            for (int x = 0; x < plot.width(); ++x) {
                const PlotColour p = plot.At(x, y);
                n += p.r == c.r && p.g == c.g && p.b == c.b;
            }
        }
        return n;
    };
    const int earned = count({92, 170, 92});
    const int workers = count({150, 60, 170});
    // The bound asks for an average of more than 100 pixels per bar over the 20 rounds, which
    // leaves room for changes of layout.
    EXPECT_GT(earned, 20 * 100) << "twenty bars";
    EXPECT_GT(workers, 200) << "the workers' line";
    // More earned, taller bars: the right half of the plot holds more of the colour.
    int left = 0, right = 0;
    for (int y = 0; y < plot.height(); ++y) {
        for (int x = 0; x < plot.width(); ++x) {
            const PlotColour p = plot.At(x, y);
            // The conditional picks one of the two counters itself, not a copy, so the addition
            // lands in it. With an odd width the middle column goes to the right half.
            if (p.r == 92 && p.g == 170 && p.b == 92) (x < plot.width() / 2 ? left : right) += 1;
        }
    }
    EXPECT_GT(right, left);
}

TEST(BalancePlotTest, AnUnwritablePathIsNamed) {
    std::string error;
    // No rows are given either, yet the message has to be about the path. Just its beginning is
    // compared, so the text after the path is left open.
    EXPECT_FALSE(WriteBalancePlot({}, "EMPTY", "/no/such/folder/plot.png", error));
    EXPECT_EQ(error.rfind("plot cannot write '/no/such/folder/plot.png'", 0), 0u) << error;
}

TEST(BalancePlotTest, WritesAPng) {
    testing_support::TempDir dir("aislemob-plot");
    std::string error;
    ASSERT_TRUE(WriteBalancePlot({Row(1, 1, 100, 50, 1)}, "ONE", dir.File("p.png"), error)) << error;
    // A PNG file starts with a non-text byte followed by the letters "PNG", hence the three
    // characters from index 1.
    EXPECT_EQ(testing_support::ReadFile(dir.File("p.png")).substr(1, 3), "PNG");
}

}  // namespace
