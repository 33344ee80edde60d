/*
 * Sets a centred viewport once, at Start, so later screen size changes are not followed.
 */
#include "crowd/camera/camera_auto_fit.h"

#include "platform/core/game_object.h"
#include "platform/window/screen.h"

namespace ZBGameplay {

engine::ViewportRect CameraAutoFit::FitViewport(float screenWidth, float screenHeight) {
    const float r = (screenWidth / screenHeight) / TARGET_ASPECT;
    // At 1080x2400, r is about 0.80: full width, 0.80 of the height, and bars of about 0.10.
    if (r < 1.0f) return {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    return {(1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f};
}

void CameraAutoFit::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    camera->SetRect(
        FitViewport(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
}

}  // namespace ZBGameplay
