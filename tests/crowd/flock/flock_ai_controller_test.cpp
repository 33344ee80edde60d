// A crowd pawn's controller: steering from its first frame, the speed cap, and the
// start, pause and time-out rules.
#include "crowd/flock/flock_ai_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../pawn/crowd_fixture.h"
#include "flow/gameplay_events.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

// Fixture with a leader at the origin and one follower 20 units behind it on z. SetUp runs one
// tick, so each test begins with a controller that knows its leader and has already given its pawn
// a velocity.
class FlockAIControllerTest : public CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        leader = MakeLeader({0.0f, 1.0f, 0.0f});
        PawnOptions o;
        o.controller = true;
        follower = MakePawn({0.0f, 1.0f, -20.0f}, o);
        controller = follower.object->GetComponent<FlockAIController>();
        world->Step(0.01f);
    }
    void TearDown() override {
        CrowdFixture::TearDown();
        // The event is static and outlives the world. A controller that stayed subscribed would be
        // called after its destruction, so the count must be back at zero once the world is gone.
        EXPECT_EQ(GameplayEvents::GameStarted.SubscriberCount(), 0u);
    }
    TestPawn leader, follower;
    FlockAIController* controller = nullptr;
};

TEST_F(FlockAIControllerTest, SteersFromItsFirstFrameCappedAtTheCrowdSpeed) {
    EXPECT_TRUE(controller->canMove());
    EXPECT_EQ(controller->leaderPawn(), leader.pawn);
    engine::Vector3 v = follower.pawn->targetVelocity();
    // 20 units away: full attraction (weight 1) towards +z, well under the 6 cap.
    EXPECT_NEAR(v.z, 1.0f, 0.05f);
    // With a weight of 40 the pull would be about 40 units/s, so the result shows the cap of 6.
    // The last known velocity equals the capped value, the one the pawn was given.
    manager->m_attractionWeighting = 40.0f;
    world->Step(0.01f);
    EXPECT_NEAR(follower.pawn->targetVelocity().magnitude(), 6.0f, 1e-3f);
    EXPECT_EQ(controller->lastKnownVelocity(), follower.pawn->targetVelocity());
}

TEST_F(FlockAIControllerTest, PersonalSpaceIsDrawnOncePerPawn) {
    std::vector<FlockAIController*> controllers{controller};
    PawnOptions o;
    o.controller = true;
    for (int i = 0; i < 7; ++i) {
        TestPawn pawn = MakePawn({2.0f * static_cast<float>(i), 1.0f, -10.0f}, o);
        controllers.push_back(pawn.object->GetComponent<FlockAIController>());
    }
    // The seven new pawns draw on this tick. The fixture's own pawn drew during SetUp and must
    // keep its value here.
    world->Step(0.01f);
    std::vector<float> drawn;
    for (FlockAIController* c : controllers) {
        const float w = c->personalSpaceWeighting();
        EXPECT_GE(w, 0.8f);
        EXPECT_LE(w, 1.25f);
        // 1 is the value before the draw: a pawn left on it was never given its own.
        EXPECT_NE(w, 1.0f);
        drawn.push_back(w);
    }
    world->Step(0.01f);
    world->Step(0.01f);
    for (size_t i = 0; i < controllers.size(); ++i) {
        EXPECT_EQ(controllers[i]->personalSpaceWeighting(), drawn[i]) << "drawn once, on the first tick";
    }
    std::sort(drawn.begin(), drawn.end());
    // Sorting puts equal values side by side, so finding no equal neighbours proves that all eight
    // differ.
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << "each pawn draws its own";
}

TEST_F(FlockAIControllerTest, ATimeOutStopsThePawnForGood) {
    GameplayEvents::SendTimeOutEvent();
    world->Step(0.01f);
    EXPECT_FALSE(controller->canMove());
    EXPECT_EQ(follower.pawn->targetVelocity(), engine::Vector3::zero());
    // Ending a pause normally lets a pawn move again, as the pause test shows. After a time-out it
    // must not, so the time-out outranks the resume.
    GameplayEvents::SendGamePaused(false);
    EXPECT_FALSE(controller->canMove());
    world->Step(0.01f);
    EXPECT_EQ(follower.pawn->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockAIControllerTest, APauseStopsAndResumingReappliesTheLastVelocity) {
    const engine::Vector3 last = controller->lastKnownVelocity();
    ASSERT_NE(last, engine::Vector3::zero());
    GameplayEvents::SendGamePaused(true);
    EXPECT_FALSE(controller->canMove());
    // No step is run between the pause and the checks: the resume handler itself gives the pawn
    // its last velocity back, so the pause must leave the stored value untouched.
    GameplayEvents::SendGamePaused(false);
    EXPECT_TRUE(controller->canMove());
    EXPECT_EQ(follower.pawn->targetVelocity(), last);
}

TEST_F(FlockAIControllerTest, GameStartedLetsAStoppedPawnMove) {
    controller->SetCanMove(false);
    world->Step(0.01f);
    EXPECT_EQ(follower.pawn->targetVelocity(), engine::Vector3::zero());
    // The event only restores the permission to move; the next tick computes the new velocity.
    GameplayEvents::SendGameStartedEvent();
    world->Step(0.01f);
    EXPECT_NE(follower.pawn->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockAIControllerTest, APawnNearTheLeaderFeelsNoAttraction) {
    // Repulsion is switched off so that attraction is the only force the leader could exert. At 2
    // units the pawn is close enough that this force is zero.
    manager->m_repulsionWeighting = 0.0f;
    follower.object->transform().SetPosition({0.0f, 1.0f, -2.0f});
    world->Step(0.01f);
    EXPECT_NEAR(follower.pawn->targetVelocity().z, 0.0f, 1e-4f);
}

TEST_F(FlockAIControllerTest, WithoutALeaderThePawnStandsStill) {
    // The leader is cleared before the new pawn's first tick, so that pawn never has one to steer
    // by.
    manager->SetPlayerFlockAgentPawn(nullptr);
    PawnOptions o;
    o.controller = true;
    TestPawn lonely = MakePawn({5.0f, 1.0f, 5.0f}, o);
    world->Step(0.01f);
    EXPECT_EQ(lonely.pawn->targetVelocity(), engine::Vector3::zero());
}

}  // namespace
