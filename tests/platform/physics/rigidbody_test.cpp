/*
 * Checks how rigid bodies move: integration, gravity, drag, forces, constraints, kinematic motion,
 * sleeping, and the link between a body and its colliders. A typical test builds a small scene
 * with the fixture's Box and Sphere helpers, sets the body up, advances by whole fixed steps of
 * 0.02 s and then reads back the transform or velocity. Data flows both ways, since a step writes
 * simulated poses into transforms and also picks up poses and scales that code has set. Expected
 * numbers are worked out from the step length, so changing kStep changes what many tests cover.
 */
#include <cmath>

#include "physics_fixture.h"
#include "support/invariants.h"

using namespace engine;
using physics_test::kStep;

namespace {

class RigidbodyTest : public physics_test::PhysicsFixture {};

TEST_F(RigidbodyTest, FreeFallMatchesTheIntegratorAndTheAnalyticCurve) {
    GameObject* ball = Sphere("Ball", {0, 100, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    const int n = 50;
    StepPhysics(n);
    const float g = 9.81f;
    // Velocity first, then position: y_n = y_0 - g dt^2 n (n + 1) / 2.
    float expected = 100.0f - g * kStep * kStep * n * (n + 1) / 2.0f;
    EXPECT_NEAR(ball->transform().position().y, expected, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -g * kStep * n, 1e-3f);
    float t = n * kStep;
    // After 50 steps (1 s) the exact curve gives 95.095 and the stepped one about 94.997. Updating
    // velocity first puts the body ahead by g * dt * t / 2, about 0.098, which is half the
    // tolerance.
    EXPECT_NEAR(ball->transform().position().y, 100.0f - 0.5f * g * t * t, g * kStep * t);
}

TEST_F(RigidbodyTest, GravityOffAndKinematicBodiesDoNotFall) {
    GameObject* floating = Sphere("Floating", {0, 5, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* kin = Sphere("Kinematic", {5, 5, 0});
    kin->GetComponent<Rigidbody>()->SetIsKinematic(true);
    StepPhysics(25);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(kin->transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedBackOn) {
    GameObject* ball = Sphere("Ball", {0, 5, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    StepPhysics(5);
    rb->SetUseGravity(true);
    StepPhysics(5);
    // Five steps of falling cover only about 0.06, so the test asks for any drop at all.
    EXPECT_LT(ball->transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, true);
    Rigidbody* k = pusher->GetComponent<Rigidbody>();
    k->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    // One move per step matters, because the body's velocity comes from how far its transform
    // moved in that step: 0.05 / 0.02 = 2.5. Sixty moves take the pusher from x = -2 to 1.
    for (int i = 0; i < 60; ++i) {
        pusher->transform().Translate({0.05f, 0, 0});
        StepPhysics();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The crate was shoved ahead of the pusher, never through it.
    EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
    // A kinematic body reports the velocity it moves with.
    EXPECT_NEAR(k->velocity().x, 0.05f / kStep, 1e-2f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesAtTheStep) {
    GameObject* go = Sphere("K", {0, 0, 0});
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->MovePosition({1, 2, 3});
    // MovePosition only sets a target. The transform stays where it is until the next step carries
    // it out.
    EXPECT_EQ(go->transform().position(), Vector3(0, 0, 0));
    StepPhysics();
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
}

TEST_F(RigidbodyTest, DynamicBodyTeleportedByCodeKeepsItsVelocity) {
    GameObject* ball = Sphere("Ball", {0, 0, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    StepPhysics(10);
    // The next step takes up the new position and then integrates from it, so x ends at 10 + 1 *
    // 0.02. The jump itself must not be read as motion, or the velocity would grow enormously.
    ball->transform().SetPosition({10, 0, 0});
    StepPhysics();
    EXPECT_NEAR(ball->transform().position().x, 10.0f + kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVelocityAfterOneStep;  // for 10 units pushed on 2 mass units
    // True when velocity() shows the change straight after AddForce; the other modes are held
    // until the step applies them.
    bool immediate;
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    GameObject* ball = Sphere("Ball", {0, 0, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    rb->SetAngularDrag(0.0f);
    rb->AddForce({10, 0, 0}, c.mode);
    if (c.immediate) {
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocityAfterOneStep, 1e-5f);
    }
    StepPhysics();
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityAfterOneStep, 1e-5f);
    // A continuous force lasts one step only.
    StepPhysics();
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocityAfterOneStep, 1e-5f);
}

// A push of 10 on mass 2 gives 10 / 2 * 0.02 = 0.1 for Force and 10 / 2 = 5 for Impulse.
// Acceleration (10 * 0.02 = 0.2) and VelocityChange (10) leave mass out.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2.0f * kStep, false},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * kStep, false},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f, true},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(RigidbodyTest, ForcesOnKinematicBodiesAreIgnored) {
    GameObject* go = Sphere("K", {0, 0, 0});
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // VelocityChange would act at once on a dynamic body, so it is a strict check that a kinematic
    // one takes no push.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    StepPhysics(5);
    EXPECT_EQ(go->transform().position(), Vector3(0, 0, 0));
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
    GameObject* ball = Sphere("Ball", {0, 0, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(5.0f);
    rb->SetVelocity({10, 0, 0});
    StepPhysics();
    // Drag divides the velocity by 1 + drag * dt, here 10 / 1.1, about 9.09. Multiplying by 1 -
    // drag * dt would give 9 and fail.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 5.0f * kStep), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    GameObject* ball = Sphere("Ball", {0, 5, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    // Freezing y has to hold against both gravity and the upward velocity set below, while x stays
    // free and covers 10 * 0.02 = 0.2.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 3, 0});
    rb->SetAngularVelocity({2, 2, 2});
    StepPhysics(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 5.0f);
    EXPECT_NEAR(ball->transform().position().x, 10 * kStep, 1e-4f);
    EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(RigidbodyTest, BodyRestsOnStaticGround) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, true);
    // The ground's top is at y = 0, so a unit crate rests with its centre at 0.5. The fall takes
    // about 0.55 s of these 3 s, which leaves time to settle and fall asleep.
    StepPhysics(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
}

// What counts as at rest is how fast a body's surface moves: a pebble spinning at
// 0.1 rad/s (its surface at 1 cm/s) sleeps, a boulder at the same rate (20 cm/s) does not.
TEST_F(RigidbodyTest, ASmallBodyTurningSlowlySleepsWhereABigOneAtTheSameRateDoesNot) {
    GameObject* pebble = Sphere("Pebble", {0, 0, 0}, 0.1f);
    GameObject* boulder = Sphere("Boulder", {0, 0, 20.0f}, 2.0f);
    for (GameObject* ball : {pebble, boulder}) {
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        // Without angular drag the spin does not fade, so the boulder cannot slow down until it
        // sleeps too.
        rb->SetAngularDrag(0.0f);
        rb->SetAngularVelocity({0.1f, 0.0f, 0.0f});
    }
    StepPhysics(50 * 4);
    EXPECT_TRUE(pebble->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_FALSE(boulder->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(RigidbodyTest, ChildColliderShapesTheParentBody) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* body = Make("Body");
    body->transform().SetPosition({0, 3, 0});
    // The body stands on a single box below it; frozen rotation keeps it from tipping, so its
    // height depends on the contact alone.
    body->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* foot = Make("Foot");
    foot->transform().SetParent(&body->transform(), false);
    foot->transform().SetLocalPosition({0, -1, 0});
    auto* box = foot->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), body->GetComponent<Rigidbody>());
    StepPhysics(150);
    // The foot box (centred 1 below the body) stands on the ground.
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.05f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersAsScenery) {
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, true);
    Rigidbody* rb = crate->GetComponent<Rigidbody>();
    rb->SetEnabled(false);
    EXPECT_FALSE(rb->simulated());
    StepPhysics(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 2.0f);
    // The query still finds the crate while its body is off, so the collider has stayed in the
    // world.
    EXPECT_TRUE(physics->CheckSphere({0, 2, 0}, 0.1f));
    rb->SetEnabled(true);
    StepPhysics(10);
    EXPECT_LT(crate->transform().position().y, 2.0f);
}

TEST_F(RigidbodyTest, InvalidValuesAreRefused) {
    testing_support::ExpectLoggedErrors();
    GameObject* ball = Sphere("Ball", {0, 0, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    // Echo is off only around the two refused calls. The errors are still recorded, one for the
    // negative mass and one for the NaN force, and counted below.
    Log::SetEcho(false);
    rb->SetMass(-1.0f);
    rb->AddForce({NAN, 0, 0});
    Log::SetEcho(true);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(Log::Errors().size(), 2u);
    StepPhysics();
    // A NaN force that got through would spread into velocity and position in this step.
    EXPECT_TRUE(std::isfinite(ball->transform().position().x));
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, ScalingABodyRescalesItsShape) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    StepPhysics(20);
    // Scaled to side 3 with its centre still near 0.5, the crate reaches about 1 below the
    // ground's top. The contact has to push it up until the centre is at half its new side, 1.5.
    crate->transform().SetLocalScale({3, 3, 3});
    StepPhysics(100);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.06f);
}

}  // namespace
