/*
 * Runs the customisation shop: a row of category tabs, a grid of the selected category's items,
 * and a button that buys a random locked one. Selecting a tab rebuilds the grid;
 * FindAvailableButtons must follow, since it collects the draw's candidates from the spawned
 * buttons and then refreshes the random button. Money changes refresh that button and the badges.
 * The draw is a task spread over many frames; it shares the input blocker with the short block
 * after an item press, and m_randomRunning settles which of them lifts it. The last part opens the
 * shop from the start screen and closes it again.
 */
#include "collection/screen/object_customisation_screen.h"

#include <algorithm>
#include <memory>

#include "collection/customisation/object_customisation_events.h"
#include "collection/customisation/object_customisation_manager.h"
#include "collection/screen/object_customisation_ui_item.h"
#include "economy/bank/base_bank.h"
#include "economy/number_format.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "services/facade/zembrik.h"
#include "ui/screens/game_screen_manager.h"
#include "ui/screens/screen_manager.h"

namespace {

// An ObjectCustomisationManager must exist before anything here calls this, because the instance
// is dereferenced directly.
ObjectCustomisationManager& Manager() { return *ObjectCustomisationManager::Instance(); }

void PlaceAt(engine::GameObject& object, engine::Vector2 position) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
}

}  // namespace

// ---- tabs ----

void ObjectCustomisationCategoryUIItem::DescribeFields(engine::FieldTable<ObjectCustomisationCategoryUIItem>& t) {
    using C = ObjectCustomisationCategoryUIItem;
    t.Field("m_animator", &C::m_animator)
        .Field("m_displayImage", &C::m_displayImage)
        .Field("m_displayText", &C::m_displayText)
        .Field("m_button", &C::m_button);
}

void ObjectCustomisationCategoryUIItem::Awake() {
    if (engine::Button* b = m_button.get()) {
        // The listener holds a handle instead of this, so a press that arrives after the tab is
        // destroyed does nothing.
        engine::Handle<ObjectCustomisationCategoryUIItem> self(this);
        b->onClick().AddListener([self] {
            if (ObjectCustomisationCategoryUIItem* tab = self.get()) tab->TabClicked();
        });
    }
}

// With a null category the tab keeps the picture and text it already had, but the null is still
// stored.
void ObjectCustomisationCategoryUIItem::Config(ObjectCustomisationScreen* screen,
                                               const ObjectCustomisationCategoryData* category) {
    m_screen = screen;
    m_categoryData = category;
    if (!category) return;
    category->displayImage.ApplyTo(m_displayImage.get());
    if (engine::Text* text = m_displayText.get()) text->SetText(category->displayText);
}

void ObjectCustomisationCategoryUIItem::TabClicked() {
    // The screen switches first, so by the time this event goes out the panel is rebuilt and the
    // random button refreshed.
    if (ObjectCustomisationScreen* screen = m_screen.get()) screen->CategoryTabPressed(this);
    ObjectCustomisationEvents::SendCategorySelected(m_categoryData);
}

void ObjectCustomisationCategoryUIItem::SetSelected() {
    if (engine::UIAnimator* a = m_animator.get()) a->PlayAnimation(ANIM_SELECTED);
}

void ObjectCustomisationCategoryUIItem::SetDeselected() {
    if (engine::UIAnimator* a = m_animator.get()) a->PlayAnimation(ANIM_NORMAL);
}

void TabNotificationAlert::DescribeFields(engine::FieldTable<TabNotificationAlert>& t) {
    t.Field("m_notificationAlert", &TabNotificationAlert::m_notificationAlert)
        .Field("m_objectCustomisationCategoryUIItem", &TabNotificationAlert::m_objectCustomisationCategoryUIItem);
}

void TabNotificationAlert::Awake() {
    m_events +=
        ZBGameplay::BaseBank::MoneyValueChanged.Connect(LongDelegate::Bind<&TabNotificationAlert::Refresh>(this));
}

void TabNotificationAlert::OnDestroy() { m_events.reset(); }

