// The shop's rules: equipping by category, the random unlock and its rising price,
// and what each item button shows for the money, advert and progress conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "collection/customisation/object_customisation_events.h"
#include "collection/screen/object_customisation_screen.h"
#include "collection/screen/object_customisation_ui_item.h"
#include "collection_fixture.h"
#include "platform/core/asset_builder.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/facade/zembrik.h"

namespace {

using collection_testing::CollectionFixture;
using Ids = std::vector<std::string>;

// Opens the shipped screen over a manager built by the base fixture, then drives both by direct
// calls and by stepping frames. Money, owned items and button states are read back after each
// action. Further down, a parameterised fixture builds a single item button by hand, so each
// money, advert and progress condition can be tried without a screen.
class CustomisationScreenTest : public CollectionFixture {
protected:
    // The shipped screen, opened as the shop button opens it.
    ObjectCustomisationScreen* OpenScreen() {
        engine::GameObject* object = engine::Instantiate("Prefabs/Screens/ObjectCustomisationScreen");
        return object ? object->GetComponent<ObjectCustomisationScreen>() : nullptr;
    }
    // Handles can read null, so each is tested before its item is read. The result is null when no
    // spawned button shows the id, which is also the case for items of a tab that is not open.
    ObjectCustomisationUIItem* ButtonFor(ObjectCustomisationScreen& screen, const std::string& id) {
        for (const auto& handle : screen.SpawnedButtons()) {
            if (handle.get() && handle->CustomisationItemData()->clientID == id) return handle.get();
        }
        return nullptr;
    }
    // Filters the four random-unlock hats down to the owned ones, so that two calls around an
    // unlock show which hat was won.
    std::set<std::string> UnlockedRandomItems(ObjectCustomisationManager& manager) {
        std::set<std::string> out;
        for (const char* id : {"hat_party", "hat_cowboy", "hat_viking", "hat_wizard"}) {
            if (manager.HasUnlocked(id)) out.insert(id);
        }
        return out;
    }
};

TEST_F(CustomisationScreenTest, EquippingFollowsTheCategoryRules) {
    ObjectCustomisationManager* manager = MakeManager();
    // Passing false leaves the cap owned but not worn, so the equip call below has something to
    // change.
    manager->UnlockCustomisationWithClientID("hat_cap", false);
    int raised = 0;
    auto onEquip =
        CustomisationItemDelegate::FromCallable(&raised, [&raised](const ObjectCustomisationItemData*) { ++raised; });
    Subscription onEquipConnection = ObjectCustomisationEvents::ItemEquipped.Connect(onEquip);
    manager->EquipCustomisation(*manager->FindItem("hat_cap"));
    // The cap replaces the default hat because both are hats, while the shirt, in another
    // category, stays on.
    EXPECT_EQ(manager->GetEquippedItemsClientIDs(), (Ids{"shirt_blue", "hat_cap"}));
    // A locked item unequips its category and equips nothing.
    manager->EquipCustomisation(*manager->FindItem("hat_top"));
    EXPECT_EQ(manager->GetEquippedItemsClientIDs(), (Ids{"shirt_blue"}));
    // Two equip calls give two events, so the call for the locked top hat is announced as well,
    // even though nothing was put on.
    EXPECT_EQ(raised, 2);
    onEquipConnection.reset();
    // An id without a definition gets the fallback price instead of failing.
    EXPECT_EQ(manager->GetPrice("no_such_item"), ObjectCustomisationManager::BACK_UP_COST);
}

TEST_F(CustomisationScreenTest, RandomUnlockPriceRisesPerUseAndNeverPicksAnOwnedItem) {
    ObjectCustomisationManager* manager = MakeManager();
    // Owning one of the four hats leaves three candidates, exactly as many as there are prices in
    // the loop below.
    manager->UnlockCustomisationWithClientID("hat_viking", false);  // owned before any random unlock
    SetMoney(10000);
    ObjectCustomisationScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    screen->m_minButtonsAvailable = 0;
    Step(2);
    // The loop reads the price and the candidates of the open tab, so the test stops here if that
    // is not the hats.
    ASSERT_EQ(screen->currentTab()->categoryData()->clientID, "hats");

    int64_t expectedMoney = 10000;
    std::set<std::string> won = UnlockedRandomItems(*manager);
    for (int price : {100, 250, 500}) {
        ASSERT_EQ(screen->CurrentRandomUnlockPrice(), price);
        // The pool shrinks with each win: 4 - 1 = 3 candidates at first, then 2, then 1.
        EXPECT_EQ(screen->availableRandomUnlockButtons().size(), 4 - won.size());
        screen->UnlockRandomPressed();
        EXPECT_TRUE(screen->inputBlocked());
        // 120 frames are two seconds. With three candidates the spin takes 3 * (0.06 + 0.12 +
        // 0.18) = 1.08 s, which leaves time for the unlock after it.
        Step(120);
        expectedMoney -= price;
        // The balance goes 10000, 9900, 9650, 9150.
        EXPECT_EQ(Money(), expectedMoney);
        const std::set<std::string> now = UnlockedRandomItems(*manager);
        ASSERT_EQ(now.size(), won.size() + 1) << "exactly one new item per unlock";
        // std::includes needs sorted ranges, which the sets provide. Together with the size check
        // it proves that earlier hats are kept and that the new one was not owned before.
        EXPECT_TRUE(std::includes(now.begin(), now.end(), won.begin(), won.end()));
        won = now;
        EXPECT_FALSE(screen->inputBlocked());
    }
    // The number of uses is stored per category id, hence the "hats" argument.
    EXPECT_EQ(Zembrik::GetInt(ObjectCustomisationManager::RANDOM_UNLOCK_INDEX_KEY, 0, "hats"), 3);
    // Every candidate owned: pressing does nothing, and the last price repeats.
    EXPECT_TRUE(screen->availableRandomUnlockButtons().empty());
    screen->UnlockRandomPressed();
    Step(120);
    EXPECT_EQ(Money(), expectedMoney);
    EXPECT_EQ(screen->CurrentRandomUnlockPrice(), 500);
    // The balance of 9150 would cover the price of 500, so the refusal comes from the empty
    // candidate list and not from the money.
    EXPECT_FALSE(manager->CanAffordRandomUnlock(hats.get()));
}

TEST_F(CustomisationScreenTest, EveryRoundOfTheSpinStartsOnTheWinnerAndSlowsDown) {
    MakeManager();
    SetMoney(10000);
    ObjectCustomisationScreen* screen = OpenScreen();
    Step(2);
    // Taken before the press, so the positions recorded below refer to the list as it was when the
    // spin began.
    const auto candidates = screen->availableRandomUnlockButtons();
    ASSERT_EQ(candidates.size(), 4u);
    // Fixes the random choice, which makes the expected order of the hints a constant.
    screen->m_forcedWinner = 2;
    screen->UnlockRandomPressed();
    // Which candidate shows the hint, sampled every frame of the spin.
    std::vector<int> order;
    std::vector<float> stepStarts;
    float t = 0.0f;
    // Four candidates need 4 * (0.06 + 0.12 + 0.18) = 1.44 s, and 90 frames cover 1.5 s.
    for (int frame = 0; frame < 90; ++frame) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            engine::UIAnimator* a = candidates[i]->Animator();
            // A state time of exactly zero is seen only on the sample where the hint starts, so a
            // hint lasting several frames is recorded once.
            if (a && a->CurrentStateName() == ObjectCustomisationUIItem::ANIM_RANDOM_SELECTION_PICK_HINT &&
                a->StateTime() == 0.0f) {
                order.push_back(static_cast<int>(i));
                stepStarts.push_back(t);
            }
        }
        // The frame advances after the sampling, so the hint started by the press itself is caught
        // at time zero.
        Step(1);
        t += 1.0f / 60.0f;
    }
    // Three rounds of four steps, each starting on candidate 2 and wrapping from 3 to 0.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    ASSERT_EQ(stepStarts.size(), 12u);
    // Steps last 0.06, 0.12, 0.18 s in rounds one, two and three.
    EXPECT_NEAR(stepStarts[1] - stepStarts[0], 0.06f, 0.02f);
    // Entry 4 opens the second round, as each round has four steps. The tolerance of 0.02 s allows
    // for one frame of 1/60 s, since steps can only begin on frame boundaries.
    EXPECT_NEAR(stepStarts[5] - stepStarts[4], 0.12f, 0.02f);
    EXPECT_NEAR(stepStarts[9] - stepStarts[8], 0.18f, 0.02f);
    Step(60);
    EXPECT_TRUE(ObjectCustomisationManager::Instance()->HasUnlocked(candidates[2]->CustomisationItemData()->clientID));
}

