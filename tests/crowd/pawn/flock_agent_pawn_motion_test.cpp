// Movement of a crowd pawn: the hips leash, the animation parameters, turning to
// face the motion, the control modes, zones, pause and time-out.
#include <gtest/gtest.h>

#include <cmath>

#include "crowd/pawn/frame_rate_monitor.h"
#include "crowd/pawn/rag_doll.h"
#include "crowd/playground/playground_zones.h"
#include "crowd_fixture.h"
#include "flow/gameplay_events.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_queue.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

// Drives a single pawn through its public calls, then reads back body velocity, animator values,
// facing and flags, either at once or after stepping the world by hand. Many tests take one short
// step first, so that the pawn has started before it is touched. In low-cost mode, and for a
// leader on a slow device, a new target velocity reaches the body inside the call; otherwise it
// becomes a force that needs a physics step, which is why some checks follow a step and others
// must not. Pause and time-out arrive through static events that outlive each world.
constexpr float kDt = 0.01f;

class PawnMotionTest : public CrowdFixture {
protected:
    void TearDown() override {
        // The base teardown has to come first: the counts below mean something only once the
        // fixture has let go of its pawns.
        CrowdFixture::TearDown();
        // The static events outlive the test's pawns: every pawn must have left them.
        EXPECT_EQ(GameplayEvents::GamePaused.SubscriberCount(), 0u);
        EXPECT_EQ(GameplayEvents::TimeOut.SubscriberCount(), 0u);
    }
    // Enters the low-cost control mode, in which the body's velocity is set directly.
    void LowCostMode(TestPawn& t) {
        // Memory is set before the zone is entered, because entry is when the pawn decides. With
        // 4096 here the same zone would leave the mode off.
        memoryMB = 1024;
        t.pawn->OnTriggerEnter(*MakeZone("ChangeControl"));
        ASSERT_TRUE(t.pawn->lowFrameRateControl());
    }
};

TEST_F(PawnMotionTest, AStretchedPawnIsPulledBackToTheLeashLength) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    LowCostMode(t);
    // The start-up cool-down is still running, so a stretch past the leash gives only the pull and
    // no fall.
    t.pawn->Unbalance({0.5f, 0.0f, 0.0f});  // the hips 0.5 behind along -x
    t.pawn->SetTargetVelocity({0.0f, 0.0f, 3.0f});
    // Back to 0.4 from the hips within one frame: (hips + 0.4 x - body) / dt.
    const float dt = world->time().DeltaTime();
    // The body is at 0 and the hips at -0.5, so the leash allows the body at -0.1. Covering that
    // in a 0.01 s frame takes -10 units per second.
    EXPECT_NEAR(t.body->velocity().x, -0.1f / dt, 1e-3f);
    // The pull replaces the requested velocity for this call; the 3 along z is not added to it.
    EXPECT_NEAR(t.body->velocity().z, 0.0f, 1e-4f);
    // The stored stretch is cut from 0.5 to the leash length in the same call, with no world step
    // in between.
    EXPECT_NEAR(t.pawn->balanceStretch().x, FlockAgentPawn::HIPS_LEASH, 1e-5f);
    // Too early in its life to fall.
    EXPECT_EQ(t.pawn->agentState(), AgentState::ACTIVE);
}

