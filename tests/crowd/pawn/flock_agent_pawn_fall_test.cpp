// Falling over and jumping, frame by frame: when each step of the sequence happens,
// what state the pawn is in, and when it may fall again.
#include <gtest/gtest.h>

#include "crowd/playground/playground_zones.h"
#include "crowd_fixture.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

constexpr float kDt = 0.01f;
constexpr double kFrame = 1.5 * kDt;  // one frame of slack per measured interval

class PawnFallTest : public CrowdFixture {
protected:
    // A pawn past its start-up cool-down, its hips on its body.
    TestPawn ReadyPawn() {
        TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
        StepUntil([&] { return t.pawn->canFallOver(); });
        return t;
    }
    // Throws the pawn `stretch` off balance along +x (its hips that far behind it).
    void Stretch(TestPawn& t, float stretch) { t.pawn->Unbalance({stretch, 0.0f, 0.0f}); }
    void Relax(TestPawn& t) { t.pawn->Unbalance(-t.pawn->balanceStretch()); }

    engine::BoxCollider* JumpZone(float requiredPush, float horizontalMotion = 0.3f) {
        engine::BoxCollider* zone = MakeZone("JumpZone");
        auto* jump = zone->gameObject().AddComponent<PlaygroundJumpZone>();
        jump->m_requiredPush = requiredPush;
        jump->m_verticalForce = 20.0f;
        jump->m_durationOfHorizontalMotion = horizontalMotion;
        return zone;
    }
};

TEST_F(PawnFallTest, CannotFallForTheFirstHalfSecond) {
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f});
    world->Step(kDt);
    Stretch(t, 0.5f);
    world->Step(kDt);
    EXPECT_EQ(t.pawn->agentState(), AgentState::ACTIVE);
    EXPECT_FALSE(t.pawn->canFallOver());
    Relax(t);
    // Counted from the pawn's first tick, one frame after the start.
    double waited = StepUntil([&] { return t.pawn->canFallOver(); });
    EXPECT_NEAR(waited + kDt, FlockAgentPawn::FALL_OVER_START_COOLDOWN, kFrame);
}

TEST_F(PawnFallTest, FallOverSequenceTimeline) {
    TestPawn t = ReadyPawn();
    Stretch(t, 0.5f);
    world->Step(kDt);
    // The fall starts in the frame the pawn is stretched.
    ASSERT_EQ(t.pawn->agentState(), AgentState::DEAD);
    EXPECT_FALSE(t.pawn->canFallOver());
    EXPECT_EQ(haptics, 1);
    EXPECT_TRUE(t.animator->GetBool("FallOver"));
    EXPECT_TRUE(t.ragdoll->isAlive());
    EXPECT_EQ(t.pawn->fallCount(), 1);
    EXPECT_EQ(manager->fallsTotal(), 1);
    Relax(t);

    // 0.3 s: limp.
    EXPECT_NEAR(StepUntil([&] { return !t.ragdoll->isAlive(); }), 0.3, kFrame);
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
    // 0.3 s more, then the lying time (1.2 s here): getting up.
    EXPECT_NEAR(StepUntil([&] { return t.ragdoll->isAlive(); }), 0.3 + 1.2, 2 * kFrame);
    EXPECT_TRUE(t.animator->GetBool("GetUp"));
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
    // 0.3 s after getting up starts: steered again, but not yet able to fall.
    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::ACTIVE; }), 0.3, kFrame);
    EXPECT_FALSE(t.pawn->canFallOver());
    // 2 s later it may fall again.
    EXPECT_NEAR(StepUntil([&] { return t.pawn->canFallOver(); }), 2.0, kFrame);
    EXPECT_EQ(haptics, 1);
    EXPECT_EQ(t.pawn->fallCount(), 1);
}

TEST_F(PawnFallTest, ALyingPawnIgnoresItsTargetVelocity) {
    TestPawn t = ReadyPawn();
    Stretch(t, 0.5f);
    world->Step(kDt);
    Relax(t);
    t.pawn->SetTargetVelocity({3.0f, 0.0f, 0.0f});
    for (int i = 0; i < 20; ++i) {
        world->Step(kDt);
        Relax(t);
        t.pawn->SetTargetVelocity({3.0f, 0.0f, 0.0f});
    }
    // Only the frame of the fall pulled it towards its hips (-x); the +3 is ignored.
    EXPECT_LT(t.body->velocity().x, 0.0f);
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
}

TEST_F(PawnFallTest, JumpSequenceTimeline) {
    TestPawn t = ReadyPawn();
    t.ragdoll->SetPinWeight(0.9f);
    t.pawn->OnTriggerEnter(*JumpZone(0.3f, 0.25f));
    ASSERT_EQ(t.pawn->jumpZoneCount(), 1);
    Stretch(t, 0.5f);
    world->Step(kDt);
    // Thrown up at once, still steered for the horizontal-motion time.
    EXPECT_EQ(t.pawn->agentState(), AgentState::ACTIVE);
    EXPECT_FALSE(t.pawn->canFallOver());
    EXPECT_NEAR(t.body->velocity().y, 20.0f * 0.25f, 0.2f);
    EXPECT_FLOAT_EQ(t.ragdoll->pinWeight(), FlockAgentPawn::JUMP_PIN_WEIGHT);
    EXPECT_TRUE(t.animator->GetBool("FallOver"));
    EXPECT_EQ(haptics, 1);
    Relax(t);

    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::DEAD; }), 0.25, kFrame);
    EXPECT_FALSE(t.ragdoll->isAlive());
    EXPECT_FLOAT_EQ(t.ragdoll->pinWeight(), 0.9f);
    // max(0, 0.6 - 0.25) + lying 1.2 until it gets up.
    EXPECT_NEAR(StepUntil([&] { return t.ragdoll->isAlive(); }), 0.35 + 1.2, 2 * kFrame);
    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::ACTIVE; }), 0.3, kFrame);
    EXPECT_NEAR(StepUntil([&] { return t.pawn->canFallOver(); }), 2.0, kFrame);
}