TEST_F(CustomisationScreenTest, ItOpensOnTheCategoryOfTheMostExpensiveAffordableItem) {
    MakeManager();
    SetMoney(130);  // the red shirt (120) beats the cap (100)
    ObjectCustomisationScreen* screen = OpenScreen();
    Step(2);
    EXPECT_EQ(screen->currentTab()->categoryData()->clientID, "shirts");
    // Only the open tab has spawned buttons, so the shirt is found and the cap is not.
    EXPECT_NE(ButtonFor(*screen, "shirt_red"), nullptr);
    EXPECT_EQ(ButtonFor(*screen, "hat_cap"), nullptr);
}

// One row of the button table. The fields up to skipped set up the item and the money; those from
// state on are what the button must then show. The equipped flag has an effect only together with
// unlocked, because it is passed along with the unlock call.
struct ButtonCase {
    const char* name;
    const char* item;
    int64_t money;
    bool unlocked;
    bool equipped;
    bool skipped;
    const char* state;
    bool interactable;
    bool advertBadge;
    bool price;
    bool lock;
};

class ItemButtonStateTest : public CollectionFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ItemButtonStateTest, ShowsTheStateOfItsItem) {
    const ButtonCase& c = GetParam();
    ObjectCustomisationManager* manager = MakeManager();
    SetMoney(c.money);
    if (c.unlocked) manager->UnlockCustomisationWithClientID(c.item, c.equipped);
    // Skipping is what turns a progress reward into an item offered for an advert: the crown goes
    // from "ProgressReward" to "RVLocked" and becomes pressable.
    if (c.skipped) manager->SkipCustomisationWithClientID(c.item);