TEST_F(PawnMotionTest, InANoFallAreaThePawnIsNotPulledBack) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    LowCostMode(t);
    engine::BoxCollider* noFall = MakeZone("", FlockAgentPawn::NO_FALL_TAG);
    t.pawn->OnTriggerEnter(*noFall);
    EXPECT_TRUE(t.pawn->inNoFallingZone());
    // The same stretch as in the leash test, so the zone alone accounts for the different result:
    // the requested velocity passes through unchanged.
    t.pawn->Unbalance({0.5f, 0.0f, 0.0f});
    t.pawn->SetTargetVelocity({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(t.body->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.body->velocity().z, 3.0f, 1e-4f);
    t.pawn->OnTriggerExit(*noFall);
    EXPECT_FALSE(t.pawn->inNoFallingZone());
}

TEST_F(PawnMotionTest, LowCostModeKeepsTheVerticalVelocityAndEndsOnLeaving) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    // An upward speed to start with, so that the zeroing on entry can be seen.
    t.body->SetVelocity({0.0f, 2.0f, 0.0f});
    memoryMB = 1024;
    engine::BoxCollider* zone = MakeZone("ChangeControl");
    t.pawn->OnTriggerEnter(*zone);
    EXPECT_FLOAT_EQ(t.body->velocity().y, 0.0f);  // entering zeroes it
    t.body->SetVelocity({0.0f, -1.0f, 0.0f});
    // The 5 asked for along y is dropped. Only x and z are taken from the target, and the body
    // keeps its own -1, so falling goes on undisturbed.
    t.pawn->SetTargetVelocity({1.0f, 5.0f, 2.0f});
    EXPECT_FLOAT_EQ(t.body->velocity().x, 1.0f);
    EXPECT_FLOAT_EQ(t.body->velocity().y, -1.0f);
    EXPECT_FLOAT_EQ(t.body->velocity().z, 2.0f);
    t.pawn->OnTriggerExit(*zone);
    EXPECT_FALSE(t.pawn->lowFrameRateControl());
    // Leaving clears the vertical speed as entering did: the -1 still held a moment ago is gone.
    EXPECT_FLOAT_EQ(t.body->velocity().y, 0.0f);
}

TEST_F(PawnMotionTest, ChangeControlAreasDoNothingOnDevicesWithEnoughMemory) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    t.body->SetVelocity({0.0f, 2.0f, 0.0f});
    memoryMB = 4096;
    t.pawn->OnTriggerEnter(*MakeZone("ChangeControl"));
    EXPECT_FALSE(t.pawn->lowFrameRateControl());
    // The 2 survives, which shows that entry skipped the whole mode change, including its zeroing
    // of the vertical speed.
    EXPECT_FLOAT_EQ(t.body->velocity().y, 2.0f);
}

TEST_F(PawnMotionTest, RunningFlagAndRunWalkBlendFollowTheSpeed) {
    struct Case {
        float speed;
        bool running;
        float blend;
    };
    // The running flag needs more than 0.5, so 0.5 itself is still standing. The blend is 1 up to
    // speed 1, then falls in a straight line to 0 at 3.5 and stays there: at 2.25 it is 1 - 1.25 /
    // 2.5 = 0.5.
    const Case cases[] = {{0.0f, false, 1.0f}, {0.5f, false, 1.0f}, {0.51f, true, 1.0f}, {1.0f, true, 1.0f},
                          {2.25f, true, 0.5f}, {3.5f, true, 0.0f},  {6.0f, true, 0.0f}};
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    // The label differs from pawn to pawn, so it is read from this one instead of being written
    // out.
    const std::string label = t.pawn->runningLabel();
    // While a round is played the desired speed drives the animation ...
    FlockAgentPawn::s_gameIsPlaying = [] { return true; };
    for (const Case& c : cases) {
        t.pawn->SetTargetVelocity({0.0f, 0.0f, c.speed});
        // Called directly, without a world step, so the body does not pick up speed between cases
        // and only the desired speed can explain the values.
        t.pawn->MatchTargetVelocity();
        EXPECT_EQ(t.animator->GetBool(label), c.running) << c.speed;
        EXPECT_NEAR(t.animator->GetFloat("RunWalkBlend"), c.blend, 1e-5f) << c.speed;
    }
    // ... otherwise the body's own speed does.
    FlockAgentPawn::s_gameIsPlaying = [] { return false; };
    for (const Case& c : cases) {
        t.body->SetVelocity({c.speed, 0.0f, 0.0f});
        // A target of 9 is far from most of the case speeds. Were it still the source, every case
        // would read as running with a blend of 0.
        t.pawn->SetTargetVelocity({0.0f, 0.0f, 9.0f});
        t.pawn->MatchTargetVelocity();
        EXPECT_EQ(t.animator->GetBool(label), c.running) << c.speed;
        EXPECT_NEAR(t.animator->GetFloat("RunWalkBlend"), c.blend, 1e-5f) << c.speed;
    }
}

