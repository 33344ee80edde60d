#pragma once
// Props that carry the player along (travelators, slides) snap the crowd camera to it
// while it rides, so the view does not lag behind the sudden speed.
#include "crowd/camera/camera_controller.h"
#include "platform/core/game_object.h"

inline constexpr const char* kControllerTag = "Controller";

inline void SnapCrowdCamera(bool snap) {
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraSnap(snap);
}