// The amount passed in is ignored: the badge depends on whether a random unlock in this tab's
// category is affordable, which the manager works out.
void TabNotificationAlert::Refresh(int64_t) {
    engine::GameObject* badge = m_notificationAlert.get();
    ObjectCustomisationCategoryUIItem* tab = m_objectCustomisationCategoryUIItem.get();
    if (badge && tab) badge->SetActive(Manager().CanAffordRandomUnlock(tab->categoryData()));
}

// ---- the screen ----

void ObjectCustomisationScreen::DescribeFields(engine::FieldTable<ObjectCustomisationScreen>& t) {
    using S = ObjectCustomisationScreen;
    t.Field("m_upgradeTabsRoot", &S::m_upgradeTabsRoot)
        .Field("m_upgradePanelsRoot", &S::m_upgradePanelsRoot)
        .Field("m_tabTemplate", &S::m_tabTemplate)
        .Field("m_itemTemplate", &S::m_itemTemplate)
        .Field("m_blockInputForXAfterPressed", &S::m_blockInputForXAfterPressed)
        .Field("m_inputBlocker", &S::m_inputBlocker)
        .Field("m_unlockRandomText", &S::m_unlockRandomText)
        .Field("m_unlockRandomButton", &S::m_unlockRandomButton)
        .Field("m_minButtonsAvailable", &S::m_minButtonsAvailable)
        .Field("m_numberLoops", &S::m_numberLoops)
        .Field("m_delayTime", &S::m_delayTime)
        .Field("m_moneyText", &S::m_moneyText)
        .Field("m_tabStep", &S::m_tabStep)
        .Field("m_itemStep", &S::m_itemStep)
        .Field("m_itemColumns", &S::m_itemColumns);
}

// The order matters: tabs are spawned before a category is opened because TabFor searches
// m_spawnedTabs, and the candidates are collected last because they come from the opened panel's
// buttons.
void ObjectCustomisationScreen::Start() {
    m_events += ZBGameplay::BaseBank::MoneyValueChanged.Connect(
        LongDelegate::Bind<&ObjectCustomisationScreen::OnMoneyChanged>(this));
    m_events += ObjectCustomisationEvents::ObjectCustomisationButtonPressed.Connect(
        CustomisationButtonDelegate::Bind<&ObjectCustomisationScreen::OnItemButtonPressed>(this));
    if (engine::Button* random = m_unlockRandomButton.get()) {
        // Fetched before the first RefreshRandomButton, which plays the idle or deactivated state
        // through it.
        m_unlockRandomAnimatorHelper = random->GetComponent<engine::UIAnimator>();
    }
    SetBlocked(false);
    ObjectCustomisationEvents::SendObjectCustomisationScreenShown(true);

    ObjectCustomisationManager& manager = Manager();
    const auto categories = manager.Categories();
    engine::GameObject* tabsRoot = m_upgradeTabsRoot.get();
    // Centres the row on the root: four tabs start at -1.5 steps and end at +1.5. The size test
    // keeps an empty list from wrapping the unsigned subtraction round to a huge number.
    const float firstTab = -0.5f * static_cast<float>(categories.size() > 0 ? categories.size() - 1 : 0);
    for (size_t i = 0; i < categories.size() && tabsRoot; ++i) {
        engine::GameObject* object = engine::Instantiate(m_tabTemplate, &tabsRoot->transform());
        auto* tab = object ? object->GetComponent<ObjectCustomisationCategoryUIItem>() : nullptr;
        if (!tab) continue;
        object->SetName("Tab_" + categories[i]->clientID);
        // The position follows the category index, so a tab that failed to spawn leaves a gap in
        // the row.
        PlaceAt(*object, m_tabStep * (firstTab + static_cast<float>(i)));
        tab->Config(this, categories[i]);
        m_spawnedTabs.emplace_back(categories[i], tab);
    }

    const ObjectCustomisationCategoryData* opening = nullptr;
    // A forced tab wins. Otherwise the shop opens on the category of the most expensive item the
    // player can afford, and on the first category when nothing is affordable.
    if (manager.ForceTab() && manager.TabToUse()) {
        opening = manager.TabToUse();
    } else {
        opening = categories.empty() ? nullptr : categories.front();
        if (const ObjectCustomisationItemData* best = manager.FindMostExpensiveAffordableItem()) {
            opening = best->category.get();
        }
    }
    if (opening) SelectUpgradePanel(opening);
    FindAvailableButtons();
}

