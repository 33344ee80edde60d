/*
 * Prepares the program before any asset is loaded and then checks that it can start.
 * RegisterAllComponents first hands the interaction code three callbacks into the interface and
 * the input, then fills the one shared ComponentRegistry family by family. CheckRequiredAssets
 * works in two stages, the tuning values and then CheckReachableAssets, and stops at the first one
 * that fails.
 */
#include "game_registration.h"

#include "collection/collection_registration.h"
#include "collection/collection_report.h"
#include "crowd/camera/crowd_camera_registration.h"
#include "crowd/control/control_registration.h"
#include "crowd/crowd_registration.h"
#include "crowd/crowd_report.h"
#include "economy/economy_registration.h"
#include "flow/config/config_params.h"
#include "items/items_registration.h"
#include "items/props/props_registration.h"
#include "levels/levels_registration.h"
#include "platform/audio/audio_registration.h"
#include "platform/audio/ui_interaction.h"
#include "platform/camera/camera_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics_registration.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_registration.h"
#include "platform/publisher/publisher_registration.h"
#include "platform/ragdoll/ragdoll_registration.h"
#include "platform/render/render_registration.h"
#include "platform/tasks/timed_task_runner.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_registration.h"
#include "round/game_manager_registration.h"
#include "round/game_report.h"
#include "services/facade/services_registration.h"
#include "services/http/http_registration.h"
#include "startup_asset_check.h"
#include "ui/screens_registration.h"
#include "ui/widgets/widgets_registration.h"
#include "util/animation/animation_registration.h"
#include "util/math/util_math_registration.h"

namespace {

// The button click sound and the selection pulse sit below the interface and the input
// in the layers, so the game tells them what the interface has selected and whether the
// primary pointer went down this frame.
void InstallUiInteraction() {
    // The event system is looked up on each call and never captured, so the callback stays valid
    // when the world changes; with no event system nothing counts as selected.
    engine::UiInteraction::SetSelectedObjectProvider([]() -> engine::GameObject* {
        engine::EventSystem* events = engine::EventSystem::Find();
        return events ? events->currentSelectedGameObject() : nullptr;
    });
    // Only the presence of a Selectable matters here; whether it can be pressed at the moment is
    // not tested.
    engine::UiInteraction::SetSelectableTest(
        [](const engine::GameObject& object) { return object.GetComponent<engine::Selectable>() != nullptr; });
    // With no current world there is no input system to ask, so the answer is simply false.
    engine::UiInteraction::SetPointerDownProvider([] {
        engine::World* world = engine::World::Current();
        return world && engine::InputSystem::Of(*world).PointerPressed();
    });
}

}  // namespace

void RegisterAllComponents() {
    // The callbacks capture nothing and look things up when called, so they can be installed
    // before a world exists.
    InstallUiInteraction();
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<engine::TimedTaskRunner>("TimedTaskRunner");
    // The engine's own components first: the game's templates are built on them.
    engine::RegisterRenderDataComponents();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRagdollComponents();
    engine::RegisterUiComponents();
    engine::RegisterCameraComponents();
    engine::RegisterPublisherComponents();
    ZBAudio::RegisterAudioComponents();
    ZBHaptics::RegisterHapticsComponents();
    RegisterUtilMathComponents();
    RegisterAnimationComponents();
    RegisterServicesComponents();
    RegisterHttpComponents();
    RegisterEconomyComponents();
    RegisterCrowdComponents();
    RegisterControlComponents();
    RegisterCrowdCameraComponents();
    RegisterItemsComponents();
    RegisterPropsComponents();
    RegisterLevelsComponents();
    RegisterScreenComponents();
    RegisterWidgetComponents();
    RegisterGameManagerComponents();
    RegisterCollectionComponents();
    RegisterCrowdReport();
    RegisterGameReport();
    RegisterCollectionReport();
}

bool CheckRequiredAssets(std::string& error) {
    // Clears text left by an earlier call, so that a caller reusing the string does not see an old
    // message.
    error.clear();
    // Every reader of the tuning values expects them: without them the game cannot start.
    if (!ConfigParams::Instance()) {
        // The loader's own message is preferred; the general text below is used when it is empty,
        // so this failure always reaches the caller with a reason.
        error = ConfigParams::LoadError();
        if (error.empty()) error = "the tuning configuration 'ConfigParams' could not be loaded";
        return false;
    }
    // Reached only with the tuning values present; the result comes straight from this call.
    return CheckReachableAssets(error);
}
