/*
 * Registers the service components by name and connects the game's save data to the publisher
 * layer.
 */
#include "services/facade/services_registration.h"

#include "platform/core/component_registry.h"
#include "platform/publisher/orvane.h"
#include "services/audio/game_sounds.h"
#include "services/save/analytics.h"
#include "services/save/save_data_interface.h"

void RegisterServicesComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<ProjectSaveDataInterface>("ProjectSaveDataInterface");
    registry.Register<Analytics>("Analytics");
    registry.Register<GameSounds>("GameSounds");
    // The delegate comes from a static call, so no component instance has to exist yet.
    engine::Orvane::SetSaveDataDelegate(&ProjectSaveDataInterface::StartupDelegate());
}
