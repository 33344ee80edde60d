/*
 * Exercises levelling against small hand-made tables, first on the component alone and then
 * through its manager. GiveXP adds experience and returns whether a level was gained, and the
 * level reached selects the next target from the table. Three flags change the arithmetic:
 * cumulative or per-level targets, reset on level up, and repeating the last level. The manager
 * tests listen to the shared XPChanged and LevelUp events, record what arrives, and restart the
 * services to see what was stored.
 */
#include "economy/experience/experience.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"
#include "economy/experience/experience_manager.h"
#include "services/facade/zembrik.h"

namespace {

using ZBGameplay::ExpData;
using ZBGameplay::Experience;
using ZBGameplay::ExperienceManager;

// Each number becomes one row in the order given, so the first is what level 0 has to reach.
std::shared_ptr<const ExpData> Targets(std::vector<int> targets) {
    auto data = std::make_shared<ExpData>();
    for (int t : targets) data->levelData.push_back({t});
    return data;
}

class ExperienceTest : public testing_support::WorldFixture {
protected:
    // The flags go in before the table, so SetXPData already runs in the mode under test.
    Experience* Make(std::vector<int> targets, bool accumulative = true, bool reset = false, bool loop = false) {
        auto* xp = WorldFixture::Make("XP")->AddComponent<Experience>();
        xp->m_accumulativeXP = accumulative;
        xp->m_resetXPOnLevelUp = reset;
        xp->m_loopLastLevel = loop;
        xp->SetXPData(Targets(std::move(targets)));
        return xp;
    }
};

TEST_F(ExperienceTest, CumulativeTargetsLevelUpOncePerGain) {
    Experience* xp = Make({10, 30, 60});
    EXPECT_EQ(xp->Level(), 0);
    EXPECT_EQ(xp->CurrentXPTarget(), 10);
    EXPECT_EQ(xp->MaxLevel(), 3);

    // Cumulative totals are not spent: 12 passes 10 and the extra 2 already count towards 30.
    EXPECT_TRUE(xp->GiveXP(12));
    EXPECT_EQ(xp->Level(), 1);
    EXPECT_EQ(xp->CurrentXPTarget(), 30);
    EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 0.1f);  // (12 - 10) / 20

    EXPECT_TRUE(xp->GiveXP(25));
    EXPECT_EQ(xp->Level(), 2);
    EXPECT_EQ(xp->CurrentXPTarget(), 60);

    // 37 + 1 = 38 is short of 60. The result is false, yet the point is still added.
    EXPECT_FALSE(xp->GiveXP(1));
    EXPECT_EQ(xp->CurrentXP(), 38);
}

TEST_F(ExperienceTest, OneGainLevelsUpAtMostOnce) {
    Experience* xp = Make({10, 30, 60});
    EXPECT_TRUE(xp->GiveXP(1000));
    EXPECT_EQ(xp->Level(), 1);
    // The total is still 1000, well past 30, so even a gain of zero collects the next waiting
    // level.
    EXPECT_TRUE(xp->GiveXP(0));
    EXPECT_EQ(xp->Level(), 2);
}

TEST_F(ExperienceTest, PastTheLastLevelExperienceIsRefused) {
    Experience* xp = Make({10, 30, 60});
    // Level 3 equals MaxLevel and looping is off, so no target remains and the gain is dropped
    // instead of being banked.
    xp->Init(3, 60);
    EXPECT_FALSE(xp->GiveXP(100));
    EXPECT_EQ(xp->CurrentXP(), 60);
    EXPECT_EQ(xp->Level(), 3);
}

TEST_F(ExperienceTest, ALoopingCumulativeLastLevelNeedsTheLastStepAgain) {
    Experience* xp = Make({10, 30, 60}, true, false, true);
    xp->Init(2, 40);
    EXPECT_TRUE(xp->GiveXP(20));  // 60 reaches level 3
    EXPECT_EQ(xp->Level(), 3);
    EXPECT_EQ(xp->CurrentXPTarget(), 90);  // the last step, 60 - 30, once more
    EXPECT_FALSE(xp->GiveXP(1)) << "a repeated total would level up on every gain";
    EXPECT_NEAR(xp->CurrentXPNormalized(), 1.0f / 30.0f, 1e-6);
    // 61 + 29 lands exactly on 90, which shows that meeting a target is enough.
    EXPECT_TRUE(xp->GiveXP(29));
    EXPECT_EQ(xp->Level(), 4);
    EXPECT_EQ(xp->CurrentXPTarget(), 120);
}

