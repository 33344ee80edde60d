/*
 * Enters both camera components in the shared ComponentRegistry under the type names that asset
 * files use to create them.
 */
#include "platform/camera/camera_registration.h"

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component_registry.h"

namespace engine {

void RegisterCameraComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
}

}  // namespace engine
