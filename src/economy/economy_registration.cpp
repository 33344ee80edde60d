#include "economy/economy_registration.h"

#include "economy/bank/local_bank.h"
#include "economy/bank/mivra_bank.h"
#include "economy/experience/experience.h"
#include "economy/experience/experience_manager.h"
#include "economy/resources/resources_manager.h"
#include "economy/score/score_manager.h"
#include "economy/upgrades/upgrade_handler.h"
#include "economy/upgrades/upgrade_manager.h"
#include "platform/core/component_registry.h"

void RegisterEconomyComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ZBGameplay::LocalBank>("LocalBank");
    registry.Register<ZBGameplay::MivraBank>("MivraBank");
    registry.Register<ZBGameplay::ResourcesManager>("ResourcesManager");
    registry.Register<ZBGameplay::ScoreManager>("ScoreManager");
    registry.Register<ZBGameplay::Experience>("Experience");
    registry.Register<ZBGameplay::ExperienceManager>("ExperienceManager");
    registry.Register<ZBGameplay::UpgradeManager>("UpgradeManager");
    registry.Register<UpgradeHandler>("UpgradeHandler");
}
