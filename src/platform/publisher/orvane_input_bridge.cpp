/*
 * Answers the publisher layer's mouse-button queries from the InputSystem of the current world.
 * The callbacks capture nothing and look up the world and its input again on every call, so the
 * installed provider stays usable after the world is replaced.
 */
#include "platform/publisher/orvane_input_bridge.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/publisher/orvane.h"

namespace engine {

namespace {

// Reads without installing: asking the publisher layer must not change the world.
const InputSystem* CurrentInput() {
    World* world = World::Current();
    return world ? world->GetSystem<InputSystem>() : nullptr;
}

}  // namespace

void InstallOrvaneInputProvider() {
    OrvaneCore::InputProvider provider;
    provider.buttonDown = [](int button) {
        const InputSystem* input = CurrentInput();
        // The null test short-circuits, so the input is only asked when there is one.
        return input && input->GetMouseButtonDown(button);
    };
    provider.button = [](int button) {
        const InputSystem* input = CurrentInput();
        return input && input->GetMouseButton(button);
    };
    provider.buttonUp = [](int button) {
        const InputSystem* input = CurrentInput();
        return input && input->GetMouseButtonUp(button);
    };
    Orvane::Core().SetInputProvider(std::move(provider));
}

}  // namespace engine
