// The offline-earnings pop-up, shown from its template path by the upgrade manager.
#include "economy/upgrades/offline_earnings_pop_up.h"

#include <gtest/gtest.h>

#include "economy/upgrades/upgrade_manager.h"
#include "economy/widgets/hud_widget_fixture.h"
#include "game_registration.h"
#include "platform/publisher/orvane_ads.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/ui/canvas.h"

namespace {

using ZBGameplay::OfflineEarningsPopUp;
using ZBGameplay::UpgradeData;
using ZBGameplay::UpgradeManager;

// Below 2,147,483,647, so the stamps keep their value when cast to int.
constexpr int64_t kNow = 1'800'000'000;

class OfflineEarningsPopUpTest : public hud_testing::HudWidgetTest {
protected:
    void SetUp() override {
        HudWidgetTest::SetUp();
        // The pop-up is built from a template, so its component types have to be registered before
        // one is shown.
        RegisterAllComponents();
        // The clock reads the member at every call, so a test moves time simply by changing now.
        UpgradeManager::SetClock([this] { return now; });
        OfflineEarningsPopUp::Connect();
        canvas = Make("Canvas")->AddComponent<engine::Canvas>();
        // The canvas is looked up when a parent is needed, not now. Tests that replace the world
        // therefore only have to assign a new canvas to the member.
        engine::PopUpBase::SetDefaultParent([this] { return &canvas->transform(); });
        engine::Orvane::Ads().SetPlaceholderSeconds(0.5f);
    }
    // Undoes the static hooks set in SetUp. The clock and parent callbacks capture this object, so
    // they must not outlive it, and the advert switch may still be on from a failing case.
    void TearDown() override {
        engine::Orvane::Ads().SetFailRequests(false);
        engine::Orvane::Ads().SetPlaceholderSeconds(engine::OrvaneAds::DEFAULT_PLACEHOLDER_SECONDS);
        engine::PopUpBase::SetDefaultParent({});
        UpgradeManager::SetOfflineEarningsPopUp({});
        UpgradeManager::SetClock({});
        HudWidgetTest::TearDown();
    }
    // Away for `seconds`, then the game starts: the manager is configured with an
    // earnings upgrade worth `perMinute`.
    void StartAfterBeingAway(int64_t seconds, float perMinute = 10.0f) {
        // The stamp has to be in place before Configure, because the time away is the distance
        // from this stamp to the clock.
        Zembrik::SetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(now - seconds));
        auto data = std::make_shared<UpgradeData>();
        data->m_value.initialValue = perMinute;
        UpgradeManager::Instance()->RegisterOfflineEarnings("offline_earnings", data);
        UpgradeManager::Instance()->Configure();
        Step();
    }
    // Null when the world holds no pop-up, so tests assert on it before using the result.
    OfflineEarningsPopUp* PopUp() const { return world->FindObjectOfType<OfflineEarningsPopUp>(); }
    std::string AmountText() const { return PopUp()->m_amountUI->text(); }

    int64_t now = kNow;
    engine::Canvas* canvas = nullptr;
};

TEST_F(OfflineEarningsPopUpTest, PaysWholeMinutesAtTheRoundedRate) {
    struct Case {
        int seconds;
        float perMinute;
        int amount;
        const char* text;
    };
    // The rate is rounded first, halves going to the even neighbour, and then multiplied by whole
    // minutes. 3000 s is 50 minutes, so 50 x 10 = 500; 7200 s is 120 minutes, so 120 x 12 = 1440
    // and 120 x 14 = 1680.
    const Case cases[] = {{3000, 10.0f, 500, "$500"},
                          {7200, 12.5f, 1440, "$1,440"},  // 12.5 rounds to 12
                          {7200, 13.5f, 1680, "$1,680"},
                          {119, 10.0f, 10, "$10"}};  // 13.5 to 14; 119 s is one minute
    for (const Case& c : cases) {
        // Shown directly rather than through the manager, so Configure gets exactly the seconds
        // and rate of the case, with no threshold or limit applied beforehand by a start.
        auto* popUp = engine::PopUpBase::ShowPopup<OfflineEarningsPopUp>(OfflineEarningsPopUp::OFFLINE_EARNINGS_POPUP);
        ASSERT_NE(popUp, nullptr) << Errors();
        popUp->Configure(c.seconds, c.perMinute);
        EXPECT_EQ(popUp->amount(), c.amount) << c.seconds << " s at " << c.perMinute;
        EXPECT_EQ(popUp->m_amountUI->text(), c.text);
        // Removes this pop-up and lets a frame pass before the next case shows its own.
        world->Destroy(&popUp->gameObject());
        Step();
    }
}

