/*
 * Registers HapticsManager with the component registry under the name "HapticsManager".
 */
#include "platform/haptics/haptics_registration.h"

#include "platform/core/component_registry.h"
#include "platform/haptics/haptics_manager.h"

namespace ZBHaptics {

void RegisterHapticsComponents() { engine::ComponentRegistry::Get().Register<HapticsManager>("HapticsManager"); }

}  // namespace ZBHaptics