TEST_F(PawnMotionTest, EachPawnPicksOneOfTheFourRunningLabels) {
    bool seen[4] = {};
    // Many more pawns than labels, so that each label has ample chances to turn up.
    for (int i = 0; i < 24; ++i) {
        TestPawn t = MakePawn({static_cast<float>(i) * 3.0f, 1.0f, 0.0f});
        world->Step(kDt);
        // Stays -1 when the label matches no table entry, which the assertion catches before it is
        // used as an index.
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            if (t.pawn->runningLabel() == FlockAgentPawn::m_runningTransitionLabels[k]) found = k;
        }
        ASSERT_GE(found, 0) << t.pawn->runningLabel();
        seen[found] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(PawnMotionTest, ThePawnTurnsToFaceItsMotionWithoutJumpingAFullTurn) {
    struct Case {
        engine::Vector3 velocity;
        float expectedYaw;  // accumulated, not wrapped
    };
    // From 0: +x is 90; then -z is 180; then -x is 270 (reached by turning on, not back).
    const Case cases[] = {{{2.0f, 0.0f, 0.0f}, 90.0f},
                          {{0.0f, 0.0f, -2.0f}, 180.0f},
                          {{-2.0f, 0.0f, 0.0f}, 270.0f},
                          {{0.3f, 0.0f, 0.3f}, 270.0f},  // slower than 0.5: keeps its facing
                          {{0.0f, 0.0f, 2.0f}, 360.0f}};
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    for (const Case& c : cases) {
        t.body->SetVelocity(c.velocity);
        // The target equals the body's velocity, so steering has no error to correct and the speed
        // under test is not changed by a force.
        t.pawn->SetTargetVelocity(c.velocity);
        world->Step(kDt);
        EXPECT_NEAR(t.pawn->bodyEulers().y, c.expectedYaw, 0.5f) << c.expectedYaw;
        // The slow case has a speed of about 0.42 and keeps facing -x, so comparing its facing
        // with its motion would fail.
        if (c.velocity.magnitude() >= 0.5f) {
            engine::Vector3 forward = t.object->transform().forward();
            engine::Vector3 dir = c.velocity.normalized();
            EXPECT_NEAR(forward.x, dir.x, 1e-3f);
            EXPECT_NEAR(forward.z, dir.z, 1e-3f);
        }
    }
}

TEST_F(PawnMotionTest, FallenPawnsKeepTheirFacing) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    t.pawn->FallOver();
    // Fast enough to turn a standing pawn to 90 degrees, so a yaw of 0 means that turning is off
    // while it is down.
    t.body->SetVelocity({2.0f, 0.0f, 0.0f});
    world->Step(kDt);
    EXPECT_FLOAT_EQ(t.pawn->bodyEulers().y, 0.0f);
}

TEST_F(PawnMotionTest, TheForceFollowsTheVelocityErrorAboveTheThreshold) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    manager->m_forceMultiplier = 2.0f;
    manager->m_forceThreshold = 0.1f;
    // |f|^2 = (2 * 0.15)^2 = 0.09: not above the threshold, no force.
    t.pawn->SetTargetVelocity({0.15f, 0.0f, 0.0f});
    world->Step(kDt);
    EXPECT_NEAR(t.body->velocity().x, 0.0f, 1e-6f);
    // f = 2 * 1 on a unit mass for one fixed step.
    t.pawn->SetTargetVelocity({1.0f, 0.0f, 0.0f});
    // Adds the force before the world steps, so that it is already waiting when physics runs.
    t.pawn->MatchTargetVelocity();
    const int64_t before = engine::PhysicsSystem::Of(*world).stepCount();
    // A full fixed step of time, so that physics is sure to run; the short frame used elsewhere
    // need not reach one.
    world->Step(engine::Time::kFixedDeltaTime);
    const int64_t steps = engine::PhysicsSystem::Of(*world).stepCount() - before;
    ASSERT_GE(steps, 1);
    EXPECT_NEAR(t.body->velocity().x, 2.0f * engine::Time::kFixedDeltaTime, 1e-3f);
}

