/*
 * Runs the pop-up that fills a progress bar towards the next reward and, once the target is
 * reached, offers the item for a rewarded ad. PopUpProgressReward::Config prepares the
 * ProgressRewardItem and starts its fill; the fill's coroutine reports back through
 * ProgressFlowComplete, which either closes after a delay or shows the two buttons. These paths
 * meet in Finish, which hands one result to the callback and closes. The list view draws the row
 * of rewards, the audio component follows the static fill events, and PrizeBoxKeyCell is a
 * separate cell that shows and animates a key.
 */
#include "collection/rewards/pop_up_progress_reward.h"

#include <algorithm>
#include <cmath>

#include "collection/inventory/inventory_item_data.h"
#include "collection/rewards/progress_reward_analytics.h"
#include "economy/number_format.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/ui/rect_transform.h"
#include "services/facade/zembrik.h"

namespace {

// Null when there is no manager or the manager has no source, so callers check the result before
// using it.
IProgressRewardable* Source() {
    return ProgressRewardManager::Instance() ? ProgressRewardManager::Instance()->ProgressRewardable() : nullptr;
}

// With the default rounding mode 62.5 is shown as 62 and 63.5 as 64.
std::string FormatPercent(const std::string& format, float percent) {
    // Whole percent, halves to the even neighbour.
    return ZBGameplay::NumberFormat::Substitute(format, std::to_string(static_cast<int64_t>(std::nearbyint(percent))));
}

}  // namespace

// ---- ProgressRewardItem ----

void ProgressRewardItem::DescribeFields(engine::FieldTable<ProgressRewardItem>& t) {
    using P = ProgressRewardItem;
    t.Field("m_displayImage", &P::m_displayImage)
        .Field("m_fillImageDisplay", &P::m_fillImageDisplay)
        .Field("m_fillImageBar", &P::m_fillImageBar)
        .Field("m_progressDisplayText", &P::m_progressDisplayText)
        .Field("m_nameText", &P::m_nameText)
        .Field("m_uiAnimator", &P::m_uiAnimator)
        .Field("m_percentageFormat", &P::m_percentageFormat);
}

void ProgressRewardItem::Config(int levelForOverride, PopUpProgressReward* popup) {
    m_levelForOverride = levelForOverride;
    m_progressRewardPopup = popup;
    IProgressRewardable* source = Source();
    // Without a source the item keeps its current data and the display isn't refreshed.
    if (!source) return;
    m_itemData = source->GetNextProgressRewardUnlock();
    m_currentProgress = m_itemData ? ProgressRewardManager::GetRewardProgressFromClientID(m_itemData->clientID) : 0.0f;
    if (m_itemData && m_currentProgress >= ProgressRewardManager::TARGET_PERCENT) {
        // An offer that was never answered (the game closed on it) counts as declined.
        source->SkipItemWithClientId(m_itemData->clientID);
        // Back to zero, so the declined item starts from the beginning if the source ever offers
        // it again. The source is then asked anew, and the item and progress shown are those of
        // its new answer.
        ProgressRewardManager::SetNewProgressForClientID(m_itemData->clientID, 0.0f);
        m_itemData = source->GetNextProgressRewardUnlock();
        m_currentProgress =
            m_itemData ? ProgressRewardManager::GetRewardProgressFromClientID(m_itemData->clientID) : 0.0f;
    }
    if (m_itemData) {
        m_itemData->displayImage.ApplyTo(m_displayImage.get());
        if (engine::Text* name = m_nameText.get()) name->SetText(m_itemData->DisplayName());
    }
    // Also runs without an item: progress is then 0, the bar empty and the cover full.
    DisplayProgress(m_currentProgress);
}

void ProgressRewardItem::DisplayProgress(float percent) {
    if (engine::Text* text = m_progressDisplayText.get()) text->SetText(FormatPercent(m_percentageFormat, percent));
    if (engine::Image* bar = m_fillImageBar.get()) bar->SetFillAmount(percent / 100.0f);
    // The cover is the bar's complement: at 30 percent the bar is filled to 0.3 and the cover to
    // 0.7, so the picture is uncovered as progress grows.
    if (engine::Image* cover = m_fillImageDisplay.get()) cover->SetFillAmount(1.0f - percent / 100.0f);
}

