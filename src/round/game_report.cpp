#include "round/game_report.h"

#include "economy/bank/base_bank.h"
#include "economy/upgrades/upgrade_manager.h"
#include "levels/order/level_manager.h"
#include "platform/core/run_report.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/ui/ui_report.h"
#include "round/game_manager.h"
#include "ui/screens/game_screen_manager.h"

void RegisterGameReport() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
        writer.Set("level", progress.GetCurrentLevel());
        writer.Set("stage", progress.GetCurrentStage());
        writer.Set("screen", GameScreenManager::Name(GameScreenManager::CurrentScreenID()));
        // Reading the report never makes a bank: one that did would announce a balance and
        // move to the persistent scene as a side effect of asking. A start that failed
        // before the world or its bank was made has no balance to tell.
        if (ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Find()) {
            writer.Set("money", bank->Money());
            // What the stage on the floor has earned since its round started.
            writer.Set("money_earned", bank->GetMoneyEarned());
        }
        // The stage actually on the floor, which a restart or the next run picks from progress.
        if (ZBGameplay::LevelManager::Exist())
            writer.Set("scenario", ZBGameplay::LevelManager::Instance()->LoadedScenarioKey());
        writer.Set("rounds_completed", GameManager::Exist() ? GameManager::Instance()->roundsCompleted() : 0);
        if (ZBGameplay::UpgradeManager::Exist()) {
            ZBGameplay::UpgradeManager* upgrades = ZBGameplay::UpgradeManager::Instance();
            engine::ReportWriter& section = writer.Object("upgrades");
            for (const std::string& name : upgrades->Names()) {
                engine::ReportWriter& entry = section.Object(name);
                entry.Set("level", upgrades->GetLevel(name));
                entry.Set("value", static_cast<double>(upgrades->GetValue(name)));
                entry.Set("cost", upgrades->GetCost(name));
                entry.Set("capped", upgrades->IsAtLevelCap(name));
            }
        }
        if (engine::World* world = engine::World::Current()) engine::WriteUiReport(*world, writer);
    });
}
