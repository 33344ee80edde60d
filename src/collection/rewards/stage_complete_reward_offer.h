#pragma once
// On the stage-complete screen: runs the progress-reward flow for the stage just
// completed, and unlocks and equips the offered item when the player took it.
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class PopUpProgressReward;

class StageCompleteRewardOffer : public engine::Component {
public:
    const std::string& offeredId() const { return m_offeredId; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnItemAtTargetPercent(const std::string& clientID) { m_offeredId = clientID; }
    std::string m_offeredId;
    engine::Handle<PopUpProgressReward> m_popup;
    SubscriptionSet m_events;
};