ObjectCustomisationCategoryUIItem* ObjectCustomisationScreen::TabFor(
    const ObjectCustomisationCategoryData* category) const {
    for (const auto& [key, tab] : m_spawnedTabs) {
        if (key == category) return tab.get();
    }
    return nullptr;
}

// The old tab is deselected before the new one is selected, so choosing the current tab again
// still ends in the selected state. A category without a tab still gets its panel, with no tab
// highlighted and a random price of 0.
void ObjectCustomisationScreen::SelectUpgradePanel(const ObjectCustomisationCategoryData* category) {
    if (ObjectCustomisationCategoryUIItem* previous = m_currentSelectedTab.get()) previous->SetDeselected();
    m_currentSelectedTab = TabFor(category);
    RebuildPanel(category);
    if (ObjectCustomisationCategoryUIItem* tab = m_currentSelectedTab.get()) tab->SetSelected();
}

void ObjectCustomisationScreen::CategoryTabPressed(ObjectCustomisationCategoryUIItem* tab) {
    if (!tab) return;
    SelectUpgradePanel(tab->categoryData());
    FindAvailableButtons();
}

// Destroys the old buttons and spawns new ones, which leaves m_availableRandomUnlockButtons
// pointing at the old panel until FindAvailableButtons runs.
void ObjectCustomisationScreen::RebuildPanel(const ObjectCustomisationCategoryData* category) {
    for (const auto& handle : m_spawnedButtons) {
        if (ObjectCustomisationUIItem* button = handle.get()) world().Destroy(&button->gameObject());
    }
    m_spawnedButtons.clear();
    engine::GameObject* panel = m_upgradePanelsRoot.get();
    // At least one column, since the count divides the index below.
    const int columns = std::max(m_itemColumns, 1);
    const float firstColumn = -0.5f * static_cast<float>(columns - 1);
    int index = 0;
    for (const ObjectCustomisationItemData* item : Manager().GetDataForCategory(category)) {
        engine::GameObject* object = panel ? engine::Instantiate(m_itemTemplate, &panel->transform()) : nullptr;
        auto* button = object ? object->GetComponent<ObjectCustomisationUIItem>() : nullptr;
        if (!button) continue;
        object->SetName("Item_" + item->clientID);
        // Fills row by row, downwards. With three columns firstColumn is -1, so index 4 lands in
        // column 1 of row 1, at x 0 and one step down. The index advances after a successful
        // spawn, so a failed item leaves no hole in the grid.
        const int column = index % columns;
        const int row = index / columns;
        PlaceAt(*object, engine::Vector2((firstColumn + static_cast<float>(column)) * m_itemStep.x,
                                         -static_cast<float>(row) * m_itemStep.y));
        button->Config(item);
        m_spawnedButtons.emplace_back(button);
        ++index;
    }
    ObjectCustomisationEvents::SendCategorySelected(category);
}

void ObjectCustomisationScreen::FindAvailableButtons() {
    m_availableRandomUnlockButtons.clear();
    for (const auto& handle : m_spawnedButtons) {
        ObjectCustomisationUIItem* button = handle.get();
        const ObjectCustomisationItemData* item = button ? button->CustomisationItemData() : nullptr;
        // Items already owned, or not marked for random unlock, stay out of the draw even though
        // their buttons are in the panel.
        if (item && item->isRandomUnlock && !Manager().HasUnlocked(item->clientID)) {
            m_availableRandomUnlockButtons.push_back(handle);
        }
    }
    RefreshRandomButton();
}

int ObjectCustomisationScreen::CurrentRandomUnlockPrice() const {
    ObjectCustomisationCategoryUIItem* tab = m_currentSelectedTab.get();
    const ObjectCustomisationCategoryData* category = tab ? tab->categoryData() : nullptr;
    // 0 here means that no tab is selected, not that the draw is free.
    return category ? Manager().RandomUnlockPrice(*category) : 0;
}