TEST_F(ExperienceTest, ALoopingLevelRestoredPastTheTableContinuesTheSteps) {
    Experience* xp = Make({10, 30, 60}, true, false, true);
    // Past the table each level adds the last step of 30: level 3 aims at 90, level 4 at 120 and
    // level 5 at 150. Restoring level 5 must therefore put 120 behind it and 150 ahead, without
    // replaying the gains.
    xp->Init(5, 130);
    EXPECT_EQ(xp->LastXPTarget(), 120);
    EXPECT_EQ(xp->CurrentXPTarget(), 150);
    EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 10.0f / 30.0f);
}

TEST_F(ExperienceTest, PerLevelTargetsSpendTheReachedTarget) {
    Experience* xp = Make({10, 20}, false);
    // Reaching 10 costs 10, so 14 leaves 4, which is 4 / 20 of the next level.
    EXPECT_TRUE(xp->GiveXP(14));
    EXPECT_EQ(xp->CurrentXP(), 4);
    EXPECT_EQ(xp->CurrentXPTarget(), 20);
    EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 0.2f);
    EXPECT_TRUE(xp->GiveXP(16));
    EXPECT_EQ(xp->Level(), 2);
    EXPECT_EQ(xp->CurrentXP(), 0);
}

TEST_F(ExperienceTest, LoopingPerLevelTargetsRepeatTheLastTarget) {
    Experience* xp = Make({10, 20}, false, false, true);
    // Level 2 is already past both rows, so the last target, 20, is used again. 25 pays for it and
    // leaves 5.
    xp->Init(2, 0);
    EXPECT_EQ(xp->CurrentXPTarget(), 20);
    EXPECT_TRUE(xp->GiveXP(25));
    EXPECT_EQ(xp->Level(), 3);
    EXPECT_EQ(xp->CurrentXP(), 5);
    EXPECT_EQ(xp->CurrentXPTarget(), 20);
}

TEST_F(ExperienceTest, ResetOnLevelUpStartsFromZero) {
    Experience* xp = Make({10, 30}, true, true);
    // The 5 points beyond the target are lost, unlike in per-level mode, where they carry over.
    EXPECT_TRUE(xp->GiveXP(15));
    EXPECT_EQ(xp->CurrentXP(), 0);
    EXPECT_EQ(xp->Level(), 1);
}

TEST_F(ExperienceTest, WithoutLevelsNothingHappensAndNothingBreaks) {
    auto* xp = WorldFixture::Make("XP")->AddComponent<Experience>();
    EXPECT_EQ(xp->MaxLevel(), 0);
    EXPECT_FALSE(xp->GiveXP(10));
    EXPECT_EQ(xp->CurrentXPNormalized(), 0.0f);
    // An empty table has no last row to repeat, so looping must not try to read one.
    xp->m_loopLastLevel = true;
    EXPECT_FALSE(xp->GiveXP(10));
}

