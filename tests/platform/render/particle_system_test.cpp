/*
 * Checks how many particles are alive, and where, how fast and in what colour they are, after
 * bursts, streams and direct emission. Make builds a system with streaming off, and each test
 * turns on the one source it needs. Time then passes either through whole world steps of a
 * sixtieth of a second or through Simulate on the system itself, which needs no world tick.
 */
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "support/world_fixture.h"

using engine::ParticleSystem;
using engine::Vector3;

namespace {

class ParticleSystemTest : public testing_support::WorldFixture {
protected:
    ParticleSystem* Make(bool playOnAwake) {
        // The base class has to be named here, since this Make hides the one that creates objects.
        auto* ps = WorldFixture::Make("Sparks")->AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(playOnAwake);
        ps->SetRateOverTime(0.0f);
        ps->SetStartLifetime(1.0f);
        return ps;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, ABurstEmitsAtOnceAndDiesAtTheEndOfItsLifetime) {
    ParticleSystem* ps = Make(false);
    ps->SetBurstCount(12);
    ps->SetLooping(false);
    ps->SetDuration(0.5f);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
    Step(30);  // half a second
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot cycle ends after its duration";
    // 30 and 31 steps make 61, one more than the 60 that fill the one-second lifetime, so the
    // result does not hang on rounding at the boundary.
    Step(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, AStreamEmitsAtItsRateWithoutLosingFractions) {
    ParticleSystem* ps = Make(false);
    ps->SetRateOverTime(25.0f);
    // The lifetime must outlast the second that is simulated, or deaths would lower the count.
    ps->SetStartLifetime(10.0f);
    ps->Play();
    Step(60);  // one second at 60 frames: 25 particles, not 0 (25/60 per frame)
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnTheFirstTickWithTheSettingsOfThatFrame) {
    ParticleSystem* ps = Make(true);
    ps->SetBurstCount(5);
    EXPECT_EQ(ps->particleCount(), 0);
    Step();
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make(false);
    ps->SetMaxParticles(8);
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, ParticlesRiseWithinTheSpreadAndFallUnderGravity) {
    ParticleSystem* ps = Make(false);
    ps->transform().SetPosition({0.0f, 1.0f, 0.0f});
    ps->SetSpreadAngle(10.0f);
    ps->SetStartSpeed(5.0f);
    ps->Emit(50);
    for (const auto& p : ps->particles()) {
        // The slowest rise allowed at the edge of the cone is 5 × 0.985 = 4.92, just above the
        // bound of 4.9.
        EXPECT_GT(p.velocity.y, 5.0f * 0.98f);  // cos 10° ≈ 0.985
        EXPECT_FLOAT_EQ(p.position.y, 1.0f);
    }
    ps->Simulate(0.5f);
    // Half a second is within the one-second lifetime, so there are still particles to check.
    for (const auto& p : ps->particles()) EXPECT_LT(p.velocity.y, 5.0f - 4.0f);  // 9.81 × 0.5 taken off
}

TEST_F(ParticleSystemTest, SizeAndColourFollowAge) {
    ParticleSystem* ps = Make(false);
    ps->SetStartSize(1.0f);
    ps->SetEndSize(0.0f);
    ps->SetStartColor({1.0f, 1.0f, 1.0f, 1.0f});
    ps->SetEndColor({1.0f, 0.0f, 0.0f, 0.0f});
    ps->SetGravityModifier(0.0f);
    ps->Emit(1);
    // A quarter of the one-second lifetime has passed, so each value has gone a quarter of the way
    // from start to end: 1 to 0 gives 0.75.
    ps->Simulate(0.25f);
    const engine::Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 0.75f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).g, 0.75f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).a, 0.75f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndLeavesTheWorldRandomAlone) {
    auto run = [this](uint32_t seed) {
        ParticleSystem* ps = Make(false);
        ps->SetSeed(seed);
        ps->SetShapeRadius(1.0f);
        ps->Emit(10);
        ps->Simulate(0.1f);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    const float before = world->random().value();
    // The final check needs this seed to match that of the fixture's world, from which the first
    // value was drawn above.
    world = std::make_unique<engine::World>(42);
    const auto a = run(3);
    const auto b = run(3);
    const auto c = run(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FLOAT_EQ(world->random().value(), before) << "emission must not draw from the world's random source";
}
