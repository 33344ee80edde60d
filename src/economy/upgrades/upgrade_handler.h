#pragma once
// Turns bought upgrade levels into the round's effects: "speed" hands the crowd its
// new top speed through the Speed hook, "workers" adds a crowd pawn through
// CrowdUpgraded; other upgrades change nothing here. A speed bought in an earlier
// run is handed over on the first tick, so it holds after a restart too.
//
// One handler lives for the whole run, in the persistent scene: a second one (the
// main scene loaded again) removes itself. It starts a new player (no stored balance)
// off with STARTING_MONEY once; the grant is stored, so later runs do not repeat it.
#include <cstdint>
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"

class UpgradeHandler : public engine::Component {
public:
    static constexpr int64_t STARTING_MONEY = 1000;
    static constexpr const char* STARTING_MONEY_GIVEN_KEY = "starting_money_given";

    // Marks the starting money as given without giving it (a balance set by hand).
    static void MarkStartingMoneyGiven();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnUpgradeUpgraded(const std::string& name);
    void SendSpeed();
    SubscriptionSet m_events;
};
