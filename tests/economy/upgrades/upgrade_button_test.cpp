// The upgrade panel's buttons, built from the shipped button template.
#include "economy/upgrades/upgrade_button.h"

#include <gtest/gtest.h>

#include "economy/upgrades/upgrade_button_group.h"
#include "economy/upgrades/upgrade_manager.h"
#include "economy/widgets/hud_widget_fixture.h"
#include "game_registration.h"
#include "platform/core/asset_builder.h"
#include "platform/core/transform.h"

namespace {

using ZBGameplay::UpgradeButton;
using ZBGameplay::UpgradeButtonGroup;
using ZBGameplay::UpgradeCost;
using ZBGameplay::UpgradeData;
using ZBGameplay::UpgradeLevelCap;
using ZBGameplay::UpgradeManager;

class UpgradeButtonTest : public hud_testing::HudWidgetTest {
protected:
    void SetUp() override {
        HudWidgetTest::SetUp();
        // Without the registered components the shipped template could not produce an
        // UpgradeButton.
        RegisterAllComponents();
    }
    // An upgrade whose every level costs `cost`, optionally capped after maxLevel levels.
    void RegisterUpgrade(const std::string& name, int64_t cost, int maxLevel = 0, int hintThreshold = 0) {
        auto data = std::make_shared<UpgradeData>();
        UpgradeCost c;
        c.initialValue = cost;
        c.attemptsWhilstAvailableBeforeUpgradeHint = hintThreshold;
        data->SetUpgradeCostObject(c);
        // A maxLevel of 0 leaves the upgrade without a cap. The flags mean switched on and not
        // internal, the kind of cap that stops purchases.
        if (maxLevel > 0) data->SetUpgradeLevelCapObject(UpgradeLevelCap{true, false, maxLevel});
        UpgradeManager::Instance()->Register(name, data);
    }
    // Builds a button from the shipped template, or reports the error and returns null. The
    // upgrade should be registered first, and the caller steps one frame afterwards so that the
    // first tick fills in the texts and state.
    UpgradeButton* MakeButton(const std::string& upgrade, engine::Transform* parent = nullptr) {
        std::string error;
        engine::GameObject* o =
            engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/UI/UpgradeButton", parent, error);
        EXPECT_NE(o, nullptr) << error;
        if (!o) return nullptr;
        auto* button = o->GetComponent<UpgradeButton>();
        button->m_upgradeType = upgrade;  // before its first tick, as the panel's override does
        return button;
    }
    static engine::GameObject* Arrow(UpgradeButton* b) { return b->m_FTUEUpgradeArrow.get(); }
    static std::string Cost(UpgradeButton* b) { return b->m_costText->text(); }
};

TEST_F(UpgradeButtonTest, ShowsItsUpgradeAndFollowsTheBalanceBothWays) {
    // One short of the cost, so a single coin decides whether the button can be pressed.
    auto* bank = MakeBank(99);
    RegisterUpgrade("workers", 100);
    UpgradeButton* button = MakeButton("workers");
    Step();
    EXPECT_EQ(Cost(button), "$100");
    // The shown level is one above the stored one: nothing bought yet reads as Level 1.
    EXPECT_EQ(button->m_levelText->text(), "Level 1");
    EXPECT_FALSE(button->button()->interactable());
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_DISABLED);
    bank->AddMoney(1);  // a coin: the bank's change event refreshes the button
    // No frame is stepped in between: the button must already have changed when AddMoney returns.
    EXPECT_TRUE(button->button()->interactable());
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_DEFAULT);
    // Back from 100 to 99, which checks that the refresh also works downwards.
    ASSERT_TRUE(bank->Purchase(1));
    EXPECT_FALSE(button->button()->interactable());
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_DISABLED);
    EXPECT_TRUE(engine::Log::Errors().empty()) << Errors();
}

TEST_F(UpgradeButtonTest, APressBuysOneLevelTakesTheCostAndSavesBoth) {
    auto* bank = MakeBank(250);
    RegisterUpgrade("workers", 100);
    UpgradeButton* button = MakeButton("workers");
    Step();
    // The purchase completes inside the press, so level, balance, sound and saved keys are checked
    // before any frame runs.
    button->button()->Press();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("workers"), 1);
    EXPECT_EQ(bank->Money(), 150);
    EXPECT_EQ(Played("upgrade"), 1u);
    EXPECT_TRUE(Zembrik::GetBool(UpgradeButton::PURCHASED_KEY, false, "workers"));
    // The fallback of -1 tells a count that was written as 0 from one that was never saved.
    EXPECT_EQ(Zembrik::GetInt(UpgradeButton::AFFORD_COUNT_KEY, -1, "workers"), 0);
    EXPECT_EQ(button->m_levelText->text(), "Level 2");
    Step();
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_PRESSED) << "one frame after the press";
    // Long enough for the pressed animation to end. The button then settles by what the remaining
    // 150 can buy.
    Step(60);
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_DEFAULT)
        << "150 still covers the next level";
}

TEST_F(UpgradeButtonTest, APressThatTheMoneyDoesNotCoverBuysNothing) {
    auto* bank = MakeBank(60);
    RegisterUpgrade("speed", 100);
    UpgradeButton* button = MakeButton("speed");
    Step();
    // Goes straight to the handler to show that it checks the balance itself and does not rely on
    // the button being disabled.
    button->OnPressed();  // a press that reaches it anyway (the click of a disabled button is refused)
    Step(30);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("speed"), 0);
    EXPECT_EQ(bank->Money(), 60);
    EXPECT_FALSE(button->button()->interactable());
    EXPECT_EQ(Played("upgrade"), 0u);
    EXPECT_FALSE(Zembrik::GetBool(UpgradeButton::PURCHASED_KEY, false, "speed"));
}