TEST_F(OfflineEarningsPopUpTest, IsShownOnlyPastAMinuteAwayAndForAtMostTwoHours) {
    struct Case {
        int64_t away;
        bool shown;
        int amount;
    };
    // Exactly 60 s is not enough; 61 s pays one minute. Three hours are cut to 120 minutes, so 120
    // x 10 = 1200.
    const Case cases[] = {{59, false, 0}, {60, false, 0}, {61, true, 10}, {3000, true, 500}, {3 * 3600, true, 1200}};
    for (const Case& c : cases) {
        // A new world and an empty store for each case keep the stamp and pop-up of one case out
        // of the next. The canvas must be made again because the old one belonged to the replaced
        // world.
        world = std::make_unique<engine::World>(42);
        engine::Orvane::OpenInMemory();
        canvas = Make("Canvas")->AddComponent<engine::Canvas>();
        StartAfterBeingAway(c.away);
        ASSERT_EQ(PopUp() != nullptr, c.shown) << c.away << " s away";
        EXPECT_EQ(OfflineEarningsPopUp::IsShowing(), c.shown);
        if (c.shown) {
            EXPECT_EQ(PopUp()->amount(), c.amount) << c.away << " s away";
        }
    }
}

TEST_F(OfflineEarningsPopUpTest, CollectPaysOnceResetsTheStampAndCloses) {
    auto* bank = MakeBank(5);
    StartAfterBeingAway(3000);
    ASSERT_NE(PopUp(), nullptr);
    // Moves the clock off the start time, so the stamp checked below can only have been written by
    // the collect.
    now += 5;
    PopUp()->OnContinueButtonPressed();
    PopUp()->OnContinueButtonPressed();  // a second tap during the close pays nothing more
    // 5 in the bank plus 50 minutes at 10.
    EXPECT_EQ(bank->Money(), 505);
    EXPECT_EQ(Zembrik::GetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, 0), static_cast<int>(now));
    // IsShowing turns false at the press, while the object itself stays in the world until its
    // close has run.
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    Step(60);
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_EQ(bank->Money(), 505);
}

TEST_F(OfflineEarningsPopUpTest, DoubleAndTriplePayAfterTheAdvertAndTheSingleAmountWhenItFails) {
    struct Case {
        bool advertFails;
        bool triple;
        int64_t paid;
    };
    // The single amount is 500 (50 minutes at 10), so double is 1000 and triple 1500. A failed
    // advert pays the single 500 whichever button was pressed.
    const Case cases[] = {{false, false, 1000}, {false, true, 1500}, {true, false, 500}, {true, true, 500}};
    for (const Case& c : cases) {
        world = std::make_unique<engine::World>(42);
        engine::Orvane::OpenInMemory();
        canvas = Make("Canvas")->AddComponent<engine::Canvas>();
        // Set both ways in each case, and before the button press that asks for the advert.
        engine::Orvane::Ads().SetFailRequests(c.advertFails);
        auto* bank = MakeBank(0);
        StartAfterBeingAway(3000);
        ASSERT_NE(PopUp(), nullptr);
        if (c.triple) {
            PopUp()->OnTripleButtonPressed();
        } else {
            PopUp()->OnDoubleButtonPressed();
        }
        if (!c.advertFails) {
            EXPECT_EQ(bank->Money(), 0) << "nothing before the advert has been watched";
            PopUp()->OnContinueButtonPressed();  // ignored while the advert plays
        }
        Step(90);  // the placeholder's half second, and the close
        EXPECT_EQ(bank->Money(), c.paid) << "fails " << c.advertFails << " triple " << c.triple;
        EXPECT_EQ(PopUp(), nullptr);
        EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    }
}

TEST_F(OfflineEarningsPopUpTest, QuittingWritesTheStampSoTheNextStartPaysOnlyFromThen) {
    // Ten seconds is under the one-minute threshold, so nothing is owed and quitting is free to
    // move the stamp.
    StartAfterBeingAway(10);
    ASSERT_EQ(PopUp(), nullptr);
    now += 1000;  // played for a while, then quit
    world->SendApplicationQuit();
    EXPECT_EQ(Zembrik::GetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, 0), static_cast<int>(now));
}

TEST_F(OfflineEarningsPopUpTest, QuittingWithThePopUpUnpaidKeepsTheTimeOwed) {
    StartAfterBeingAway(3000);
    ASSERT_NE(PopUp(), nullptr);
    now += 20;
    world->SendApplicationQuit();
    // The stamp still points to the original departure, not to the quit 20 s later, so the unpaid
    // 3000 s count again at the next start.
    EXPECT_EQ(Zembrik::GetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, 0), static_cast<int>(kNow - 3000));
}

}  // namespace
