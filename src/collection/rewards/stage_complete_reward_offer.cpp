#include "collection/rewards/stage_complete_reward_offer.h"

#include "collection/rewards/pop_up_progress_reward.h"
#include "collection/rewards/progress_reward_manager.h"
#include "platform/publisher/orvane.h"

void StageCompleteRewardOffer::Awake() {
    m_events += ProgressRewardManager::ItemAtTargetPercent.Connect(
        RewardIdDelegate::Bind<&StageCompleteRewardOffer::OnItemAtTargetPercent>(this));
}

void StageCompleteRewardOffer::OnDestroy() {
    // Leaving the screen leaves the card too; an unanswered offer counts as declined
    // the next time one is made.
    if (PopUpProgressReward* popup = m_popup.get()) popup->Close();
    m_events.reset();
}

void StageCompleteRewardOffer::Start() {
    ProgressRewardManager* manager = ProgressRewardManager::Instance();
    const int level = engine::Orvane::GameCore().ProgressManager().GetCurrentLevel();
    engine::Handle<StageCompleteRewardOffer> self(this);
    m_popup = manager->TryDoUnlockFlow(level, [self](ProgressRewardManager::Result result) {
        StageCompleteRewardOffer* offer = self.get();
        if (result != ProgressRewardManager::Result::AdRewardShown || !offer || offer->m_offeredId.empty()) return;
        // Taking the reward does not unlock it by itself: the advert was the price.
        if (IProgressRewardable* source = ProgressRewardManager::Instance()->ProgressRewardable()) {
            source->UnlockItemWithClientId(offer->m_offeredId, true);
        }
    });
}