TEST_F(PawnMotionTest, ASlowLeaderMatchesItsTargetAtOnce) {
    TestPawn leader = MakeLeader({0.0f, 1.0f, 0.0f});
    world->Step(0.05f);  // 20 frames per second
    FrameRateMonitor* monitor = FrameRateMonitor::Instance();
    // Fills the whole averaging window, so no earlier frame time is left to shift the measured
    // rate from 20.
    for (int i = 0; i < FrameRateMonitor::kFrames; ++i) monitor->Record(0.05f);
    ASSERT_TRUE(leader.pawn->UseQuickerControlSystem());
    leader.pawn->SetTargetVelocity({3.0f, 0.0f, -1.0f});
    // Read without a step: the velocity must have been written inside the call.
    EXPECT_NEAR(leader.body->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(leader.body->velocity().z, -1.0f, 1e-4f);
    // A fast leader waits for its own tick and pushes with a force instead.
    for (int i = 0; i < FrameRateMonitor::kFrames; ++i) monitor->Record(1.0f / 60.0f);
    EXPECT_FALSE(leader.pawn->UseQuickerControlSystem());
    // Clears the 3 left by the first half, which would otherwise hide whether the new target was
    // applied at once.
    leader.body->SetVelocity(engine::Vector3::zero());
    leader.pawn->SetTargetVelocity({3.0f, 0.0f, -1.0f});
    EXPECT_NEAR(leader.body->velocity().x, 0.0f, 1e-6f);
}

TEST_F(PawnMotionTest, CrowdPawnsNeverUseTheQuickerControl) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    FrameRateMonitor* monitor = FrameRateMonitor::Instance();
    // Ten frames per second is even slower than the rate that switched the leader over, so being a
    // crowd pawn is what decides here.
    for (int i = 0; i < FrameRateMonitor::kFrames; ++i) monitor->Record(0.1f);
    EXPECT_FALSE(t.pawn->UseQuickerControlSystem());
}

TEST_F(PawnMotionTest, FanWindBlowsOnTheStandingBodyThenOnEveryRagdollBodyWhileItIsOut) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    engine::GameObject* parts = Make("Parts");
    parts->transform().SetParent(&t.object->transform());
    engine::GameObject* part = Make("Part");
    part->transform().SetParent(&parts->transform());
    auto* partBody = part->AddComponent<engine::Rigidbody>();
    partBody->SetUseGravity(false);
    // Assigned before the first step, so the ragdoll is there when the pawn starts and can be
    // parked.
    t.pawn->m_ragdoll = parts->AddComponent<RagDoll>();
    world->Step(kDt);
    ASSERT_FALSE(t.pawn->ragdollOut());
    EXPECT_FALSE(partBody->simulated()) << "a standing pawn's ragdoll is parked";
    engine::BoxCollider* fan = MakeZone("");
    fan->gameObject().AddComponent<PlaygroundFanArea>()->m_windSpeed = {0.1f, 0.0f, 0.0f};
    t.pawn->OnTriggerEnter(*fan);
    EXPECT_EQ(t.pawn->windForce(), engine::Vector3(0.1f, 0.0f, 0.0f));
    // wind * 30 = 3 units of force on the unit-mass body, applied each frame.
    StepSeconds(0.5);
    // Unopposed, 3 units of force would give 1.5 after half a second. Steering towards a
    // standstill takes some of that back, hence the loose bound.
    EXPECT_GT(t.body->velocity().x, 0.5f);
    EXPECT_LT(t.pawn->balanceStretch().magnitude(), 0.05f) << "wind is a known push, not a block";

    // The hold brings the ragdoll out, and from then on the wind goes to its parts and no longer
    // to the standing body.
    t.pawn->HoldRagdoll();
    EXPECT_TRUE(partBody->simulated());
    const float bodyBefore = t.body->velocity().x;
    StepSeconds(0.5);
    EXPECT_GT(partBody->velocity().x, 0.5f) << "out, the parts take the wind";
    EXPECT_LT(t.body->velocity().x, bodyBefore) << "and the body, steered to stand, slows";
    t.pawn->OnTriggerExit(*fan);
    EXPECT_EQ(t.pawn->windForce(), engine::Vector3::zero());
    StepSeconds(0.05);  // forces already added reach the body at the next step
    const float before = partBody->velocity().x;
    StepSeconds(0.2);
    // With the wind gone nothing pushes the part along x, so its speed holds instead of dropping
    // to zero.
    EXPECT_NEAR(partBody->velocity().x, before, 1e-4f);
}