TEST_F(ExperienceTest, ShippedExperienceDataLoads) {
    std::string error;
    auto data = ExpData::Load(ExpData::DEFAULT_PATH, error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_FALSE(data->levelData.empty());
    // Starts at 1 because each row is compared with the one before it. Equal neighbours fail too,
    // since a cumulative step of zero would leave nothing to earn.
    for (size_t i = 1; i < data->levelData.size(); ++i) {
        EXPECT_GT(data->levelData[i].nextLevelXP, data->levelData[i - 1].nextLevelXP);
    }
}

TEST_F(ExperienceTest, EditorFieldsLoadTheNamedAsset) {
    engine::FieldTable<Experience> table;
    Experience::DescribeFields(table);
    auto* xp = WorldFixture::Make("XP")->AddComponent<Experience>();
    std::string error;
    engine::AssetNode fields =
        engine::AssetNode::Parse(R"({"m_xpData": "Experience/ExpData", "m_loopLastLevel": true})", &error);
    engine::LoadContext ok("scene");
    ASSERT_TRUE(table.ReadObject(fields, *xp, ok)) << ok.error();
    ASSERT_NE(xp->XPData(), nullptr);
    EXPECT_TRUE(xp->m_loopLastLevel);

    engine::AssetNode missing = engine::AssetNode::Parse(R"({"m_xpData": "Experience/NoSuchData"})", &error);
    engine::LoadContext bad("scene");
    // A missing asset has to fail the whole read and be named in the error, so that a bad scene
    // can be traced.
    EXPECT_FALSE(table.ReadObject(missing, *xp, bad));
    EXPECT_NE(bad.error().find("NoSuchData"), std::string::npos) << bad.error();
}

class ExperienceManagerTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        connections += ExperienceManager::XPChanged.Connect(
            FloatDelegate::FromCallable(this, [this](float v) { progress.push_back(v); }));
        connections += ExperienceManager::LevelUp.Connect(
            ZBGameplay::LevelUpDelegate::FromCallable(this, [this](int l) { levels.push_back(l); }));
    }
    void TearDown() override {
        // The events are static and outlive the fixture, while the callbacks capture it. They must
        // be disconnected before it goes.
        connections.reset();
        EconomyFixture::TearDown();
    }
    // Built as a scene would build it: fields first, then awakening.
    ExperienceManager* MakeManager(bool save) {
        // Holding back awakening lets the table and the save flag be set before the manager first
        // reads them.
        world->SuspendAwake();
        engine::GameObject* go = Make("Experience");
        auto* xp = go->AddComponent<Experience>();
        xp->SetXPData(Targets({10, 30, 60}));
        auto* manager = go->AddComponent<ExperienceManager>();
        manager->m_saveBetweenBoots = save;
        world->ResumeAwake();
        world->Activate(*go);
        return manager;
    }
    std::vector<float> progress;
    std::vector<int> levels;
    SubscriptionSet connections;
};

TEST_F(ExperienceManagerTest, AnnouncesProgressAndLevelUps) {
    ExperienceManager* m = MakeManager(false);
    m->GiveXP(5);
    m->GiveXP(7);
    // The gain that completes a level is announced as a full bar, 1.0, although the manager then
    // reports 0.1 of the next level: (12 - 10) / 20.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(levels, std::vector<int>{1});
    EXPECT_EQ(m->Level(), 1);
    EXPECT_EQ(m->CurrentXP(), 12);
    EXPECT_FLOAT_EQ(m->CurrentXPNormalized(), 0.1f);
    EXPECT_EQ(m->MaxLevel(), 3);
    EXPECT_EQ(Zembrik::GetInt("current_xp", -1), -1) << "nothing stored unless asked";
}

TEST_F(ExperienceManagerTest, SavingKeepsLevelAndExperienceAcrossRestarts) {
    MakeManager(true)->GiveXP(12);
    EXPECT_EQ(Zembrik::GetInt("current_level", -1), 1);
    EXPECT_EQ(Zembrik::GetInt("current_xp", -1), 12);
    // Written out before the restart, so that the second manager can only get its values from
    // storage.
    engine::Orvane::Core().SaveBucketData();
    Restart();
    ExperienceManager* m = MakeManager(true);
    EXPECT_EQ(m->Level(), 1);
    EXPECT_EQ(m->CurrentXP(), 12);
    EXPECT_EQ(m->GetExperience()->CurrentXPTarget(), 30);
}

TEST_F(ExperienceManagerTest, AddsAnExperienceWhenItsObjectHasNone) {
    // No manager was built here, so Instance supplies one, and it has to add the missing component
    // to its own object.
    ExperienceManager* m = ExperienceManager::Instance();
    ASSERT_NE(m->GetExperience(), nullptr);
    EXPECT_EQ(&m->GetExperience()->gameObject(), &m->gameObject());
    m->GiveXP(5);  // no levels: nothing to reach
    EXPECT_EQ(m->Level(), 0);
}

}  // namespace
