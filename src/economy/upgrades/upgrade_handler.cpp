/*
 * Carries upgrade purchases over into gameplay and gives a new player the starting money. Awake
 * keeps a single subscribed handler and settles the grant, Start replays a speed level from an
 * earlier run, and later purchases arrive through UpgradeUpgraded. A non-empty m_events marks the
 * handler that is in charge.
 */
#include "economy/upgrades/upgrade_handler.h"

#include "economy/bank/base_bank.h"
#include "economy/bank/local_bank.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "services/facade/zembrik.h"

void UpgradeHandler::MarkStartingMoneyGiven() {
    Zembrik::SetBool(STARTING_MONEY_GIVEN_KEY, true);
    Zembrik::Save();
}

void UpgradeHandler::Awake() {
    for (UpgradeHandler* other : world().FindObjectsOfType<UpgradeHandler>(true)) {
        if (other != this && !other->m_events.empty()) {
            // Two handlers would apply every purchase twice. Only the component goes: its
            // object may carry other things.
            world().Destroy(this);
            return;
        }
    }
    if (!transform().parent()) world().scenes().DontDestroyOnLoad(gameObject());
    // Must stay above the grant, whose early returns would otherwise skip the subscription.
    m_events += ZBGameplay::UpgradeManager::UpgradeUpgraded.Connect(
        StringDelegate::Bind<&UpgradeHandler::OnUpgradeUpgraded>(this));
    if (Zembrik::GetBool(STARTING_MONEY_GIVEN_KEY, false)) return;
    // A stored balance is a player who has played before (from before the grant was
    // remembered): they had theirs.
    if (engine::Orvane::Core().HasKey(ZBGameplay::LocalBank::MONEY_KEY)) {
        MarkStartingMoneyGiven();
        return;
    }
    // Without a bank the grant is not marked, so a later run tries again.
    if (ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance()) {
        bank->AddMoney(STARTING_MONEY, "none", "collect");
        MarkStartingMoneyGiven();
    }
}

void UpgradeHandler::Start() {
    auto* upgrades = ZBGameplay::UpgradeManager::Instance();
    // A duplicate handler has no subscription and so sends nothing, even if its Start still runs.
    if (!m_events.empty() && upgrades->IsRegistered("speed") && upgrades->GetLevel("speed") > 0) SendSpeed();
}

// The delegate is bound to this object, so it must not outlive it.
void UpgradeHandler::OnDestroy() { m_events.reset(); }

void UpgradeHandler::SendSpeed() {
    if (GameplayEvents::Speed) GameplayEvents::Speed(ZBGameplay::UpgradeManager::Instance()->GetValue("speed"));
}

// The manager raises the level before the event, so SendSpeed reads the new value.
void UpgradeHandler::OnUpgradeUpgraded(const std::string& name) {
    if (name == "speed") {
        SendSpeed();
    } else if (name == "workers") {
        GameplayEvents::SendCrowdUpgradedEvent();
    }
}
