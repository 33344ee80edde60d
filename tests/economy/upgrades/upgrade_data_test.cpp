/*
 * Checks the arithmetic behind upgrades: what a level costs, what it is worth, and how caps,
 * formats and decay change the result. Small builders make one rule at a time, WithCost and
 * WithValue wrap it in an UpgradeData, and tables of named cases compare the result at a given
 * level. The last tests load upgrade assets by path, so they depend on the shipped data as well as
 * on the code.
 */
#include "economy/upgrades/upgrade_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::UpgradeCost;
using ZBGameplay::UpgradeData;
using ZBGameplay::UpgradeDecayData;
using ZBGameplay::UpgradeLevelCap;
using ZBGameplay::UpgradeValue;

// Sets only the cost rule and leaves everything else at its default, so a case cannot be affected
// by a value rule or a cap.
UpgradeData WithCost(UpgradeCost cost) {
    UpgradeData d;
    d.SetUpgradeCostObject(std::move(cost));
    return d;
}
UpgradeData WithValue(UpgradeValue value) {
    UpgradeData d;
    d.SetUpgradeValueObject(std::move(value));
    return d;
}

// Also the base for the two builders below: increaseValue holds the step or the factor, and the
// flags decide how it is applied.
UpgradeCost Linear(int64_t initial, float increase) {
    UpgradeCost c;
    c.initialValue = initial;
    c.increaseValue = increase;
    return c;
}
// Cost is initial x factor^level, with the fraction cut off.
UpgradeCost Exponential(int64_t initial, float factor) {
    UpgradeCost c = Linear(initial, factor);
    c.exponential = true;
    return c;
}
// Cost is initial + step x level squared, with the fraction cut off: 10 + 2.5 x 9 = 32.5 gives 32.
UpgradeCost Quadratic(int64_t initial, float step) {
    UpgradeCost c = Linear(initial, step);
    c.quadratic = true;
    return c;
}
// The level is the index into the table, held within its ends.
UpgradeCost Manual(std::vector<float> table) {
    UpgradeCost c;
    c.manualEntry = std::move(table);
    return c;
}

struct CostCase {
    const char* name;
    UpgradeCost rule;
    int level;
    int64_t expected;
};

