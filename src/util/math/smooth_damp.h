#pragma once
// Value smoothers: each SmoothDamp call moves the value one frame along a critically
// damped spring towards the target, carrying the spring's speed between calls and
// never overshooting. Without a delta time the current world's frame time is used.
#include "platform/core/vector.h"

namespace ZBGameplay {

class SmoothDampFloat {
public:
    SmoothDampFloat() = default;
    SmoothDampFloat(float startValue, float smoothTime) : m_current(startValue), m_smoothTime(smoothTime) {}
    virtual ~SmoothDampFloat() = default;
    SmoothDampFloat(const SmoothDampFloat&) = default;
    SmoothDampFloat& operator=(const SmoothDampFloat&) = default;

    void SetSmoothTime(float smoothTime) { m_smoothTime = smoothTime; }
    float SmoothTime() const { return m_smoothTime; }
    float CurrentValue() const { return m_current; }
    float Speed() const { return m_speed; }

    float SmoothDamp(float target);
    virtual float SmoothDamp(float target, float deltaTime);

protected:
    float Spring(float target, float deltaTime);

    float m_current = 0.0f;
    float m_speed = 0.0f;
    float m_smoothTime = 0.0f;
};

// Angles in degrees: heads for the target the short way round.
class SmoothDampAngle : public SmoothDampFloat {
public:
    using SmoothDampFloat::SmoothDamp;
    using SmoothDampFloat::SmoothDampFloat;
    float SmoothDamp(float target, float deltaTime) override;
};

class SmoothDampVector3 {
public:
    SmoothDampVector3() = default;
    SmoothDampVector3(engine::Vector3 startValue, float smoothTime) : m_current(startValue), m_smoothTime(smoothTime) {}

    void SetSmoothTime(float smoothTime) { m_smoothTime = smoothTime; }
    float SmoothTime() const { return m_smoothTime; }
    engine::Vector3 CurrentValue() const { return m_current; }
    engine::Vector3 Speed() const { return m_speed; }

    engine::Vector3 SmoothDamp(engine::Vector3 target);
    engine::Vector3 SmoothDamp(engine::Vector3 target, float deltaTime);

private:
    engine::Vector3 m_current;
    engine::Vector3 m_speed;
    float m_smoothTime = 0.0f;
};

}  // namespace ZBGameplay
