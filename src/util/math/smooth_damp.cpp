/*
 * Moves a stored value towards a target with a spring step that reads and rewrites both value and
 * speed. The overloads without a time step fetch the frame time and pass it on; SpringStep turns
 * smooth time and time step into the two factors the update uses. Each call advances the spring,
 * so a second call in a frame moves it again.
 */
#include "util/math/smooth_damp.h"

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/world.h"

namespace ZBGameplay {

namespace {

float FrameTime() {
    engine::World* world = engine::World::Current();
    return world ? world->time().DeltaTime() : 0.0f;
}

// The spring's per-frame constants: omega and the decay factor of the step.
struct SpringStep {
    float omega;
    float decay;
    SpringStep(float smoothTime, float dt) {
        // The floor keeps omega finite for the default smooth time of 0. For smooth time 0.5 and
        // dt 0.1, omega is 4, x is 0.4 and decay about 0.67.
        float t = std::fmax(0.0001f, smoothTime);
        omega = 2.0f / t;
        float x = omega * dt;
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};

}  // namespace

float SmoothDampFloat::SmoothDamp(float target) { return SmoothDamp(target, FrameTime()); }

float SmoothDampFloat::SmoothDamp(float target, float deltaTime) { return Spring(target, deltaTime); }

float SmoothDampFloat::Spring(float target, float deltaTime) {
    const SpringStep step(m_smoothTime, deltaTime);
    const float old = m_current;
    const float change = old - target;
    const float k = (m_speed + step.omega * change) * deltaTime;
    m_speed = (m_speed - step.omega * k) * step.decay;
    float result = target + (change + k) * step.decay;
    // Going from 0 to 10, a result of 10.2 makes both sides true, so the value lands on 10 and the
    // speed is dropped.
    if ((target > old) == (result > target)) {
        result = target;
        m_speed = 0.0f;
    }
    m_current = result;
    return result;
}

float SmoothDampAngle::SmoothDamp(float target, float deltaTime) {
    // From 350 to 10 the spring aims at 370, so the stored angle is not wrapped to one turn.
    return Spring(m_current + engine::Mathf::DeltaAngle(m_current, target), deltaTime);
}

engine::Vector3 SmoothDampVector3::SmoothDamp(engine::Vector3 target) { return SmoothDamp(target, FrameTime()); }

engine::Vector3 SmoothDampVector3::SmoothDamp(engine::Vector3 target, float deltaTime) {
    const SpringStep step(m_smoothTime, deltaTime);
    const engine::Vector3 old = m_current;
    const engine::Vector3 change = old - target;
    const engine::Vector3 k = (m_speed + change * step.omega) * deltaTime;
    m_speed = (m_speed - k * step.omega) * step.decay;
    engine::Vector3 result = target + (change + k) * step.decay;
    // A positive dot product means the step went past the target along the line of travel.
    if (engine::Vector3::Dot(target - old, result - target) > 0.0f) {
        result = target;
        m_speed = engine::Vector3::zero();
    }
    m_current = result;
    return result;
}

}  // namespace ZBGameplay
