/*
 * Enters two component types in the shared ComponentRegistry, which has to happen before they are
 * looked up by name.
 */
#include "platform/publisher/publisher_registration.h"

#include "platform/core/component_registry.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"

namespace engine {

void RegisterPublisherComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<UIAnimator>("UIAnimator");
    registry.Register<PopUpBase>("PopUpBase");
}

}  // namespace engine
