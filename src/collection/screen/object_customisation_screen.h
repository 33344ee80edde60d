#pragma once
// The shop: a row of category tabs, a grid of item buttons for the selected category,
// and a random unlock button that, for a price rising with each use, picks one of the
// category's locked random-unlock items with a spinning highlight. Leaving it (its
// close button or the back control) tells the opener, which closes it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "collection/customisation/object_customisation_data.h"
#include "flow/events/subscription.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/publisher/ui_animator.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui/screens/screen.h"

class ObjectCustomisationScreen;
class ObjectCustomisationUIItem;

// One category tab.
class ObjectCustomisationCategoryUIItem : public engine::Component {
public:
    static constexpr const char* ANIM_NORMAL = "Normal";
    static constexpr const char* ANIM_SELECTED = "Selected";

    static void DescribeFields(engine::FieldTable<ObjectCustomisationCategoryUIItem>& t);

    engine::Handle<engine::UIAnimator> m_animator;
    engine::Handle<engine::Image> m_displayImage;
    engine::Handle<engine::Text> m_displayText;
    engine::Handle<engine::Button> m_button;

    void Config(ObjectCustomisationScreen* screen, const ObjectCustomisationCategoryData* category);
    virtual void TabClicked();
    virtual void SetSelected();
    virtual void SetDeselected();
    engine::Button* button() const { return m_button.get(); }
    const ObjectCustomisationCategoryData* categoryData() const { return m_categoryData; }

protected:
    void Awake() override;

private:
    engine::Handle<ObjectCustomisationScreen> m_screen;
    const ObjectCustomisationCategoryData* m_categoryData = nullptr;
};

// The badge on a tab: shown while its category's random unlock is affordable.
class TabNotificationAlert : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<TabNotificationAlert>& t);
    engine::Handle<engine::GameObject> m_notificationAlert;
    engine::Handle<ObjectCustomisationCategoryUIItem> m_objectCustomisationCategoryUIItem;

protected:
    void Awake() override;
    void Start() override { Refresh(0); }
    void OnDestroy() override;

private:
    void Refresh(int64_t money);
    SubscriptionSet m_events;
};

class ObjectCustomisationScreen : public ZBUserInterface::Screen {
public:
    static constexpr const char* ANIM_RANDOM_BUTTON_IDLE = "RandomButton-Idle";
    static constexpr const char* ANIM_RANDOM_BUTTON_DEACTIVATED = "RandomButton-Deactivated";

    static void DescribeFields(engine::FieldTable<ObjectCustomisationScreen>& t);

    engine::Handle<engine::GameObject> m_upgradeTabsRoot;
    engine::Handle<engine::GameObject> m_upgradePanelsRoot;
    std::string m_tabTemplate;
    std::string m_itemTemplate;
    float m_blockInputForXAfterPressed = 0.75f;
    engine::Handle<engine::GameObject> m_inputBlocker;
    engine::Handle<engine::Text> m_unlockRandomText;
    engine::Handle<engine::Button> m_unlockRandomButton;
    int m_minButtonsAvailable = 1;
    int m_numberLoops = 3;
    float m_delayTime = 0.06f;
    engine::Handle<engine::Text> m_moneyText;
    // Layout of the spawned tabs (one row) and item buttons (a grid), canvas units.
    engine::Vector2 m_tabStep{250.0f, 0.0f};
    engine::Vector2 m_itemStep{320.0f, 360.0f};
    int m_itemColumns = 3;

    void SetOnComplete(std::function<void()> action) { m_onComplete = std::move(action); }
    void SelectUpgradePanel(const ObjectCustomisationCategoryData* category);
    void CategoryTabPressed(ObjectCustomisationCategoryUIItem* tab);
    void UnlockRandomPressed();
    void OnBackPressed() override;

    const std::vector<engine::Handle<ObjectCustomisationUIItem>>& SpawnedButtons() const { return m_spawnedButtons; }
    const std::vector<engine::Handle<ObjectCustomisationUIItem>>& availableRandomUnlockButtons() const {
        return m_availableRandomUnlockButtons;
    }
    ObjectCustomisationCategoryUIItem* currentTab() const { return m_currentSelectedTab.get(); }
    ObjectCustomisationCategoryUIItem* TabFor(const ObjectCustomisationCategoryData* category) const;
    int CurrentRandomUnlockPrice() const;
    bool inputBlocked() const;

    // The winner index of the next random unlock (tests fix it; -1 draws one).
    int m_forcedWinner = -1;

protected:
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void RebuildPanel(const ObjectCustomisationCategoryData* category);
    void FindAvailableButtons();
    void RefreshRandomButton();
    void OnMoneyChanged(int64_t money);
    void OnItemButtonPressed();
    void SetBlocked(bool blocked);
    engine::TimedTask BlockFor(float seconds);
    engine::TimedTask RandomUnlock(int price);

    engine::Handle<ObjectCustomisationCategoryUIItem> m_currentSelectedTab;
    std::vector<std::pair<const ObjectCustomisationCategoryData*, engine::Handle<ObjectCustomisationCategoryUIItem>>>
        m_spawnedTabs;
    std::vector<engine::Handle<ObjectCustomisationUIItem>> m_spawnedButtons;
    std::vector<engine::Handle<ObjectCustomisationUIItem>> m_availableRandomUnlockButtons;
    std::function<void()> m_onComplete;
    engine::Handle<engine::UIAnimator> m_unlockRandomAnimatorHelper;
    engine::TaskHandle m_blockTask;
    SubscriptionSet m_events;
    bool m_randomRunning = false;
};

// The start screen's shop button: opens the shop and closes it when the player leaves.
class ShopButton : public engine::Component {
public:
    void OnPress();
};

// The badge on the start screen's shop button: shown while some random unlock is affordable.
class StartScreenNotificationAlert : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<StartScreenNotificationAlert>& t) {
        t.Field("m_shopNotification", &StartScreenNotificationAlert::m_shopNotification);
    }
    engine::Handle<engine::GameObject> m_shopNotification;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh(int64_t money);
    SubscriptionSet m_events;
};
