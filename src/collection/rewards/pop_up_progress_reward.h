#pragma once
// The offer of a progress reward after a completed stage: the next item of the
// reward source with its progress bar filling up. Short of 100 percent the pop-up
// closes by itself; at 100 percent it offers the item for a rewarded advert or "no
// thanks", which skips it. At most one shows at a time.
#include <string>

#include "collection/rewards/progress_reward_manager.h"
#include "flow/events/subscription.h"
#include "platform/audio/audio_clip_reference.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

struct InventoryItemData;
class PopUpProgressReward;
class ProgressRewardListView;

// The item shown in the pop-up: icon, the cover over its locked part, the bar and
// the percentage.
class ProgressRewardItem : public engine::Component {
public:
    static constexpr const char* UNLOCKED_ANIM = "Unlocked";
    static constexpr const char* STILL_LOCKED_ANIM = "StillLocked";
    static constexpr float LERP_WAIT = 0.5f;
    static constexpr float HAPTICS_EVERY_X_SECONDS = 0.1f;
    static constexpr float FILL_SECONDS = 1.0f;

    static void DescribeFields(engine::FieldTable<ProgressRewardItem>& t);

    engine::Handle<engine::Image> m_displayImage;
    engine::Handle<engine::Image> m_fillImageDisplay;
    engine::Handle<engine::Image> m_fillImageBar;
    engine::Handle<engine::Text> m_progressDisplayText;
    engine::Handle<engine::Text> m_nameText;
    engine::Handle<engine::UIAnimator> m_uiAnimator;
    std::string m_percentageFormat = "{0}%";

    // Takes the source's next item (skipping an offer never answered) and shows it.
    void Config(int levelForOverride, PopUpProgressReward* popup);
    // Fills the bar by the stage's increase, stores it, and tells the pop-up.
    void StartFill(float increase);
    void DisplayProgress(float percent);
    const InventoryItemData* itemData() const { return m_itemData; }
    float currentProgress() const { return m_currentProgress; }

private:
    engine::TimedTask Fill(float from, float to);

    engine::Handle<PopUpProgressReward> m_progressRewardPopup;
    const InventoryItemData* m_itemData = nullptr;
    engine::TaskHandle m_fillTask;
    float m_currentProgress = 0.0f;
    int m_levelForOverride = 0;
};

class PopUpProgressReward : public engine::PopUpBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpProgressReward";
    static constexpr float CONTINUE_DELAY = 2.0f;
    static constexpr const char* AD_LOCATION = "progress_reward";

    static void DescribeFields(engine::FieldTable<PopUpProgressReward>& t);

    engine::Handle<ProgressRewardItem> m_progressRewardItem;
    engine::Handle<engine::GameObject> m_rewardedVideoButton;
    engine::Handle<engine::GameObject> m_noThanksButton;
    float m_rewardAdSuccessCloseDelayInSeconds = 0.5f;
    engine::Handle<engine::Image> m_iconImage;
    engine::Handle<ProgressRewardListView> m_list;

    static bool IsShowing() { return s_isShowing; }

    void Config(int levelForOverride, ProgressRewardManager::ResultCallback callback);
    virtual void ProgressFlowComplete(bool hasUnlocked);
    // The advert button's own press does nothing; OnTakePressed asks for the advert.
    virtual void OnRewardVideoClicked() {}
    void OnTakePressed();
    void OnRewardVideoComplete();
    virtual void OnNoThanksPressed();

    const InventoryItemData* itemToUnlock() const { return m_itemToUnlock; }

protected:
    void OnDestroy() override;

private:
    engine::TimedTask StillLocked();
    engine::TimedTask Unlocked();
    engine::TimedTask CloseAfter(float seconds, ProgressRewardManager::Result result);
    void Finish(ProgressRewardManager::Result result);
    static void SetShown(engine::GameObject* object, bool shown);

    static inline bool s_isShowing = false;
    const InventoryItemData* m_itemToUnlock = nullptr;
    engine::TaskHandle m_unlockedTask;
    ProgressRewardManager::ResultCallback m_levelCompleteCallback;
    bool m_finished = false;
};

// The whole reward list as a row of pictures: owned ones in full colour, the next
// one larger, the others faded, the ones passed by grey.
class ProgressRewardListView : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ProgressRewardListView>& t) {
        t.Field("m_iconSize", &ProgressRewardListView::m_iconSize)
            .Field("m_spacing", &ProgressRewardListView::m_spacing);
    }
    float m_iconSize = 60.0f;
    float m_spacing = 80.0f;

    // Builds the row for the source's list, marking `next` as the one being filled.
    void Show(const InventoryItemData* next);
    int shownCount() const { return m_shown; }

private:
    int m_shown = 0;
};

// Plays the fill sound while a progress bar fills.
class ProgressRewardItemAudio : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ProgressRewardItemAudio>& t);
    ZBAudio::AudioClipReference m_fillSound;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFillStarted();
    void OnFillEnded(const std::string& clientID, bool unlocked);
    SubscriptionSet m_events;
};

// A key icon of a prize box with its animation states.
class PrizeBoxKeyCell : public engine::Component {
public:
    static constexpr const char* ANIM_PRIZECHEST_KEYIDLE = "PrizeChest-KeyIdle";
    static constexpr const char* ANIM_PRIZECHEST_KEYAWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_PRIZECHEST_KEYLOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_PRIZECHEST_KEYUNLOCKED = "PrizeChest-KeyUnlocked";

    static void DescribeFields(engine::FieldTable<PrizeBoxKeyCell>& t) { t.Field("m_anim", &PrizeBoxKeyCell::m_anim); }
    engine::Handle<engine::UIAnimator> m_anim;

    void UseKey();
    void ShowKey();
    // callBack is required: it runs once the awarded state has played.
    void PlayRewardedAnim(std::function<void()> callBack);
    void PlayLockedAnim();
    void PlayUnlockedAnim();
};
