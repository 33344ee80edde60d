#pragma once
// Bursts and streams of small coloured meshes (sparkles, confetti, dust, coins'
// glitter). Particles live in world space once emitted and are drawn as instances
// of one primitive mesh, batched like any mesh renderer. Simulated in Update with
// the scaled frame time, from the system's own seeded random source, so a run
// with the same seed looks the same and never disturbs the world's random values.
//
// Emission: while playing, m_rateOverTime particles per second; m_burstCount at
// once at each start of a cycle (Play, and every m_duration seconds when looping).
// With m_playOnAwake the system starts playing on its first tick, so code that
// adds and configures one in the same frame plays it as configured.
// A particle leaves the object's position within m_shapeRadius, heads along the
// object's +Y within m_spreadAngle degrees at m_startSpeed, falls with
// m_gravityModifier × 9.81, and over its life goes from start to end size and colour.
//
// Editor fields: "m_mesh", "m_playOnAwake", "m_looping", "m_duration",
// "m_rateOverTime", "m_burstCount", "m_startLifetime", "m_startSpeed",
// "m_startSize", "m_endSize", "m_startColor", "m_endColor", "m_gravityModifier",
// "m_spreadAngle", "m_shapeRadius", "m_maxParticles", "m_seed", "m_destroyWhenDone".
//
// With m_destroyWhenDone a one-shot effect removes its own object once it has
// played and its last particle has died, so whoever spawns it can forget it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/quaternion.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Quaternion rotation;
    float spin = 0.0f;  // degrees per second about the particle's own Y
    float age = 0.0f;
    float lifetime = 1.0f;

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    static void DescribeFields(FieldTable<ParticleSystem>& t) {
        t.Field("m_mesh", &ParticleSystem::m_mesh)
            .Field("m_playOnAwake", &ParticleSystem::m_playOnAwake)
            .Field("m_looping", &ParticleSystem::m_looping)
            .Field("m_duration", &ParticleSystem::m_duration)
            .Field("m_rateOverTime", &ParticleSystem::m_rateOverTime)
            .Field("m_burstCount", &ParticleSystem::m_burstCount)
            .Field("m_startLifetime", &ParticleSystem::m_startLifetime)
            .Field("m_startSpeed", &ParticleSystem::m_startSpeed)
            .Field("m_startSize", &ParticleSystem::m_startSize)
            .Field("m_endSize", &ParticleSystem::m_endSize)
            .Field("m_startColor", &ParticleSystem::m_startColor)
            .Field("m_endColor", &ParticleSystem::m_endColor)
            .Field("m_gravityModifier", &ParticleSystem::m_gravityModifier)
            .Field("m_spreadAngle", &ParticleSystem::m_spreadAngle)
            .Field("m_shapeRadius", &ParticleSystem::m_shapeRadius)
            .Field("m_maxParticles", &ParticleSystem::m_maxParticles)
            .Field("m_seed", &ParticleSystem::m_seed)
            .Field("m_destroyWhenDone", &ParticleSystem::m_destroyWhenDone);
    }

    ParticleSystem() { RenderList<ParticleSystem>::Add(this); }
    ~ParticleSystem() override { RenderList<ParticleSystem>::Remove(this); }
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Starts a cycle (with its burst); playing again restarts the cycle.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Emits count particles now, playing or not (capped by m_maxParticles).
    void Emit(int count);
    // Removes every live particle.
    void Clear() { m_particles.clear(); }
    bool isPlaying() const { return m_playing; }
    // True while playing or while particles are still alive.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }

    // Advances the particles by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    PrimitiveMesh mesh() const { return m_mesh; }
    void SetMesh(PrimitiveMesh mesh) { m_mesh = mesh; }
    bool looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetRateOverTime(float rate) { m_rateOverTime = rate; }
    void SetBurstCount(int count) { m_burstCount = count; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    void SetStartSize(float size) { m_startSize = size; }
    void SetEndSize(float size) { m_endSize = size; }
    void SetStartColor(Color c) { m_startColor = c; }
    void SetEndColor(Color c) { m_endColor = c; }
    Color startColor() const { return m_startColor; }
    void SetGravityModifier(float g) { m_gravityModifier = g; }
    void SetSpreadAngle(float degrees) { m_spreadAngle = degrees; }
    void SetShapeRadius(float radius) { m_shapeRadius = radius; }
    void SetMaxParticles(int count) { m_maxParticles = count; }
    void SetSeed(uint32_t seed) {
        m_seed = seed;
        m_random = 0;
    }
    void SetDestroyWhenDone(bool destroy) { m_destroyWhenDone = destroy; }

protected:
    void Start() override;
    void Update() override;

private:
    friend class RenderList<ParticleSystem>;
    size_t m_renderListIndex = 0;

    float NextFloat();  // 0 to 1
    void Spawn();

    PrimitiveMesh m_mesh = PrimitiveMesh::Box;
    bool m_playOnAwake = true;
    bool m_looping = true;
    float m_duration = 5.0f;
    float m_rateOverTime = 10.0f;
    int m_burstCount = 0;
    float m_startLifetime = 1.0f;
    float m_startSpeed = 3.0f;
    float m_startSize = 0.2f;
    float m_endSize = 0.0f;
    Color m_startColor = Color::white();
    Color m_endColor = Color::white();
    float m_gravityModifier = 1.0f;
    float m_spreadAngle = 25.0f;
    float m_shapeRadius = 0.0f;
    int m_maxParticles = 500;
    uint32_t m_seed = 1;
    bool m_destroyWhenDone = false;
    bool m_everPlayed = false;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0.0f;
    float m_emitDebt = 0.0f;
    uint32_t m_random = 0;  // 0: not yet seeded
};

}  // namespace engine
