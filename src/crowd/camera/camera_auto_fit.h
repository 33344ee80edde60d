#pragma once
// Keeps the camera's picture at the portrait aspect the game was made for: on its
// first tick it letterboxes (bars above and below) a screen narrower than that
// aspect, and pillarboxes (bars left and right) a wider one.
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace ZBGameplay {

class CameraAutoFit : public engine::Component {
public:
    // Width over height of the target picture.
    static constexpr float TARGET_ASPECT = 0.56097174f;

    // The viewport that fits the target aspect into a screen of this size.
    static engine::ViewportRect FitViewport(float screenWidth, float screenHeight);

protected:
    void Start() override;
};

}  // namespace ZBGameplay