    engine::GameObject* object = Make("ItemButton");
    auto* button = object->AddComponent<engine::Button>();
    engine::GameObject* price = Make("Price");
    price->AddComponent<engine::Text>();
    engine::GameObject* badge = Make("Advert");
    engine::GameObject* lock = Make("Lock");
    auto* ui = object->AddComponent<ObjectCustomisationUIItem>();
    // The parts are assigned before Config, because the expectations read them straight after that
    // call with no frame in between.
    ui->m_mainButton = button;
    ui->m_price = price->GetComponent<engine::Text>();
    ui->m_videoRewardButton = badge;
    ui->m_lockedImage = lock;
    ui->Config(manager->FindItem(c.item));

    EXPECT_EQ(ui->shownState(), c.state);
    EXPECT_EQ(button->interactable(), c.interactable);
    EXPECT_EQ(badge->activeSelf(), c.advertBadge);
    EXPECT_EQ(price->activeSelf(), c.price);
    EXPECT_EQ(lock->activeSelf(), c.lock);
}

// The cap costs 100, so 100 and 99 test both sides of the affordable limit. "hat_none" is worn
// without being unlocked by the case, since it is owned and equipped from the start. The last
// argument turns each row's name into the test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ItemButtonStateTest,
    ::testing::Values(
        ButtonCase{"WornDefault", "hat_none", 0, false, false, false, "Equipped", true, false, false, false},
        ButtonCase{"OwnedNotWorn", "hat_cap", 0, true, false, false, "Equip", true, false, false, false},
        ButtonCase{"Affordable", "hat_cap", 100, false, false, false, "HighlightedAvailable", true, false, true, true},
        ButtonCase{"TooExpensive", "hat_cap", 99, false, false, false, "CantAfford", false, false, true, true},
        ButtonCase{"Advert", "hat_chef", 0, false, false, false, "RVLocked", true, true, false, true},
        ButtonCase{"ProgressReward", "hat_crown", 10000, false, false, false, "ProgressReward", false, false, false,
                   true},
        ButtonCase{"SkippedProgressReward", "hat_crown", 10000, false, false, true, "RVLocked", true, true, false,
                   true},
        ButtonCase{"RandomOnly", "hat_party", 10000, false, false, false, "HighlightedAvailable", false, false, false,
                   true}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

TEST_F(CustomisationScreenTest, BuyingTakesTheMoneyUnlocksEquipsAndSendsTheShopEvent) {
    ObjectCustomisationManager* manager = MakeManager();
    SetMoney(110);  // only the cap is affordable: the shop opens on the hats
    ObjectCustomisationScreen* screen = OpenScreen();
    Step(2);
    ObjectCustomisationUIItem* cap = ButtonFor(*screen, "hat_cap");
    ASSERT_NE(cap, nullptr);
    // Calls the press handler directly, and the results below are read before any frame passes:
    // payment, unlock, equip and both button states are complete when it returns.
    cap->OnButtonPressed();
    EXPECT_EQ(Money(), 10);
    EXPECT_TRUE(manager->HasUnlocked("hat_cap"));
    EXPECT_EQ(manager->GetEquippedItemsClientIDs(), (Ids{"shirt_blue", "hat_cap"}));
    EXPECT_EQ(cap->shownState(), "Equipped");
    // The hat that was taken off must be redrawn too, not only the button that was pressed.
    EXPECT_EQ(ButtonFor(*screen, "hat_none")->shownState(), "Equip");
    // Input stays blocked for a while after a purchase and is free again within the 60 frames
    // stepped next.
    EXPECT_TRUE(screen->inputBlocked());
    Step(60);
    EXPECT_FALSE(screen->inputBlocked());
    // Too little left for the top hat: nothing changes.
    ButtonFor(*screen, "hat_top")->OnButtonPressed();
    EXPECT_EQ(Money(), 10);
    EXPECT_FALSE(manager->HasUnlocked("hat_top"));

    engine::Orvane::Analytics().Close();
    const auto sent = SentEventsNamed("shop_cosmetic");
    // Exactly one event: the refused top hat sends none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Str("s0"), "hats");
    EXPECT_EQ(sent[0].Str("s1"), "hat_cap");
    // The first number is the price paid and the second the money left, 110 - 100 = 10.
    EXPECT_EQ(sent[0].Int("i0"), 100);
    EXPECT_EQ(sent[0].Int("i1"), 10);
}

TEST_F(CustomisationScreenTest, LeavingTellsTheOpenerAndRaisesShownFalse) {
    MakeManager();
    ObjectCustomisationScreen* screen = OpenScreen();
    Step(1);
    std::vector<bool> shown;
    // Connected once the screen is already open, so the list holds only what leaving raises.
    auto onShown = CustomisationShownDelegate::FromCallable(&shown, [&shown](bool s) { shown.push_back(s); });
    Subscription onShownConnection = ObjectCustomisationEvents::ObjectCustomisationScreenShown.Connect(onShown);
    int completed = 0;
    screen->SetOnComplete([&completed] { ++completed; });
    screen->OnBackPressed();
    // No frame is stepped after the back press, so the event and the callback must both happen
    // inside that call.
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_EQ(completed, 1);
    onShownConnection.reset();
}

}  // namespace
