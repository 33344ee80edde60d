#pragma once
// Frame time as components read it. During fixed steps deltaTime holds the fixed step.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 1.0f / 50.0f;
    // Frames longer than this are cut so a stall cannot cause a burst of fixed steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0.0f;          // scaled; the fixed step while in one
    float unscaledDeltaTime = 0.0f;  // real
    float timeScale = 1.0f;
    float fixedDeltaTime = kFixedDeltaTime;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;  // scaled time when the current level was loaded
    int64_t frameCount = 0;
    bool inFixedStep = false;
    // Frames per second a real-time run paces itself to; 0 or less: the runner's own
    // default. Headless runs step their fixed frame time whatever it says.
    int targetFrameRate = -1;

    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    double timeSinceLevelLoad() const { return time - levelLoadTime; }
};

}  // namespace engine
