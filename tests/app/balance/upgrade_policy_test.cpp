// Each policy's choice on small tables of prices and levels, and the --policy values
// that are refused, each naming the flag and the value.
#include "balance/upgrade_policy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using Kind = UpgradePolicy::Kind;

// Builds the offers in panel order: capacity, speed, workers. Ties and the round-robin turn depend
// on that order, so it must not be rearranged. Speed is the one upgrade that can be marked as
// capped, which is enough to test skipping.
std::vector<UpgradeOffer> Table(int64_t capacity, int64_t speed, int64_t workers, bool speedCapped = false) {
    return {{"capacity", 0, capacity, false}, {"speed", 0, speed, speedCapped}, {"workers", 0, workers, false}};
}

struct ChoiceCase {
    const char* name;
    UpgradePolicy policy;
    std::vector<UpgradeOffer> offers;
    int64_t money;
    const char* expected;  // "" for nothing
};

class UpgradePolicyChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(UpgradePolicyChoiceTest, ChoosesAsItsHabitSays) {
    const ChoiceCase& c = GetParam();
    // The policy is reached through a const reference, so choosing cannot count as buying; the
    // turn of round-robin moves through Bought, tested further down.
    EXPECT_EQ(c.policy.Choose(c.offers, c.money), c.expected);
}

// Money sits right at the prices to pin the limits. With speed at 75, holding 75 buys it and 74
// buys nothing. Workers-first with 99 cannot pay 100 for workers and falls to capacity at 50; with
// 79 it also misses capacity at 80 and takes speed at 75. Round-robin differs: with 40 it buys
// nothing while capacity costs 50, although speed costs 10, because it saves for its turn. A
// priorities list ignores capacity at 10 when it is not listed, even if nothing else can be paid
// for.
const ChoiceCase kChoices[] = {
    {"CheapestTakesTheLowestPrice", UpgradePolicy::Make(Kind::Cheapest), Table(120, 75, 100), 1000, "speed"},
    {"CheapestTieGoesToThePanelOrder", UpgradePolicy::Make(Kind::Cheapest), Table(75, 75, 100), 1000, "capacity"},
    {"CheapestSkipsACappedOne", UpgradePolicy::Make(Kind::Cheapest), Table(120, 75, 100, true), 1000, "workers"},
    {"CheapestBuysNothingItCannotPayFor", UpgradePolicy::Make(Kind::Cheapest), Table(120, 75, 100), 74, ""},
    {"CheapestPaysTheExactPrice", UpgradePolicy::Make(Kind::Cheapest), Table(120, 75, 100), 75, "speed"},
    {"WorkersFirstTakesWorkersWhenItCan", UpgradePolicy::Make(Kind::WorkersFirst), Table(50, 75, 100), 100, "workers"},
    {"WorkersFirstThenCapacity", UpgradePolicy::Make(Kind::WorkersFirst), Table(50, 75, 100), 99, "capacity"},
    {"WorkersFirstThenSpeed", UpgradePolicy::Make(Kind::WorkersFirst), Table(80, 75, 100), 79, "speed"},
    {"RoundRobinStartsWithCapacity", UpgradePolicy::Make(Kind::RoundRobin), Table(50, 10, 10), 60, "capacity"},
    {"RoundRobinWaitsForItsTurn", UpgradePolicy::Make(Kind::RoundRobin), Table(50, 10, 10), 40, ""},
    {"PrioritiesInTheirOrder", UpgradePolicy::Make(Kind::Priorities, {"speed", "workers"}), Table(10, 75, 100), 200,
     "speed"},
    {"PrioritiesFallToTheNextListed", UpgradePolicy::Make(Kind::Priorities, {"speed", "workers"}),
     Table(10, 75, 100, true), 200, "workers"},
    {"PrioritiesNeverBuyWhatIsNotListed", UpgradePolicy::Make(Kind::Priorities, {"speed", "workers"}),
     Table(10, 75, 100), 50, ""},
};

// The name of each case becomes part of the test's name. GoogleTest accepts only letters, digits
// and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Table, UpgradePolicyChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UpgradePolicyTest, RoundRobinGoesRoundPastCappedOnes) {
    UpgradePolicy p = UpgradePolicy::Make(Kind::RoundRobin);
    std::string bought;
    for (int i = 0; i < 5; ++i) {
        const std::string choice = p.Choose(Table(10, 10, 10, true), 1000);
        // Needed before the first letter is taken: an empty choice would put a zero character into
        // the string.
        ASSERT_FALSE(choice.empty());
        // The three upgrades start with different letters, so one letter each is enough to record
        // the order.
        bought += choice[0];
        // Reports the purchase so that the turn moves on; without this the policy would keep
        // offering capacity.
        p.Bought(choice);
    }
    // Speed is capped throughout, so after capacity the turn passes over it to workers, and after
    // workers it wraps round to capacity.
    EXPECT_EQ(bought, "cwcwc");
}

