#include "economy/upgrades/upgrade_handler.h"

#include "economy/bank/base_bank.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/gameplay_events.h"

void UpgradeHandler::Awake() {
    m_events += ZBGameplay::UpgradeManager::UpgradeUpgraded.Connect(StringDelegate::Bind<&UpgradeHandler::OnUpgradeUpgraded>(this));
    if (ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance()) bank->AddMoney(STARTING_MONEY, "none", "collect");
}

void UpgradeHandler::OnDestroy() {
    m_events.reset();
}

void UpgradeHandler::OnUpgradeUpgraded(const std::string& name) {
    if (name == "speed") {
        if (GameplayEvents::Speed) GameplayEvents::Speed(ZBGameplay::UpgradeManager::Instance()->GetValue("speed"));
    } else if (name == "workers") {
        GameplayEvents::SendCrowdUpgradedEvent();
    }
}
