/*
 * Binds the two camera component types to plain string names in the shared registry, with the
 * namespace of CameraAutoFit left out.
 */
#include "crowd/camera/crowd_camera_registration.h"

#include "crowd/camera/camera_auto_fit.h"
#include "crowd/camera/camera_controller.h"
#include "platform/core/component_registry.h"

void RegisterCrowdCameraComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Get();
    registry.Register<CameraController>("CameraController");
    registry.Register<ZBGameplay::CameraAutoFit>("CameraAutoFit");
}