TEST(UpgradePolicyTest, RoundRobinMovesOnFromWhatWasBought) {
    UpgradePolicy p = UpgradePolicy::Make(Kind::RoundRobin);
    p.Bought("speed");  // bought elsewhere (the upgrade area): workers are next
    EXPECT_EQ(p.Choose(Table(10, 10, 10), 1000), "workers");
}

TEST(UpgradePolicyTest, ParsesTheNamedPoliciesAndAnInlineList) {
    std::string error;
    EXPECT_EQ(UpgradePolicy::Parse("cheapest", error)->kind(), Kind::Cheapest);
    EXPECT_EQ(UpgradePolicy::Parse("workers-first", error)->kind(), Kind::WorkersFirst);
    EXPECT_EQ(UpgradePolicy::Parse("round-robin", error)->kind(), Kind::RoundRobin);
    auto list = UpgradePolicy::Parse(R"(["workers", "speed"])", error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->kind(), Kind::Priorities);
    // The space after the comma is gone, so the description is written anew from the parsed list
    // and is not the text that was typed. The order of the entries is kept.
    EXPECT_EQ(list->Describe(), R"(["workers","speed"])");
}

TEST(UpgradePolicyTest, ReadsAListFromAFile) {
    testing_support::TempDir dir("aislemob-policy");
    const std::string path = dir.File("list.json");
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before Parse reads it. The line break at the end must not spoil the JSON.
    std::ofstream(path) << "[\"capacity\"]\n";
    std::string error;
    auto p = UpgradePolicy::Parse(path, error);
    ASSERT_TRUE(p) << error;
    // Capacity costs 10 and the others 5, so this answer can only come from the list in the file,
    // not from the price.
    EXPECT_EQ(p->Choose(Table(10, 5, 5), 100), "capacity");
}

struct BadPolicy {
    const char* value;
    const char* error;
};

class UpgradePolicyBadTest : public ::testing::TestWithParam<BadPolicy> {};

TEST_P(UpgradePolicyBadTest, IsRefusedNamingTheFlagAndValue) {
    std::string error;
    EXPECT_FALSE(UpgradePolicy::Parse(GetParam().value, error));
    EXPECT_EQ(error, GetParam().error);
}

// A value that is no policy name is taken as a file name, unless it looks like a list, which must
// then be valid JSON. So "greedy" is reported as a missing file and "/" as one that is not
// regular. The unclosed list is 10 characters long, which puts the error at column 11. Entries
// count from 0: in ["workers", "luck"] the bad one is entry 1.
const BadPolicy kBadPolicies[] = {
    {"greedy",
     "--policy: 'greedy' is not cheapest, workers-first, round-robin or a JSON list of upgrades (no such file)"},
    {"/",
     "--policy: '/' is not cheapest, workers-first, round-robin or a JSON list of upgrades (the file is not a "
     "regular file)"},
    {"[\"workers\"",
     "--policy: '[\"workers\"' is not valid JSON: line 1, column 11: syntax error while parsing array - "
     "unexpected end of input; expected ']'"},
    {"[]", "--policy: '[]' must be a non-empty JSON list of upgrades such as [\"workers\", \"speed\"]"},
    {"[\"workers\", \"luck\"]",
     "--policy: '[\"workers\", \"luck\"]': entry 1 (\"luck\") is not one of capacity, speed, workers"},
    {"[\"speed\", 3]", "--policy: '[\"speed\", 3]': entry 1 (3) is not one of capacity, speed, workers"},
    {"[\"speed\", \"speed\"]", "--policy: '[\"speed\", \"speed\"]': entry 1 lists 'speed' a second time"},
};

INSTANTIATE_TEST_SUITE_P(Values, UpgradePolicyBadTest, ::testing::ValuesIn(kBadPolicies));

TEST(UpgradePolicyTest, AnUnreadableListFileIsNamed) {
    testing_support::TempDir dir("aislemob-policy-bad");
    const std::string path = dir.File("list.json");
    // Valid JSON, but an object and not a list, so it gets past the syntax check and fails on the
    // shape.
    std::ofstream(path) << "{\"workers\": 1}";
    std::string error;
    EXPECT_FALSE(UpgradePolicy::Parse(path, error));
    // For a file the message gives its path, where an inline value would be quoted itself.
    EXPECT_EQ(error, "--policy: file '" + path +
                         "' must be a non-empty JSON list of upgrades such as [\"workers\", \"speed\"]");
}

}  // namespace