TEST_F(PawnMotionTest, TheLeaderIgnoresJumpFanAndNoFallZones) {
    TestPawn leader = MakeLeader({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    engine::BoxCollider* jump = MakeZone("JumpZone");
    jump->gameObject().AddComponent<PlaygroundJumpZone>();
    engine::BoxCollider* fan = MakeZone("");
    fan->gameObject().AddComponent<PlaygroundFanArea>()->m_windSpeed = {1.0f, 0.0f, 0.0f};
    leader.pawn->OnTriggerEnter(*jump);
    leader.pawn->OnTriggerEnter(*fan);
    leader.pawn->OnTriggerEnter(*MakeZone("", FlockAgentPawn::NO_FALL_TAG));
    EXPECT_EQ(leader.pawn->jumpZoneCount(), 0);
    EXPECT_EQ(leader.pawn->windForce(), engine::Vector3::zero());
    EXPECT_FALSE(leader.pawn->inNoFallingZone());
    EXPECT_TRUE(leader.pawn->IsPlayerPawn());
}

TEST_F(PawnMotionTest, PausingFreezesTheBodyAndResumingReleasesItAfterATenthOfASecond) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    // A moving target, so that its reset to zero on resuming can be seen.
    t.pawn->SetTargetVelocity({2.0f, 0.0f, 0.0f});
    GameplayEvents::SendGamePaused(true);
    EXPECT_TRUE(t.pawn->isPaused());
    EXPECT_TRUE(t.body->isKinematic());
    GameplayEvents::SendGamePaused(false);
    EXPECT_EQ(t.pawn->targetVelocity(), engine::Vector3::zero());
    // Resuming only starts the delay; the pawn stays frozen until it runs out.
    EXPECT_TRUE(t.pawn->isPaused());
    EXPECT_NEAR(StepUntil([&] { return !t.pawn->isPaused(); }), FlockAgentPawn::UNPAUSE_DELAY, 1.5 * kDt);
    EXPECT_FALSE(t.body->isKinematic());
}

TEST_F(PawnMotionTest, APauseRightAfterAResumeIsNotUndoneByTheDelayedRelease) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    GameplayEvents::SendGamePaused(true);
    GameplayEvents::SendGamePaused(false);
    world->Step(0.05f);
    GameplayEvents::SendGamePaused(true);
    // The first resume would have released the pawn 0.1 s after it was sent. Waiting 0.3 s goes
    // well past that moment.
    StepSeconds(0.3);
    EXPECT_TRUE(t.pawn->isPaused());
    EXPECT_TRUE(t.body->isKinematic());
}

TEST_F(PawnMotionTest, ResumingAfterATimeOutFreezesThePawnInstead) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    GameplayEvents::SendTimeOutEvent();
    EXPECT_TRUE(t.pawn->isTimeOut());
    EXPECT_FALSE(t.pawn->isPaused());  // a time-out alone keeps the pawn running
    // A resume sent without a pause before it: after a time-out the same event freezes the pawn.
    GameplayEvents::SendGamePaused(false);
    EXPECT_TRUE(t.pawn->isPaused());
    EXPECT_TRUE(t.body->isKinematic());
    // Much longer than the release delay, so a release that was still pending would have shown.
    StepSeconds(0.5);
    EXPECT_TRUE(t.pawn->isPaused());
}