void ProgressRewardItem::StartFill(float increase) {
    if (!m_itemData) return;
    // Progress of 40 with an increase of 25 aims at 65; a sum above TARGET_PERCENT is cut to it.
    const float target = std::min(ProgressRewardManager::TARGET_PERCENT, m_currentProgress + increase);
    // The new progress is recorded before the animation begins, so a fill that is interrupted
    // still counts. This is also how Config can meet an item already at its target.
    ProgressRewardManager::SetNewProgressForClientID(m_itemData->clientID, target);
    // A fill still running is stopped first, or two coroutines would write the progress and both
    // report an end.
    StopTask(m_fillTask);
    m_fillTask = StartTask(Fill(m_currentProgress, target));
}

// Expects m_itemData to be set, which StartFill checks before starting it.
engine::TimedTask ProgressRewardItem::Fill(float from, float to) {
    co_await engine::WaitForSeconds(LERP_WAIT);
    ProgressRewardManager::SendItemFillStartedEvent();
    float elapsed = 0.0f;
    float sinceHaptic = 0.0f;
    while (elapsed < FILL_SECONDS) {
        // Waits for the frame before reading its delta time, so each step adds the time of the
        // frame it is drawn in.
        co_await engine::NextFrame();
        const float dt = world().time().deltaTime;
        elapsed += dt;
        sinceHaptic += dt;
        if (sinceHaptic >= HAPTICS_EVERY_X_SECONDS) {
            sinceHaptic = 0.0f;
            Zembrik::TriggerHaptics(ZBHaptics::HapticType::LIGHT);
        }
        // The last frame may carry elapsed past FILL_SECONDS, so the fraction is capped at 1. From
        // 40 to 65, half the time gives 52.5.
        m_currentProgress = from + (to - from) * std::min(elapsed / FILL_SECONDS, 1.0f);
        DisplayProgress(m_currentProgress);
    }
    // Sets the exact end value, free of rounding from the interpolation.
    m_currentProgress = to;
    DisplayProgress(to);
    const bool reached = to >= ProgressRewardManager::TARGET_PERCENT;
    // The order is the end event, then the animation, then the pop-up, so the fill sound is told
    // to stop before the pop-up shows its buttons or starts its closing delay.
    ProgressRewardManager::SendItemFillEndedEvent(m_itemData->clientID, reached);
    if (engine::UIAnimator* animator = m_uiAnimator.get())
        animator->PlayAnimation(reached ? UNLOCKED_ANIM : STILL_LOCKED_ANIM);
    if (PopUpProgressReward* popup = m_progressRewardPopup.get()) popup->ProgressFlowComplete(reached);
}

// ---- PopUpProgressReward ----

void PopUpProgressReward::DescribeFields(engine::FieldTable<PopUpProgressReward>& t) {
    using P = PopUpProgressReward;
    t.Inherit<engine::PopUpBase>()
        .Field("m_progressRewardItem", &P::m_progressRewardItem)
        .Field("m_rewardedVideoButton", &P::m_rewardedVideoButton)
        .Field("m_noThanksButton", &P::m_noThanksButton)
        .Field("m_rewardAdSuccessCloseDelayInSeconds", &P::m_rewardAdSuccessCloseDelayInSeconds)
        .Field("m_iconImage", &P::m_iconImage)
        .Field("m_list", &P::m_list);
}

void PopUpProgressReward::SetShown(engine::GameObject* object, bool shown) {
    // Accepts null, so a button left unassigned is simply skipped.
    if (object) object->SetActive(shown);
}

void PopUpProgressReward::Config(int levelForOverride, ProgressRewardManager::ResultCallback callback) {
    // Stored before anything else, because Finish can run further down in this same call.
    m_levelCompleteCallback = std::move(callback);
    ProgressRewardItem* item = m_progressRewardItem.get();
    // Must come before the pop-up asks for the next item: the item's Config may decline an
    // unanswered offer, which can change the source's answer. Asked afterwards, the pop-up follows
    // the item's final choice.
    if (item) item->Config(levelForOverride, this);
    s_isShowing = true;
    SetShown(m_rewardedVideoButton.get(), false);
    SetShown(m_noThanksButton.get(), false);
    IProgressRewardable* source = Source();
    m_itemToUnlock = source ? source->GetNextProgressRewardUnlock() : nullptr;
    if (m_itemToUnlock) m_itemToUnlock->displayImage.ApplyTo(m_iconImage.get());
    if (ProgressRewardListView* list = m_list.get()) list->Show(m_itemToUnlock);
    if (!m_itemToUnlock || !item) {
        // With nothing to fill, the callback gets PopupNotShown before Config returns.
        Finish(ProgressRewardManager::Result::PopupNotShown);
        return;
    }
    const ProgressRewardManager* manager = ProgressRewardManager::Instance();
    // Without a manager the increase is 0: the fill still runs its full time, and its end drives
    // the rest of the flow.
    item->StartFill(manager ? manager->GetRewardIncreaseForLevel(levelForOverride) : 0.0f);
}

