/*
 * Runs a particle system on the CPU: Play opens a cycle, Update advances it through Simulate, and
 * particles enter through Emit, which calls Spawn until the cap is reached. Simulate ages and
 * moves the live particles first and emits afterwards, so new ones begin at age zero and move from
 * the next step on. Each random value comes from NextFloat, so the order of its calls in Spawn
 * decides how a seed looks.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Start() {
    if (m_playOnAwake && !m_playing) Play();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
    // m_everPlayed keeps a system that is still waiting for its first Play from being destroyed as
    // finished.
    if (m_destroyWhenDone && m_everPlayed && !isAlive()) world().Destroy(&gameObject());
}

void ParticleSystem::Play() {
    m_playing = true;
    m_everPlayed = true;
    m_cycleTime = 0.0f;
    m_emitDebt = 0.0f;
    if (m_burstCount > 0) Emit(m_burstCount);
}

void ParticleSystem::Stop() { m_playing = false; }

float ParticleSystem::NextFloat() {
    if (m_random == 0) m_random = m_seed * 2654435761u + 0x9E3779B9u;
    // Xorshift can never leave zero, so a seed that hashes to zero starts from one.
    if (m_random == 0) m_random = 1;
    // xorshift32: cheap, and its own stream per system.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
    return static_cast<float>(m_random >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform& t = transform();
    Particle p;
    // A direction within the spread cone around the object's up axis.
    const float spread = Mathf::Clamp(m_spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis; 180 degrees covers the whole sphere.
    const float cosTheta = 1.0f - NextFloat() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::fmax(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextFloat() * 2.0f * Mathf::PI;
    const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    const Vector3 direction = t.rotation() * local;
    Vector3 offset;
    if (m_shapeRadius > 0.0f) {
        // The cube root offsets the centre's smaller volume: a draw of 0.125 already lands at half
        // the radius.
        const float r = m_shapeRadius * std::cbrt(NextFloat());
        offset = Vector3{NextFloat() - 0.5f, NextFloat() - 0.5f, NextFloat() - 0.5f}.normalized() * r;
    }
    p.position = t.position() + offset;
    p.velocity = direction * m_startSpeed;
    p.rotation = Quaternion::Euler(NextFloat() * 360.0f, NextFloat() * 360.0f, NextFloat() * 360.0f);
    p.spin = (NextFloat() * 2.0f - 1.0f) * 360.0f;
    p.lifetime = std::fmax(m_startLifetime, 1e-3f);
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vector3 gravity{0.0f, -kGravity * m_gravityModifier, 0.0f};
    size_t keep = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += dt;
        // Skipping the dead while survivors move down to keep compacts the list in place and in
        // order.
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation = (p.rotation * Quaternion::Euler(0.0f, p.spin * dt, 0.0f)).normalized();
        m_particles[keep++] = p;
    }
    m_particles.resize(keep);

    if (!m_playing) return;
    m_cycleTime += dt;
    m_emitDebt += m_rateOverTime * dt;
    // Fractions carry over: at 10 per second and 0.016 s steps the debt reaches 1.12 on the
    // seventh step, emits one and keeps 0.12.
    const int due = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(due);
    Emit(due);
    if (m_cycleTime >= m_duration) {
        if (m_looping && m_duration > 0.0f) {
            m_cycleTime = std::fmod(m_cycleTime, m_duration);
            if (m_burstCount > 0) Emit(m_burstCount);
        } else {
            m_playing = false;
        }
    }
}

float ParticleSystem::SizeOf(const Particle& p) const { return Mathf::Lerp(m_startSize, m_endSize, p.normalizedAge()); }

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(m_startColor, m_endColor, p.normalizedAge());
}

}  // namespace engine