TEST(UpgradeDataCostTest, EveryRuleGivesTheExpectedCost) {
    // At level 3 the exponential rule gives 100 x 1.5^3 = 337.5, while the quadratic one would
    // give 113.5, so the expected 337 shows which flag won.
    UpgradeCost bothFlags = Exponential(100, 1.5f);
    bothFlags.quadratic = true;  // exponential wins
    // The exponential rule would cost 200 at level 1; the table's 8 has to win.
    UpgradeCost manualOverRule = Exponential(100, 2.0f);
    manualOverRule.manualEntry = {7, 8};
    // A linear step is rounded to a whole number before it is multiplied, halves going to the even
    // neighbour. Step 2.5 at level 2 is therefore 100 + 2 x 2 = 104, not 105, and step 2.6 at
    // level 10 is 30, not 26. The other rules work with the fraction and truncate only the final
    // cost.
    const CostCase cases[] = {
        {"linear level 0", Linear(100, 50), 0, 100},
        {"linear level 1", Linear(100, 50), 1, 150},
        {"linear level 2", Linear(100, 50), 2, 200},
        {"linear step 2.5 rounds to 2", Linear(100, 2.5f), 1, 102},
        {"linear step 2.5 rounds to 2, level 2", Linear(100, 2.5f), 2, 104},
        {"linear step 3.5 rounds to 4", Linear(100, 3.5f), 2, 108},
        {"linear step 2.6 rounds to 3", Linear(0, 2.6f), 10, 30},
        {"exponential level 0", Exponential(100, 1.5f), 0, 100},
        {"exponential 337.5 truncated", Exponential(100, 1.5f), 3, 337},
        {"exponential wins over quadratic", bothFlags, 3, 337},
        {"quadratic level 0", Quadratic(10, 2.5f), 0, 10},
        {"quadratic 32.5 truncated", Quadratic(10, 2.5f), 3, 32},
        {"manual level 0", Manual({10, 20, 40}), 0, 10},
        {"manual level 2", Manual({10, 20, 40}), 2, 40},
        {"manual past the table repeats the last", Manual({10, 20, 40}), 5, 40},
        {"manual truncates", Manual({10.9f}), 0, 10},
        {"manual replaces the rule", manualOverRule, 1, 8},
        {"manual with a negative level reads the first", Manual({10, 20}), -1, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(WithCost(c.rule).GetCost(c.level), c.expected) << c.name;
}

TEST(UpgradeDataCostTest, CostsBeyondTheRangeSaturateInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(WithCost(Exponential(100, 10.0f)).GetCost(60), kMax);  // 1e62 as a float is infinite
    // Here the addition overflows: the start is 10 below the maximum and the step adds 50.
    EXPECT_EQ(WithCost(Linear(kMax - 10, 50)).GetCost(1), kMax);
    // The step alone still fits in 64 bits (the maximum is about 9.2e18), but 1000 times it does
    // not, so the product needs the limit too.
    EXPECT_EQ(WithCost(Linear(0, 3e18f)).GetCost(1000), kMax);
    // 1e10 x (1e6)^2 is 1e22, far past the maximum.
    EXPECT_EQ(WithCost(Quadratic(0, 1e10f)).GetCost(1'000'000), kMax);
    EXPECT_EQ(WithCost(Manual({1e30f})).GetCost(0), kMax);
}

struct ValueCase {
    const char* name;
    UpgradeValue rule;
    int level;
    float expected;
};

// The defaults mean no maximum and no decay, so a case names only what it tests.
UpgradeValue LinearValue(float initial, float increase, float maxValue = 0, float decay = 0) {
    UpgradeValue v;
    v.initialValue = initial;
    v.increaseValue = increase;
    v.maxValue = maxValue;
    v.decay = decay;
    return v;
}

TEST(UpgradeDataValueTest, EveryRuleGivesTheExpectedValue) {
    UpgradeValue exponential = LinearValue(2, 1.5f);
    exponential.exponential = true;
    UpgradeValue quadratic = LinearValue(1, 0.5f);
    quadratic.quadratic = true;
    // Decay is taken off per table index, and the index stops at the last entry: level 1 gives 2 -
    // 0.1 = 1.9, and level 7 reads index 2, so 3 - 0.2 = 2.8.
    UpgradeValue manual;
    manual.manualEntry = {1, 2, 3};
    manual.decay = 0.1f;
    // For a rule the decay counts the real level: 10 + 4 - 4 x 0.25 = 13.
    UpgradeValue decayed = LinearValue(10, 1, 0, 0.25f);
    const ValueCase cases[] = {
        {"linear", LinearValue(5, 1), 3, 8.0f},
        {"linear over max is held at max", LinearValue(5, 1, 8), 10, 8.0f},
        {"max of 0 is no limit", LinearValue(5, 1, 0), 10, 15.0f},
        {"negative max is no limit", LinearValue(5, 1, -1), 10, 15.0f},
        {"exponential", exponential, 2, 4.5f},
        {"quadratic", quadratic, 3, 5.5f},
        {"manual with decay per index", manual, 1, 1.9f},
        {"manual past the table decays by the last index", manual, 7, 2.8f},
        {"rule with decay per level", decayed, 4, 13.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(WithValue(c.rule).GetValue(c.level, true), c.expected) << c.name;
        // The flag concerns level caps only. None is set here, so both readings agree, and
        // maxValue holds in both.
        EXPECT_FLOAT_EQ(WithValue(c.rule).GetValue(c.level, false), c.expected) << c.name << " (uncapped)";
    }
}

struct CapCase {
    const char* name;
    UpgradeLevelCap cap;
    int level;
    bool atCap;
    float cappedValue;  // value 5 + level, read capped
};

TEST(UpgradeDataCapTest, InternalCapsFreezeTheValueAndOrdinaryCapsStopPurchases) {
    // The fields are the on switch, the internal flag and the level. An internal cap of 4 reads
    // level 9 as level 4, so the value stays at 5 + 4 = 9, yet IsAtLevelCap stays false. An
    // ordinary cap does the reverse: it reports the cap from level 4 on, but the value at level 9
    // is still 14.
    const UpgradeLevelCap internal{true, true, 4};
    const UpgradeLevelCap ordinary{true, false, 4};
    const UpgradeLevelCap off{false, true, 4};
    const CapCase cases[] = {
        {"internal, below", internal, 3, false, 8},
        {"internal, at", internal, 4, false, 9},
        {"internal, beyond", internal, 9, false, 9},
        {"ordinary, below", ordinary, 3, false, 8},
        {"ordinary, at", ordinary, 4, true, 9},
        {"ordinary, beyond: value not frozen", ordinary, 9, true, 14},
        {"off", off, 9, false, 14},
    };
    for (const auto& c : cases) {
        UpgradeData d = WithValue(LinearValue(5, 1));
        d.SetUpgradeLevelCapObject(c.cap);
        EXPECT_EQ(d.IsAtLevelCap(c.level), c.atCap) << c.name;
        EXPECT_FLOAT_EQ(d.GetValue(c.level, true), c.cappedValue) << c.name;
        // An uncapped reading ignores both kinds of cap, even beyond the limit.
        EXPECT_FLOAT_EQ(d.GetValue(c.level, false), 5.0f + static_cast<float>(c.level)) << c.name << " (uncapped)";
    }
}

TEST(UpgradeDataFormatTest, DefaultFormatsWriteMoneyAndSeconds) {
    UpgradeData d = WithCost(Linear(1250, 0));
    d.SetUpgradeValueObject(LinearValue(12, 0));
    EXPECT_EQ(d.GetFormattedCost(0), "$1,250");
    EXPECT_EQ(d.GetFormattedValue(0), "12s");
}

TEST(UpgradeDataFormatTest, FormattedValueIgnoresTheInternalCap) {
    UpgradeData d = WithValue(LinearValue(5, 1));
    // With this cap a capped reading at level 9 would give 9. The expected 14.0 shows that the
    // formatted value is read uncapped.
    d.SetUpgradeLevelCapObject({true, true, 4});
    d.m_valueFormat = "x{0}";
    d.m_valueNumberFormat = "0.0";
    EXPECT_EQ(d.GetFormattedValue(9), "x14.0");
}

TEST(UpgradeDataDecayTest, AbsentOrDisabledDecayCannotDecay) {
    UpgradeData d;
    EXPECT_FALSE(d.CanDecay());
    EXPECT_EQ(d.GetDecayMin(), 0.0f);
    // The limits and the rate are filled in but the switch is false, so their presence alone must
    // not enable decay.
    d.SetDecaySettings(UpgradeDecayData{1, 9, false, 0.5f});
    EXPECT_FALSE(d.CanDecay());
    d.SetDecaySettings(UpgradeDecayData{1, 9, true, 0.5f});
    EXPECT_TRUE(d.CanDecay());
    EXPECT_EQ(d.GetDecayMin(), 1.0f);
    EXPECT_EQ(d.GetDecayMax(), 9.0f);
    EXPECT_EQ(d.GetDecayValue(), 0.5f);
}

class UpgradeAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The tests count logged errors, so those left by earlier tests are cleared first.
        engine::Log::ClearErrors();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(UpgradeAssetTest, ShippedUpgradesLoadAndAreSensible) {
    for (const char* name : {"capacity", "speed", "workers"}) {
        auto d = UpgradeData::Load(std::string("Upgrades/") + name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_GT(d->GetCost(0), 0) << name;
        for (int level = 0; level < 30; ++level) {
            // Costs must rise strictly from one level to the next, while the value may stay level
            // but never fall. The last comparison is level 29 against 30.
            EXPECT_LT(d->GetCost(level), d->GetCost(level + 1)) << name << " costs rise at level " << level;
            EXPECT_LE(d->GetValue(level, true), d->GetValue(level + 1, true)) << name << " value at level " << level;
        }
        EXPECT_GE(d->GetOrder(), 0) << name;
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(UpgradeAssetTest, MissingAssetIsLoggedAndGivesNothing) {
    // Called before the load, because the error it logs is part of what this test wants.
    testing_support::ExpectLoggedErrors();
    EXPECT_EQ(UpgradeData::Load("Upgrades/no_such_upgrade"), nullptr);
    // Stops the test unless there is exactly one error, which also makes reading entry 0 below
    // valid.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("no_such_upgrade"), std::string::npos);
}

}  // namespace