void PopUpProgressReward::ProgressFlowComplete(bool hasUnlocked) {
    if (!hasUnlocked) {
        StartTask(StillLocked());
        return;
    }
    // The task is kept so that OnRewardVideoComplete can stop it.
    m_unlockedTask = StartTask(Unlocked());
}

engine::TimedTask PopUpProgressReward::StillLocked() {
    co_await engine::WaitForSecondsRealtime(CONTINUE_DELAY);
    Finish(ProgressRewardManager::Result::RewardInProgress);
}

engine::TimedTask PopUpProgressReward::Unlocked() {
    SetShown(m_rewardedVideoButton.get(), true);
    Zembrik::IncreaseRewardAdOfferedCount();
    if (m_itemToUnlock) ProgressRewardManager::SendItemAtTargetPercent(m_itemToUnlock->clientID);
    SetShown(m_noThanksButton.get(), true);
    // Nothing above waits, so this statement is what makes the function a coroutine that StartTask
    // can take.
    co_return;
}

void PopUpProgressReward::OnTakePressed() {
    OnRewardVideoClicked();
    // The ad may end after the pop-up has been destroyed; the callback resolves the handle and
    // does nothing if it is gone.
    engine::Handle<PopUpProgressReward> self(this);
    Zembrik::ShowRewardAd(AD_LOCATION, [self] {
        if (PopUpProgressReward* popup = self.get()) popup->OnRewardVideoComplete();
    });
}

void PopUpProgressReward::OnRewardVideoComplete() {
    // An ad that completes after the pop-up has already finished, for example through "no thanks",
    // is ignored.
    if (m_finished) return;
    ProgressRewardAnalytics event(m_itemToUnlock ? m_itemToUnlock->clientID : std::string(), true);
    event.Close();
    StopTask(m_unlockedTask);
    std::vector<engine::Selectable*> buttons;
    gameObject().GetComponentsInChildren(buttons, true);
    // m_finished stays false until the closing delay is over, so the buttons are disabled here to
    // keep a press from ending the pop-up with another result meanwhile.
    for (engine::Selectable* button : buttons) button->SetInteractable(false);
    SetShown(m_rewardedVideoButton.get(), false);
    SetShown(m_noThanksButton.get(), false);
    StartTask(CloseAfter(m_rewardAdSuccessCloseDelayInSeconds, ProgressRewardManager::Result::AdRewardShown));
}

engine::TimedTask PopUpProgressReward::CloseAfter(float seconds, ProgressRewardManager::Result result) {
    co_await engine::WaitForSeconds(seconds);
    Finish(result);
}

void PopUpProgressReward::OnNoThanksPressed() {
    if (m_finished) return;
    // Copied once, so the event, the source and the manager get the same id. When it is empty,
    // only the analytics event and Finish remain.
    const std::string id = m_itemToUnlock ? m_itemToUnlock->clientID : std::string();
    ProgressRewardAnalytics event(id, false);
    event.Close();
    if (IProgressRewardable* source = Source(); source && !id.empty()) source->SkipItemWithClientId(id);
    if (!id.empty()) ProgressRewardManager::UserSkippedReward(id);
    Finish(ProgressRewardManager::Result::RewardRejected);
}

void PopUpProgressReward::Finish(ProgressRewardManager::Result result) {
    if (m_finished) return;
    // Set before the callback, so a callback that leads back into Finish returns at once and the
    // result is delivered a single time.
    m_finished = true;
    if (m_levelCompleteCallback) m_levelCompleteCallback(result);
    Close();
}