void ObjectCustomisationScreen::RefreshRandomButton() {
    const int price = CurrentRandomUnlockPrice();
    const bool affordable = ZBGameplay::BaseBank::Instance()->CanAfford(price);
    if (engine::Text* text = m_unlockRandomText.get()) text->SetText(std::to_string(price));
    engine::Button* button = m_unlockRandomButton.get();
    if (!button) return;
    button->SetInteractable(affordable);
    // The comparison is strict: with a minimum of 2, the button shows from three candidates
    // upwards. Too little money disables the button but does not hide it.
    const bool shown = static_cast<int>(m_availableRandomUnlockButtons.size()) > m_minButtonsAvailable;
    button->gameObject().SetActive(shown);
    if (!shown) return;
    if (engine::UIAnimator* animator = m_unlockRandomAnimatorHelper.get()) {
        animator->PlayAnimation(affordable ? ANIM_RANDOM_BUTTON_IDLE : ANIM_RANDOM_BUTTON_DEACTIVATED);
    }
}

void ObjectCustomisationScreen::OnMoneyChanged(int64_t) { RefreshRandomButton(); }

// The price is fixed at the press and handed to the task, so the draw charges the amount that was
// checked here. The running flag stops a second draw from starting over the first.
void ObjectCustomisationScreen::UnlockRandomPressed() {
    const int price = CurrentRandomUnlockPrice();
    if (m_randomRunning || m_availableRandomUnlockButtons.empty()) return;
    if (!ZBGameplay::BaseBank::Instance()->CanAfford(price)) return;
    StartTask(RandomUnlock(price));
}

engine::TimedTask ObjectCustomisationScreen::RandomUnlock(int price) {
    m_randomRunning = true;
    SetBlocked(true);
    // A copy, because FindAvailableButtons can refill the member while this task is suspended, and
    // the winner's index must keep meaning the same button.
    const auto buttons = m_availableRandomUnlockButtons;
    const int count = static_cast<int>(buttons.size());
    // The winner is settled before the show begins; the hints below do not influence it. A forced
    // index outside the candidates falls back to the random draw.
    const int winner =
        m_forcedWinner >= 0 && m_forcedWinner < count ? m_forcedWinner : world().random().Range(0, count);
    // Each round starts at the winner and waits longer per step. With four buttons and winner 2
    // the order is 2, 3, 0, 1, so the pick that follows continues the sweep. Three rounds at a
    // delay of 0.1 take 0.4 + 0.8 + 1.2 = 2.4 seconds.
    for (int round = 1; round <= m_numberLoops; ++round) {
        for (int j = 0; j < count; ++j) {
            if (ObjectCustomisationUIItem* button = buttons[static_cast<size_t>((j + winner) % count)].get()) {
                button->PlayRandomSelectionPickHint();
            }
            Zembrik::TriggerHaptics(ZBHaptics::HapticType::LIGHT);
            co_await engine::WaitForSeconds(m_delayTime * static_cast<float>(round));
        }
    }
    co_await engine::NextFrame();
    ObjectCustomisationUIItem* picked = buttons[static_cast<size_t>(winner)].get();
    // The button can vanish during the waits. This exit has to undo both the block and the flag,
    // or input would stay blocked and no further draw could start.
    if (!picked) {
        SetBlocked(false);
        m_randomRunning = false;
        co_return;
    }
    for (int i = 0; i < count - 1; ++i) picked->Config();
    // The flag is shared with the callback, so it stays valid even if the callback runs after this
    // task has ended. The wait below also stops when the button is destroyed, as its callback
    // might then never come.
    auto done = std::make_shared<bool>(false);
    picked->PlayRandomSelectionPicked([done] { *done = true; });
    while (!*done && buttons[static_cast<size_t>(winner)].get()) co_await engine::NextFrame();
    // Looked up again because the button may have been destroyed during the wait.
    picked = buttons[static_cast<size_t>(winner)].get();
    ObjectCustomisationCategoryUIItem* tab = m_currentSelectedTab.get();
    // Purchase comes last in the condition, so no money is taken unless there is still an item to
    // give. When it fails, nothing is unlocked and the counter stays as it was.
    if (picked && picked->CustomisationItemData() && ZBGameplay::BaseBank::Instance()->Purchase(price)) {
        const ObjectCustomisationItemData& item = *picked->CustomisationItemData();
        // The counter joins the unlock's save, together with the money.
        if (tab && tab->categoryData()) Manager().IncrementRandomUnlockIndex(*tab->categoryData());
        Manager().UnlockCustomisation(item, true, price);
    }
    // Runs after the unlock, so that the item just won leaves the candidates and the button's
    // price and state are worked out afresh.
    FindAvailableButtons();
    SetBlocked(false);
    m_randomRunning = false;
}

