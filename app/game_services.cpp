#include "game_services.h"

#include <memory>

#include "command_line.h"
#include "economy/bank/mivra_bank.h"
#include "economy/bank/publisher_market.h"
#include "economy/upgrades/upgrade_handler.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/simulated_audio_backend.h"
#include "platform/core/paths.h"
#include "platform/core/transform.h"
#include "platform/device/vibration.h"
#include "platform/physics/physics_registration.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "platform/publisher/orvane_haptics.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/ui/canvas.h"
#include "services/facade/zembrik.h"
#include "services/save/buckets.h"
#include "ui/screens/screen_manager.h"

namespace {
// The publisher's balances as the market bank sees them, from start-up to shut-down.
std::unique_ptr<ZBGameplay::PublisherMarket> g_market;
}  // namespace

void OpenGameServices(engine::World& world, const CommandLine& options) {
    engine::InstallPhysics(world);
    // A headless run keeps time by its own clock; sound played on a real (or dummy)
    // device would end by the wall clock and make runs differ. Chosen before the
    // stored sound flags are applied, which opens the output.
    if (options.headless) engine::AudioOutput::Use(std::make_unique<engine::SimulatedAudioBackend>());
    // A read-only run sees what the folder's holder saved and writes nothing there.
    if (options.readOnly)
        engine::Orvane::OpenReadOnly(engine::Paths::DataDir());
    else
        engine::Orvane::Open(engine::Paths::DataDir());
    // --level/--stage start there and store it, as the development jump does.
    if (options.level && options.stage) {
        engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
        progress.OverrideLevel(*options.level);
        progress.OverrideStage(*options.stage);
    }
    g_market = std::make_unique<ZBGameplay::PublisherMarket>();
    ZBGameplay::MivraBank::SetMarket(g_market.get());
    // --money sets the balance the bank will read, in place of the starting grant.
    if (options.money) {
        Zembrik::SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, *options.money);
        UpgradeHandler::MarkStartingMoneyGiven();  // saves both
    }
    engine::Orvane::Audio().Initialise();
    engine::Orvane::Haptics().Initialise();
    engine::PopUpBase::SetDefaultParent([]() -> engine::Transform* {
        if (!ZBUserInterface::ScreenManager::Exist()) return nullptr;
        engine::Canvas* canvas = ZBUserInterface::ScreenManager::Instance()->GetCanvas();
        return canvas ? &canvas->transform() : nullptr;
    });
}

void CloseGameServices() {
    engine::PopUpBase::SetDefaultParent({});
    ZBGameplay::MivraBank::SetMarket(nullptr);
    g_market.reset();
    engine::Orvane::Close();
    engine::AudioOutput::Shutdown();
    engine::Vibration::Shutdown();
}