TEST_F(UpgradeButtonTest, TheLastLevelLeavesTheButtonMaxedForGood) {
    auto* bank = MakeBank(1000);
    // A cap of one level, so the first purchase is also the last.
    RegisterUpgrade("capacity", 100, 1);
    UpgradeButton* button = MakeButton("capacity");
    Step();
    button->button()->Press();
    Step(60);
    EXPECT_TRUE(UpgradeManager::Instance()->IsAtLevelCap("capacity"));
    EXPECT_EQ(button->currentAnimation(), UpgradeButton::ANIM_UPGRADEBUTTON_MAXED);
    EXPECT_FALSE(button->button()->interactable());
    // Raises the same change event that reopens a button whose upgrade was merely too dear.
    bank->AddMoney(1000);
    EXPECT_FALSE(button->button()->interactable()) << "more money does not reopen a maxed upgrade";
    button->OnPressed();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("capacity"), 1);
    // 1000 - 100 + 1000: the press on the maxed button took nothing.
    EXPECT_EQ(bank->Money(), 1900);
}

TEST_F(UpgradeButtonTest, TheHintArrowShowsAtOnceFirstThenAfterTheThresholdOfAffordableShowings) {
    struct Case {
        int threshold;
        std::vector<bool> arrowOnEachShowing;  // after one purchase, each new button's first tick
    };
    // With a threshold of 3 the arrow appears on the third affordable showing after a purchase.
    // With -1 it stays hidden through all three.
    const Case cases[] = {{3, {false, false, true}}, {-1, {false, false, false}}};
    for (const Case& c : cases) {
        // A fresh world and store, so that the purchase and count saved by the previous case do
        // not affect this one.
        world = std::make_unique<engine::World>(42);
        engine::Orvane::OpenInMemory();
        MakeBank(10000);
        RegisterUpgrade("speed", 10, 0, c.threshold);
        UpgradeButton* first = MakeButton("speed");
        Step();
        // The threshold plays no part before the first purchase: the arrow is expected even in the
        // -1 case.
        EXPECT_TRUE(Arrow(first)->activeSelf()) << "never bought and affordable";
        first->button()->Press();
        EXPECT_FALSE(Arrow(first)->activeSelf());
        // Destroying the button and making another is what counts as a new showing, so the old one
        // must be gone first.
        world->Destroy(&first->gameObject());
        Step();
        // The purchase reset the count; each new showing while affordable adds one.
        for (size_t i = 0; i < c.arrowOnEachShowing.size(); ++i) {
            UpgradeButton* again = MakeButton("speed");
            Step();
            EXPECT_EQ(Arrow(again)->activeSelf(), c.arrowOnEachShowing[i])
                << "threshold " << c.threshold << " showing " << i + 1;
            // Ends this showing; the count has to carry over to the next button through saved
            // data, not through the object.
            world->Destroy(&again->gameObject());
            Step();
        }
    }
}

TEST_F(UpgradeButtonTest, AGroupShakesItsAffordableButtonsInAWave) {
    MakeBank(1000);
    RegisterUpgrade("capacity", 10);
    RegisterUpgrade("speed", 10);
    RegisterUpgrade("workers", 5000);  // too dear: never shakes
    engine::GameObject* panel = Make("Panel");
    // The group is on the panel before its buttons are created as children.
    panel->AddComponent<UpgradeButtonGroup>();
    std::vector<UpgradeButton*> buttons{MakeButton("capacity", &panel->transform()),
                                        MakeButton("speed", &panel->transform()),
                                        MakeButton("workers", &panel->transform())};
    // For each button, the times at which a shake was first seen.
    std::vector<std::vector<double>> shakes(3);
    const float dt = 1.0f / 100.0f;
    // 600 frames of 0.01 s make 6 s: enough for the rounds at 2.5 s and 5 s, but not for a third
    // at 7.5 s.
    for (int frame = 0; frame < 600; ++frame) {
        Step(1, dt);
        for (size_t i = 0; i < 3; ++i) {
            const bool shaking = buttons[i]->currentAnimation() == UpgradeButton::ANIM_UPGRADEBUTTON_SHAKE;
            // The animation stays current for many frames, so a sighting less than 0.45 s after
            // the last recorded start is taken as the same shake. Only later ones are added, which
            // leaves one entry per shake.
            const bool wasShaking = !shakes[i].empty() && world->time().time - shakes[i].back() < 0.45;
            if (shaking && !wasShaking) shakes[i].push_back(world->time().time);
        }
    }
    ASSERT_EQ(shakes[0].size(), 2u);
    ASSERT_EQ(shakes[1].size(), 2u);
    // Rounds start every 2.5 s, and the second button follows the first by 0.3 s, giving 2.5 and
    // 2.8, then 5.0 and 5.3. The tolerance is three frames.
    EXPECT_NEAR(shakes[0][0], 2.5, 0.03);
    EXPECT_NEAR(shakes[1][0], 2.8, 0.03);
    EXPECT_NEAR(shakes[0][1], 5.0, 0.03);
    EXPECT_NEAR(shakes[1][1], 5.3, 0.03);
    EXPECT_TRUE(shakes[2].empty());
}

}  // namespace
