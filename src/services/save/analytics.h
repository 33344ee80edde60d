#pragma once
// The start-up scene's analytics component: sets the engine's target frame rate when
// it is made, initialises the social-network facility on its first tick and reports an app activation once it is up,
// and again every time the application comes back from pause.
#include "platform/core/component.h"

class Analytics : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void Start() override;
};