TEST_F(PawnMotionTest, KinematicPawnsReportTheirMeasuredVelocity) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    t.body->SetIsKinematic(true);
    // Moved through the transform, with no velocity set: the pawn must work it out from the
    // distance covered, 0.05 in 0.01 s, or 5 units per second.
    t.object->transform().SetPosition({0.05f, 1.0f, 0.0f});
    world->Step(kDt);
    EXPECT_NEAR(t.pawn->GetVelocity().x, 0.05f / kDt, 0.05f);
}

TEST_F(PawnMotionTest, DetailLevelsSwapTheMeshTheBodyRendererDraws) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    auto* body = t.object->AddComponent<engine::MeshRenderer>();
    body->SetMesh(engine::PrimitiveMesh::Capsule);
    t.pawn->m_morphMeshRenderer = body;
    // The index is the detail level, so two entries give meshes to levels 0 and 1 and leave level
    // 2 without one.
    t.pawn->m_LODMeshes = {engine::PrimitiveMesh::Figure, engine::PrimitiveMesh::FigureLow};
    t.pawn->SetLOD(1);
    EXPECT_EQ(body->mesh(), engine::PrimitiveMesh::FigureLow);
    // A level with no mesh of its own changes nothing.
    t.pawn->SetLOD(2);
    EXPECT_EQ(body->mesh(), engine::PrimitiveMesh::FigureLow);
    // The current level stays at 1 too, so it keeps naming the mesh that is really shown.
    EXPECT_EQ(t.pawn->currentLod(), 1);
    t.pawn->SetLOD(0);
    EXPECT_EQ(body->mesh(), engine::PrimitiveMesh::Figure);
    // The renderer is what gets drawn: the queue batches the pawn under its new mesh.
    engine::RenderQueue queue;
    queue.Build(*world, nullptr);
    EXPECT_EQ(queue.batch(engine::RenderPass::Opaque, engine::PrimitiveMesh::Figure).instances.size(), 1u);
    EXPECT_TRUE(queue.batch(engine::RenderPass::Opaque, engine::PrimitiveMesh::Capsule).instances.empty());
}

TEST_F(PawnMotionTest, FreezeSwitchesTheRagdollMode) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    t.pawn->Freeze(true);
    EXPECT_EQ(t.ragdoll->mode(), engine::RagdollMode::Kinematic);
    t.pawn->Freeze(false);
    EXPECT_EQ(t.ragdoll->mode(), engine::RagdollMode::Active);
}

TEST(FrameRateMonitorTest, AveragesTheLastTwentyFrames) {
    engine::World world;
    FrameRateMonitor* monitor = world.CreateGameObject("Monitor")->AddComponent<FrameRateMonitor>();
    // With nothing recorded the rate is 0, not a division by zero.
    EXPECT_EQ(monitor->FrameRate(), 0.0f);
    for (int i = 0; i < 10; ++i) monitor->Record(0.1f);
    // A part-filled window averages over the frames it has: 10 frames in 1 s.
    EXPECT_NEAR(monitor->FrameRate(), 10.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) monitor->Record(0.02f);
    // Twenty new frames push out all ten slow ones. Had those stayed, 30 frames in 1.4 s would
    // give about 21.
    EXPECT_NEAR(monitor->FrameRate(), 50.0f, 1e-2f);
    EXPECT_EQ(monitor->recordedFrames(), 20);
    world.Step(0.04f);
    // The world step records its own frame time, replacing one 0.02 with 0.04: 20 frames in 0.42
    // s, about 47.6.
    EXPECT_NEAR(monitor->FrameRate(), 20.0f / (19 * 0.02f + 0.04f), 1e-2f);
}

}  // namespace