void PopUpProgressReward::OnDestroy() {
    // The flag is static and is cleared here, not in Finish, so it stays set from Config until the
    // pop-up is destroyed.
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

// ---- ProgressRewardListView ----

void ProgressRewardListView::Show(const InventoryItemData* next) {
    IProgressRewardable* source = Source();
    if (!source) return;
    const auto items = source->GetProgressRewardItems();
    // Centres the row on this object: three items with a spacing of 100 start at -100 and sit at
    // -100, 0 and 100. The empty case is handled apart because size() - 1 would wrap around.
    const float first = -0.5f * m_spacing * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    // Serves as the slot index during the loop and as the number of icons shown after it.
    m_shown = 0;
    for (const InventoryItemData* data : items) {
        engine::GameObject* slot = world().CreateGameObject("Reward_" + data->clientID, gameObject().scene());
        slot->transform().SetParent(&transform(), false);
        auto* rect = slot->AddComponent<engine::RectTransform>();
        // The next reward stands out by size: an icon of 80 becomes 104.
        const float size = data == next ? m_iconSize * 1.3f : m_iconSize;
        rect->SetSizeDelta(engine::Vector2(size, size));
        rect->SetAnchoredPosition(engine::Vector2(first + m_spacing * static_cast<float>(m_shown), 0.0f));
        auto* image = slot->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        data->displayImage.ApplyTo(image);
        engine::Color colour = data->displayImage.color;
        // Skipped is tested first, so its grey wins over the other states. Items neither unlocked
        // nor next are faded to 0.35; unlocked ones and the next one keep their own colour.
        if (source->HasSkippedItem(data->clientID)) {
            colour = engine::Color(0.63f, 0.68f, 0.75f, 0.6f);
        } else if (!source->HasUnlockedItem(data->clientID) && data != next) {
            colour.a = 0.35f;
        }
        // Has to follow ApplyTo, which sets the sprite's plain colour and would undo the state's
        // colour.
        image->SetColor(colour);
        ++m_shown;
    }
}

// ---- ProgressRewardItemAudio ----

void ProgressRewardItemAudio::DescribeFields(engine::FieldTable<ProgressRewardItemAudio>& t) {
    t.Field("m_fillSound", &ProgressRewardItemAudio::m_fillSound);
}

void ProgressRewardItemAudio::Awake() {
    m_events += ProgressRewardManager::ItemFillStartedEvent.Connect(
        RewardBasicDelegate::Bind<&ProgressRewardItemAudio::OnFillStarted>(this));
    m_events += ProgressRewardManager::ItemFillEndedEvent.Connect(
        RewardFillEndedDelegate::Bind<&ProgressRewardItemAudio::OnFillEnded>(this));
}

// The fill events are static and their delegates point at this component, so it must disconnect
// before it goes.
void ProgressRewardItemAudio::OnDestroy() { m_events.reset(); }

void ProgressRewardItemAudio::OnFillStarted() {
    Zembrik::PlaySFX(&m_fillSound, 0, true, true, {}, ZBAudio::AudioManager::CHANNEL_SFX);
}

void ProgressRewardItemAudio::OnFillEnded(const std::string&, bool) {
    // Stops the channel that OnFillStarted plays on, whether or not the target was reached.
    Zembrik::StopSFX(ZBAudio::AudioManager::CHANNEL_SFX);
}

// ---- PrizeBoxKeyCell ----

void PrizeBoxKeyCell::UseKey() { gameObject().SetActive(false); }
void PrizeBoxKeyCell::ShowKey() { gameObject().SetActive(true); }

void PrizeBoxKeyCell::PlayRewardedAnim(std::function<void()> callBack) {
    engine::UIAnimator* anim = m_anim.get();
    // Ownership of the callback moves into this closure, which plays the sound, if a sound list
    // exists, and then calls it. callBack must hold a function, since calling an empty
    // std::function throws.
    auto done = [callBack = std::move(callBack)] {
        if (const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList()) {
            Zembrik::PlayOneShotSFX(&sounds->PrizeBoxKeyUnlocked);
        }
        callBack();
    };
    if (anim) {
        anim->PlayAnimation(ANIM_PRIZECHEST_KEYAWARDED, std::move(done));
    } else {
        // Without an animator the callback runs at once, before this method returns, so a caller
        // waiting for it isn't left hanging.
        done();
    }
}

void PrizeBoxKeyCell::PlayLockedAnim() {
    // Nothing reports the end of this animation, and a missing animator is passed over; the
    // unlocked one works the same way.
    if (engine::UIAnimator* anim = m_anim.get()) anim->PlayAnimation(ANIM_PRIZECHEST_KEYLOCKED);
}

void PrizeBoxKeyCell::PlayUnlockedAnim() {
    if (engine::UIAnimator* anim = m_anim.get()) anim->PlayAnimation(ANIM_PRIZECHEST_KEYUNLOCKED);
}
