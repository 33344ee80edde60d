/*
 * Keeps a percentage per item in the Zembrik store and decides whether a completed stage opens the
 * reward pop-up. Init settles the source once; TryDoUnlockFlow then checks that something is left
 * to hand out, that no offer is showing and that rewards are on before it hands the callback over
 * to the pop-up.
 */
#include "collection/rewards/progress_reward_manager.h"

#include <cmath>

#include "collection/cosmetics/cosmetic_manager.h"
#include "collection/rewards/pop_up_progress_reward.h"
#include "platform/core/game_object.h"
#include "platform/publisher/pop_up_base.h"
#include "services/facade/zembrik.h"

void ProgressRewardManager::Init() {
    for (const auto& component : gameObject().components()) {
        if (auto* source = dynamic_cast<IProgressRewardable*>(component.get())) {
            m_progressRewardable = source;
            return;
        }
    }
    m_progressRewardable = CosmeticManager::Instance();
}

float ProgressRewardManager::GetRewardProgressFromClientID(const std::string& clientID) {
    return Zembrik::GetFloat(PROGRESS_KEY, 0.0f, clientID);
}

void ProgressRewardManager::SetNewProgressForClientID(const std::string& clientID, float progress) {
    Zembrik::SetFloat(PROGRESS_KEY, progress, clientID);
    Zembrik::Save();
}

PopUpProgressReward* ProgressRewardManager::TryDoUnlockFlow(int levelForOverride, ResultCallback callback) {
    if (!m_progressRewardable || m_progressRewardable->HasUnlockedAllProgressRewardItems()) {
        if (callback) callback(Result::PopupNotShown);
        return nullptr;
    }
    if (!callback || PopUpProgressReward::IsShowing()) return nullptr;
    if (!IsEnabled()) {
        callback(Result::PopupNotShown);
        return nullptr;
    }
    auto* popup = engine::PopUpBase::ShowPopup<PopUpProgressReward>(PopUpProgressReward::TEMPLATE_PATH);
    if (!popup) {
        callback(Result::PopupNotShown);
        return nullptr;
    }
    // Config is given the callback and may end the pop-up's life, so the result is read back
    // through the handle instead of returning the raw pointer.
    engine::Handle<PopUpProgressReward> handle(popup);
    popup->Config(levelForOverride, std::move(callback));
    return handle.get();
}

int ProgressRewardManager::GetUnlockByIndex(int index) const {
    if (index < 0 || !IsEnabled()) return 0;
    // Rounds up because a part-filled bar needs one more stage. At 30 percent per stage that is 4
    // stages, so index 0 gives 3 and index 1 gives 7. The IsEnabled test above keeps the divisor
    // above zero.
    const int stagesPerReward = static_cast<int>(std::ceil(TARGET_PERCENT / m_rewardIncreasePerStage));
    return (index + 1) * stagesPerReward - 1;
}

int ProgressRewardManager::GetUnlockByIndexFor(int index) { return Exist() ? Instance()->GetUnlockByIndex(index) : 0; }
