#pragma once
// Turns bought upgrade levels into the round's effects: "speed" hands the crowd its
// new top speed through the Speed hook, "workers" adds a crowd pawn through
// CrowdUpgraded; other upgrades change nothing here.
//
// It also starts the player off with STARTING_MONEY in the bank when it is created.
#include <cstdint>
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"

class UpgradeHandler : public engine::Component {
public:
    static constexpr int64_t STARTING_MONEY = 1000;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnUpgradeUpgraded(const std::string& name);
    SubscriptionSet m_events;
};
