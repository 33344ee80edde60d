// The resource counter, the score panel, the experience bar and the level bar.
#include <gtest/gtest.h>

#include "economy/experience/exp_data.h"
#include "economy/experience/experience.h"
#include "economy/experience/experience_manager.h"
#include "economy/resources/resources_manager.h"
#include "economy/score/score_manager.h"
#include "economy/widgets/experience_widget.h"
#include "economy/widgets/hud_widget_fixture.h"
#include "economy/widgets/level_bar.h"
#include "economy/widgets/resources_widget.h"
#include "economy/widgets/score_widget.h"
#include "platform/ui/image.h"
#include "round/game_manager.h"

namespace {

using namespace ZBGameplay;

// Builds on the inherited HUD fixture, whose Make, MakeText, Step and Watch create objects and run
// the world. Most tests follow one path: register the managers' data, wake a widget, change a
// manager, step, then read the text or the shown value.
class ProgressWidgetsTest : public hud_testing::HudWidgetTest {
protected:
    // A component on an inactive object whose fields are set before it wakes, as an asset does.
    template <class T, class Setup>
    T* MakeWoken(const std::string& name, Setup setup) {
        engine::GameObject* o = Make(name);
        // The object must be inactive before AddComponent, or the component could wake with its
        // fields still unset.
        o->SetActive(false);
        T* t = o->AddComponent<T>();
        // The setup also gets the object, so it can hang text children on it while it is still
        // inactive.
        setup(*t, *o);
        o->SetActive(true);
        return t;
    }
};

TEST_F(ProgressWidgetsTest, AResourceCounterGroupsThousandsAndCountsInGameTime) {
    ResourcesManager::Instance()->RegisterResource("gems");
    // The value is in place before the counter wakes, so the full number is expected at once,
    // without counting up from zero and without a step.
    ResourcesManager::Instance()->OverrideValue("gems", 1234567);
    engine::Text* text = nullptr;
    auto* widget = MakeWoken<ResourcesWidget>("Gems", [&](ResourcesWidget& w, engine::GameObject& o) {
        text = MakeText("Value", &o);
        w.m_currentValue = text;
        w.m_resource = "gems";
        w.m_resourceSuffix = " gems";
    });
    EXPECT_EQ(text->text(), "1,234,567 gems");
    ResourcesManager::Instance()->Add("gems", 100);
    // Stopped after the Add and before the first step: the target is already 1234667, yet thirty
    // steps at scale 0 must leave the shown number at 1234567.
    world->time().timeScale = 0.0f;
    Step(30);
    EXPECT_EQ(widget->shownValue(), 1234567) << "paused game time holds the count";
    world->time().timeScale = 1.0f;
    Watch(*text, 200);
    EXPECT_EQ(text->text(), "1,234,667 gems");
    ResourcesManager::Instance()->RegisterResource("other");
    ResourcesManager::Instance()->Add("other", 5);
    Step(10);
    // value() is the number being counted towards, shownValue() the one on display. Here the
    // target stays at 1234567 + 100 = 1234667 although "other" rose by 5.
    EXPECT_EQ(widget->value(), 1234667) << "another resource's change is not this counter's";
    EXPECT_EQ(Played("tally_up"), 0u) << "the resource counter is silent";
}

TEST_F(ProgressWidgetsTest, AGameOverPanelShowsTheRunAgainstTheOldRecordsThenKeepsTheNewBest) {
    ScoreManager* scores = ScoreManager::Instance();
    scores->SetScore(45);
    scores->UpdateScores();  // session best 45, best 45
    // Best of 40 from an earlier boot: the stored best for the placement is lower than the session's.
    Zembrik::SetInt(ScoreManager::BEST_SCORE_KEY, 40, ScoreManager::DEFAULT);
    // Leaving the placement and coming back makes the manager read the stored best again, giving
    // 40, while the session best of 45 stays in memory. Two different old records let the checks
    // below tell the two labels apart.
    scores->ChangePlacement("other");
    scores->ChangePlacement(ScoreManager::DEFAULT);
    ASSERT_EQ(scores->BestScore(), 40);
    ASSERT_EQ(scores->BestSessionScore(), 45);
    // 50 beats both records, but they are not updated here: that is left to the panel when it
    // comes up.
    scores->SetScore(50);

    engine::Text *score = nullptr, *best = nullptr, *session = nullptr;
    engine::GameObject *bestTag = nullptr, *dailyTag = nullptr, *notBest = nullptr;
    MakeWoken<ScoreWidget>("Panel", [&](ScoreWidget& w, engine::GameObject& o) {
        w.m_where = ScoreWidget::TYPE::GAMEOVER;
        score = MakeText("Score", &o);
        best = MakeText("Best", &o);
        session = MakeText("Session", &o);
        bestTag = Make("BestTag");
        dailyTag = Make("DailyTag");
        notBest = Make("NotBest");
        w.m_score = score;
        w.m_bestScore = best;
        w.m_sessionBestScore = session;
        w.m_suffix = " pts";
        w.m_bestTag = bestTag;
        w.m_dailyBestTag = dailyTag;
        // These objects are switched off on a new best, the opposite of m_bestTag, which is
        // switched on.
        w.m_toDisableOnBest = {engine::Handle<engine::GameObject>(notBest)};
    });
    Step();
    EXPECT_TRUE(bestTag->activeSelf());
    EXPECT_FALSE(dailyTag->activeSelf());
    EXPECT_FALSE(notBest->activeSelf());
    EXPECT_EQ(score->text(), "50 pts");
    // The labels still read 40 and 45 although the best is 50 by now, so the panel has to take the
    // old records before it updates the scores.
    EXPECT_EQ(best->text(), "40 pts");
    EXPECT_EQ(session->text(), "45 pts");
    EXPECT_EQ(Played("record"), 1u);
    EXPECT_EQ(scores->BestScore(), 50);
    // The run's score is cleared once the panel has taken it, which is why the label with 50 must
    // not follow the manager any further.
    EXPECT_EQ(scores->Score(), 0);
}

TEST_F(ProgressWidgetsTest, AGamePanelFollowsTheScore) {
    engine::Text* score = nullptr;
    MakeWoken<ScoreWidget>("Panel", [&](ScoreWidget& w, engine::GameObject& o) {
        w.m_where = ScoreWidget::TYPE::GAME;
        score = MakeText("Score", &o);
        w.m_score = score;
    });
    Step();
    EXPECT_EQ(score->text(), "0");
    ScoreManager::Instance()->AddScore(7);
    // No step lies between AddScore and this check, so the panel must react to the change itself
    // and not on a later frame.
    EXPECT_EQ(score->text(), "7");
}

TEST_F(ProgressWidgetsTest, TheExperienceBarGrowsInStepsButNeverAnimatesADecrease) {
    engine::GameObject* managerObject = Make("XP");
    // Inactive until the level data is set and both components are attached, so that neither wakes
    // without the other or without data.
    managerObject->SetActive(false);
    auto* xp = managerObject->AddComponent<Experience>();
    auto data = std::make_shared<ExpData>();
    // The first level needs 100, so the 50 XP given below fill 50 / 100 = 0.5 of the bar.
    data->levelData = {{100}, {300}};
    xp->SetXPData(data);
    managerObject->AddComponent<ExperienceManager>();
    managerObject->SetActive(true);
    engine::Image* fill = nullptr;
    engine::Text* level = nullptr;
    auto* bar = MakeWoken<ExperienceWidget>("Bar", [&](ExperienceWidget& w, engine::GameObject& o) {
        fill = Make("Fill")->AddComponent<engine::Image>();
        level = MakeText("Level", &o);
        w.m_progressImage = fill;
        w.m_levelText = level;
        w.m_prefix = "Lv";
    });
    // The space after the number belongs to the label even when nothing follows it.
    EXPECT_EQ(level->text(), "Lv 1 ");
    ExperienceManager::Instance()->GiveXP(50);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    Step(2);
    // Two steps are enough to start the growth but not to finish it, so the shown value must lie
    // strictly between 0 and 0.5.
    EXPECT_GT(bar->shownValue(), 0.0f);
    EXPECT_LT(bar->shownValue(), 0.5f) << "it grows in steps";
    Step(120);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    // The bar stands at 0.5, so 0.2 is a decrease. A gradual fall would still be above 0.2 after a
    // few steps.
    bar->SetValue(0.2f, true);
    Step(3);
    EXPECT_FLOAT_EQ(bar->shownValue(), 0.2f) << "a decrease jumps at the first step";
}

TEST_F(ProgressWidgetsTest, TheLevelBarClosesItsGapByQuartersThenSingleUnits) {
    ResourcesManager::Instance()->RegisterResource(GameManager::RESOURCE_SHOP_PROGRESS);
    auto* bar = MakeWoken<LevelBar>("LevelBar", [](LevelBar&, engine::GameObject&) {});
    // Added after the bar woke at 0, which opens a gap of 10 for it to close.
    ResourcesManager::Instance()->Add(GameManager::RESOURCE_SHOP_PROGRESS, 10);
    std::vector<int64_t> shown;
    for (int i = 0; i < 10; ++i) {
        Step();
        shown.push_back(bar->shownValue());
    }
    // Each step adds a quarter of the gap in whole units, but at least 1. From 0 the gap 10 gives
    // 2, gap 8 gives 2, gap 6 gives 1, and so on; at gap 3 the quarter is 0 and the minimum of 1
    // takes over. At 10 the value stays put.
    EXPECT_EQ(shown, (std::vector<int64_t>{2, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
}

}  // namespace