TEST_F(PawnFallTest, ALongHorizontalMotionSkipsTheLimpWait) {
    TestPawn t = ReadyPawn();
    t.pawn->OnTriggerEnter(*JumpZone(0.3f, 0.8f));
    Stretch(t, 0.5f);
    world->Step(kDt);
    Relax(t);
    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::DEAD; }), 0.8, kFrame);
    EXPECT_NEAR(StepUntil([&] { return t.ragdoll->isAlive(); }), 1.2, 2 * kFrame);
}

// What one stretched frame starts, by the zones the pawn is in.
TEST_F(PawnFallTest, StretchStartsAJumpAFallOrNothing) {
    enum class Outcome { Jump, Fall, Nothing };
    struct Case {
        const char* name;
        float stretch;
        float jumpPush;  // < 0: no jump zone
        bool noFall;
        Outcome expected;
    };
    const Case cases[] = {
        {"past the leash", 0.5f, -1.0f, false, Outcome::Fall},
        {"within the leash", 0.39f, -1.0f, false, Outcome::Nothing},
        {"jump zone, enough push", 0.5f, 0.3f, false, Outcome::Jump},
        {"jump zone, push below the leash", 0.35f, 0.3f, false, Outcome::Jump},
        {"jump zone, too little push", 0.5f, 0.6f, false, Outcome::Fall},
        {"no-fall area", 0.5f, -1.0f, true, Outcome::Nothing},
        {"no-fall area on a ramp", 0.5f, 0.3f, true, Outcome::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPawn t = ReadyPawn();
        if (c.jumpPush >= 0.0f) t.pawn->OnTriggerEnter(*JumpZone(c.jumpPush));
        if (c.noFall) t.pawn->OnTriggerEnter(*MakeZone("", FlockAgentPawn::NO_FALL_TAG));
        Stretch(t, c.stretch);
        world->Step(kDt);
        switch (c.expected) {
            case Outcome::Jump:
                EXPECT_EQ(t.pawn->agentState(), AgentState::ACTIVE);
                EXPECT_FALSE(t.pawn->canFallOver());
                EXPECT_FLOAT_EQ(t.ragdoll->pinWeight(), FlockAgentPawn::JUMP_PIN_WEIGHT);
                break;
            case Outcome::Fall:
                EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
                EXPECT_FLOAT_EQ(t.ragdoll->pinWeight(), 1.0f);
                break;
            case Outcome::Nothing:
                EXPECT_EQ(t.pawn->agentState(), AgentState::ACTIVE);
                EXPECT_TRUE(t.pawn->canFallOver());
                break;
        }
        world->Destroy(t.object);
        world->Destroy(t.hips);
        world->Step(kDt);
    }
}

TEST_F(PawnFallTest, LeavingTheJumpZoneEndsJumping) {
    TestPawn t = ReadyPawn();
    engine::BoxCollider* zone = JumpZone(0.3f);
    t.pawn->OnTriggerEnter(*zone);
    t.pawn->OnTriggerExit(*zone);
    EXPECT_EQ(t.pawn->jumpZoneCount(), 0);
    Stretch(t, 0.5f);
    world->Step(kDt);
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);  // an ordinary fall
}

TEST_F(PawnFallTest, SlideKnocksThePawnOverAtOnce) {
    TestPawn t = ReadyPawn();
    t.pawn->FallOver();
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
    EXPECT_FALSE(t.pawn->canFallOver());
}

TEST_F(PawnFallTest, KnockedOverAgainWhileDownTheFallStartsOver) {
    TestPawn t = ReadyPawn();
    t.pawn->FallOver();
    StepSeconds(1.0);
    ASSERT_EQ(t.pawn->agentState(), AgentState::DEAD);
    t.pawn->FallOver();
    // The first fall would have stood it up 2.1 s after it began; the second one rules.
    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::ACTIVE; }), 0.6 + 1.2 + 0.3, 3 * kFrame);
    EXPECT_FALSE(t.pawn->canFallOver());
    EXPECT_TRUE(t.ragdoll->isAlive());
    EXPECT_EQ(t.pawn->fallCount(), 2);
}

TEST_F(PawnFallTest, APawnWithoutRagdollOrAnimatorStillFallsAndGetsUp) {
    PawnOptions o;
    o.ragdoll = false;
    o.animator = false;
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f}, o);
    StepUntil([&] { return t.pawn->canFallOver(); });
    Stretch(t, 0.5f);
    world->Step(kDt);
    EXPECT_EQ(t.pawn->agentState(), AgentState::DEAD);
    Relax(t);
    EXPECT_NEAR(StepUntil([&] { return t.pawn->agentState() == AgentState::ACTIVE; }), 0.6 + 1.2 + 0.3, 3 * kFrame);
}

}  // namespace
