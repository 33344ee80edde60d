// A crowd pawn's controller: steering from its first frame, the speed cap, and the
// start, pause and time-out rules.
#include "crowd/flock/flock_ai_controller.h"

#include <gtest/gtest.h>

#include "../pawn/crowd_fixture.h"
#include "flow/gameplay_events.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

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
    manager->m_attractionWeighting = 40.0f;
    world->Step(0.01f);
    EXPECT_NEAR(follower.pawn->targetVelocity().magnitude(), 6.0f, 1e-3f);
    EXPECT_EQ(controller->lastKnownVelocity(), follower.pawn->targetVelocity());
}

TEST_F(FlockAIControllerTest, PersonalSpaceIsDrawnOncePerPawn) {
    EXPECT_GE(controller->personalSpaceWeighting(), 0.8f);
    EXPECT_LE(controller->personalSpaceWeighting(), 1.25f);
}

TEST_F(FlockAIControllerTest, ATimeOutStopsThePawnForGood) {
    GameplayEvents::SendTimeOutEvent();
    world->Step(0.01f);
    EXPECT_FALSE(controller->canMove());
    EXPECT_EQ(follower.pawn->targetVelocity(), engine::Vector3::zero());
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
    GameplayEvents::SendGamePaused(false);
    EXPECT_TRUE(controller->canMove());
    EXPECT_EQ(follower.pawn->targetVelocity(), last);
}

TEST_F(FlockAIControllerTest, GameStartedLetsAStoppedPawnMove) {
    controller->SetCanMove(false);
    world->Step(0.01f);
    EXPECT_EQ(follower.pawn->targetVelocity(), engine::Vector3::zero());
    GameplayEvents::SendGameStartedEvent();
    world->Step(0.01f);
    EXPECT_NE(follower.pawn->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockAIControllerTest, APawnNearTheLeaderFeelsNoAttraction) {
    manager->m_repulsionWeighting = 0.0f;
    follower.object->transform().SetPosition({0.0f, 1.0f, -2.0f});
    world->Step(0.01f);
    EXPECT_NEAR(follower.pawn->targetVelocity().z, 0.0f, 1e-4f);
}

TEST_F(FlockAIControllerTest, WithoutALeaderThePawnStandsStill) {
    manager->SetPlayerFlockAgentPawn(nullptr);
    PawnOptions o;
    o.controller = true;
    TestPawn lonely = MakePawn({5.0f, 1.0f, 5.0f}, o);
    world->Step(0.01f);
    EXPECT_EQ(lonely.pawn->targetVelocity(), engine::Vector3::zero());
}

}  // namespace