void ObjectCustomisationScreen::OnItemButtonPressed() {
    // Stopping the earlier wait makes a new press restart the full block; otherwise the older
    // timer would lift it too soon.
    StopTask(m_blockTask);
    m_blockTask = StartTask(BlockFor(m_blockInputForXAfterPressed));
}

engine::TimedTask ObjectCustomisationScreen::BlockFor(float seconds) {
    SetBlocked(true);
    co_await engine::WaitForSeconds(seconds);
    // A draw that started during the wait needs the blocker to stay up; RandomUnlock lifts it when
    // it ends.
    if (!m_randomRunning) SetBlocked(false);
}

void ObjectCustomisationScreen::SetBlocked(bool blocked) {
    if (engine::GameObject* blocker = m_inputBlocker.get()) blocker->SetActive(blocked);
}

// A screen without a blocker object reports false, since SetBlocked has nothing to switch on.
bool ObjectCustomisationScreen::inputBlocked() const {
    engine::GameObject* blocker = m_inputBlocker.get();
    return blocker && blocker->activeSelf();
}

// The balance is read every frame, so the money text does not depend on MoneyValueChanged.
void ObjectCustomisationScreen::LateUpdate() {
    if (engine::Text* money = m_moneyText.get()) {
        money->SetText(ZBGameplay::NumberFormat::Substitute(
            "${0}", ZBGameplay::NumberFormat::Format(ZBGameplay::BaseBank::Instance()->Money(), "#,##0")));
    }
}

void ObjectCustomisationScreen::OnBackPressed() {
    // Sent before the callback, because the callback may pop this screen, as the one set by
    // ShopButton does. With no callback set, the press sends the event and closes nothing.
    ObjectCustomisationEvents::SendObjectCustomisationScreenShown(false);
    if (m_onComplete) m_onComplete();
}

// The bank and customisation events outlive the screen, so its subscriptions are dropped here to
// keep them from calling a destroyed object.
void ObjectCustomisationScreen::OnDestroy() { m_events.reset(); }

// ---- the start screen's parts ----

void ShopButton::OnPress() {
    auto* screen = dynamic_cast<ObjectCustomisationScreen*>(
        GameScreenManager::PushScreen(GameScreenManager::ScreenID::CUSTOMISATION));
    // Reached when no screen was pushed or it is of another type; no close callback is installed
    // then.
    if (!screen) return;
    engine::Handle<ObjectCustomisationScreen> opened(screen);
    screen->SetOnComplete([opened] {
        // Only the shop itself is closed, whatever came on top of it meanwhile.
        if (opened.get() && ZBUserInterface::ScreenManager::Instance()->GetCurrentScreen() == opened.get()) {
            GameScreenManager::PopScreen();
        }
    });
}

void StartScreenNotificationAlert::Start() {
    m_events += ZBGameplay::BaseBank::MoneyValueChanged.Connect(
        LongDelegate::Bind<&StartScreenNotificationAlert::Refresh>(this));
    // Sets the badge for the current balance; without it the badge would keep its initial state
    // until the money next changes. The 0 is a filler that Refresh ignores.
    Refresh(0);
}

void StartScreenNotificationAlert::OnDestroy() { m_events.reset(); }

void StartScreenNotificationAlert::Refresh(int64_t) {
    if (engine::GameObject* badge = m_shopNotification.get()) badge->SetActive(Manager().CanAffordAnyRandomUnlock());
}
