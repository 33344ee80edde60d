#pragma once
// Progress rewards: each item of a reward source's list has a stored progress of 0 to
// 100 percent; every completed stage adds m_rewardIncreasePerStage to the next item,
// and an item that reaches 100 percent is offered in a pop-up, taken through a
// rewarded advert or declined (which skips it).
//
// The source is the IProgressRewardable on the manager's own object when there is
// one (the customisation manager in the shipped scene), else the cosmetic manager.
// With an increase of 0 the rewards are switched off and no pop-up ever shows.
#include <functional>
#include <string>

#include "collection/rewards/progress_rewardable.h"
#include "flow/events/delegate.h"
#include "platform/core/field_table.h"
#include "platform/core/singleton_component.h"

using RewardFillEndedDelegate = Delegate<void(const std::string& clientID, bool unlocked)>;
using RewardIdDelegate = Delegate<void(const std::string& clientID)>;
using RewardBasicDelegate = Delegate<void()>;

class PopUpProgressReward;

class ProgressRewardManager : public engine::SingletonComponent<ProgressRewardManager> {
public:
    static constexpr float TARGET_PERCENT = 100.0f;
    static constexpr const char* PROGRESS_KEY = "progress_reward_current_progress";

    enum class Result { AdRewardShown = 0, RewardRejected = 1, RewardInProgress = 2, PopupNotShown = 3 };
    using ResultCallback = std::function<void(Result)>;

    static inline constinit MulticastEvent<RewardBasicDelegate> ItemFillStartedEvent;
    static inline constinit MulticastEvent<RewardFillEndedDelegate> ItemFillEndedEvent;
    static inline constinit MulticastEvent<RewardIdDelegate> ItemAtTargetPercent;
    static void SendItemFillStartedEvent() { ItemFillStartedEvent.Raise(); }
    static void SendItemFillEndedEvent(const std::string& id, bool unlocked) { ItemFillEndedEvent.Raise(id, unlocked); }
    static void SendItemAtTargetPercent(const std::string& id) { ItemAtTargetPercent.Raise(id); }

    static void DescribeFields(engine::FieldTable<ProgressRewardManager>& t) {
        t.Field("m_rewardIncreasePerStage", &ProgressRewardManager::m_rewardIncreasePerStage);
    }

    // Percent added per completed stage; 0 switches the rewards off.
    float m_rewardIncreasePerStage = 0.0f;

    IProgressRewardable* ProgressRewardable() const { return m_progressRewardable; }
    void SetProgressRewardable(IProgressRewardable* source) { m_progressRewardable = source; }

    bool IsEnabled() const { return m_rewardIncreasePerStage > 0.0f; }
    static float GetRewardProgressFromClientID(const std::string& clientID);
    static void SetNewProgressForClientID(const std::string& clientID, float progress);
    static bool HasProgressedEnoughToUnlock(const std::string& clientID) {
        return GetRewardProgressFromClientID(clientID) >= TARGET_PERCENT;
    }
    static void UserSkippedReward(const std::string& clientID) { SetNewProgressForClientID(clientID, 0.0f); }
    float GetRewardIncreaseForLevel(int /*levelCompletionIndex*/) const { return m_rewardIncreasePerStage; }

    // Offers the next reward after a completed stage; the callback hears how it ended
    // (not at all when no callback is given or an offer is already showing). Returns
    // the pop-up when one opened, so its opener can close it when it leaves first.
    PopUpProgressReward* TryDoUnlockFlow(int levelForOverride, ResultCallback callback);

    // How many completed stages it takes to hand out the reward at this index of the
    // source's list (the screen shows it plus one); 0 for a negative index or when off.
    int GetUnlockByIndex(int index) const;
    // The same, from the scene's manager when there is one.
    static int GetUnlockByIndexFor(int index);

protected:
    void Init() override;

private:
    IProgressRewardable* m_progressRewardable = nullptr;
};
