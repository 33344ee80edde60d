// The fall trigger of a standing pawn with no ragdoll in the simulation: what contacts
// take from the velocity its own pushes ask for. Driven hard into a wall it falls;
// running, turning and reversing freely, or leaning gently on a wall, it never does.
// And the ragdoll on demand: parked while standing, out for a fall or for carrying.
#include <gtest/gtest.h>

#include <cmath>

#include "crowd/pawn/rag_doll.h"
#include "crowd_fixture.h"

namespace {

using crowd_test::CrowdFixture;
using crowd_test::TestPawn;

constexpr float kFrame = 1.0f / 60.0f;

class PawnBalanceTest : public CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        manager->m_forceMultiplier = 6.0f;  // as the shipped scenes tune it
    }
    TestPawn ReadyPawn(engine::Vector3 at = {0.0f, 1.0f, 0.0f}) {
        TestPawn t = MakePawn(at);
        t.object->GetComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
        StepUntil([&] { return t.pawn->canFallOver(); });
        return t;
    }
    void Wall(float x) {
        engine::GameObject* wall = Make("Wall");
        wall->transform().SetPosition({x + 0.5f, 1.0f, 0.0f});
        wall->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 4.0f, 10.0f});
    }
    // Steers the pawn with velocity(t) for `seconds`, at the game's frame rate; the
    // largest stretch seen.
    template <class Velocity>
    float Drive(TestPawn& t, double seconds, Velocity&& velocity) {
        float largest = 0.0f;
        const double start = world->time().time;
        while (world->time().time - start < seconds) {
            t.pawn->SetTargetVelocity(velocity(world->time().time - start));
            world->Step(kFrame);
            largest = std::fmax(largest, t.pawn->balanceStretch().magnitude());
        }
        return largest;
    }
};

TEST_F(PawnBalanceTest, DrivenHardIntoAWallItFalls) {
    TestPawn t = ReadyPawn();
    Wall(1.0f);
    Drive(t, 1.0, [](double) { return engine::Vector3{5.0f, 0.0f, 0.0f}; });
    EXPECT_GE(t.pawn->fallCount(), 1);
    EXPECT_LT(t.pawn->GetPosition().x, 0.75f) << "the wall stopped it";
}

TEST_F(PawnBalanceTest, RunningTurningAndReversingFreelyItNeverFalls) {
    TestPawn t = ReadyPawn();
    // Full speed from a standstill, a circle, then about-turns every 0.7 s.
    const float largest = Drive(t, 6.0, [](double time) {
        if (time < 3.0) {
            const double a = time * 2.0;
            return engine::Vector3{static_cast<float>(std::cos(a)) * 6.0f, 0.0f,
                                   static_cast<float>(std::sin(a)) * 6.0f};
        }
        const bool back = static_cast<int>(time / 0.7) % 2 == 1;
        return engine::Vector3{back ? -6.0f : 6.0f, 0.0f, 0.0f};
    });
    EXPECT_EQ(t.pawn->fallCount(), 0);
    EXPECT_LT(largest, 0.1f);
}

TEST_F(PawnBalanceTest, RunningOnAFloorUnderGravityItNeverFalls) {
    engine::GameObject* floor = Make("Floor");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    PawnOptions o;
    o.gravity = true;
    TestPawn t = MakePawn({0.0f, 1.0f, 0.0f}, o);
    t.object->GetComponent<engine::CapsuleCollider>()->SetFriction(0.0f);
    StepUntil([&] { return t.pawn->canFallOver(); });
    const float largest = Drive(t, 4.0, [](double time) {
        const double a = time * 1.5;
        return engine::Vector3{static_cast<float>(std::cos(a)) * 6.0f, 0.0f, static_cast<float>(std::sin(a)) * 6.0f};
    });
    EXPECT_EQ(t.pawn->fallCount(), 0);
    EXPECT_LT(largest, 0.1f);
    EXPECT_GT(t.body->velocity().magnitude(), 4.0f) << "it was running all along";
    EXPECT_NEAR(t.pawn->GetPosition().y, 1.0f, 0.05f) << "on the floor";
}

TEST_F(PawnBalanceTest, LeaningGentlyOnAWallItStaysUp) {
    TestPawn t = ReadyPawn();
    Wall(0.5f);
    Drive(t, 3.0, [](double) { return engine::Vector3{0.5f, 0.0f, 0.0f}; });
    EXPECT_EQ(t.pawn->fallCount(), 0);
    EXPECT_GT(t.pawn->balanceStretch().x, 0.05f) << "it feels the wall, well within the leash";
}

TEST_F(PawnBalanceTest, InANoFallAreaTheWallDoesNotKnockItOver) {
    TestPawn t = ReadyPawn();
    Wall(1.0f);
    t.pawn->OnTriggerEnter(*MakeZone("", FlockAgentPawn::NO_FALL_TAG));
    Drive(t, 1.0, [](double) { return engine::Vector3{5.0f, 0.0f, 0.0f}; });
    EXPECT_EQ(t.pawn->fallCount(), 0);
}

// A pawn with a ragdoll object of parts under it, as the templates have.
class PawnRagdollOnDemandTest : public PawnBalanceTest {
protected:
    struct Rigged {
        TestPawn t;
        engine::GameObject* parts = nullptr;
        engine::Rigidbody* hand = nullptr;
    };
    Rigged MakeRigged() {
        Rigged r;
        world->SuspendAwake();
        r.t = MakePawn({0.0f, 1.0f, 0.0f});
        r.parts = Make("Ragdoll");
        r.parts->transform().SetParent(&r.t.object->transform(), false);
        engine::GameObject* hand = Make("Hand");
        hand->transform().SetParent(&r.parts->transform(), false);
        hand->transform().SetLocalPosition({0.4f, 0.0f, 0.0f});
        r.hand = hand->AddComponent<engine::Rigidbody>();
        r.hand->SetUseGravity(false);
        r.t.pawn->m_ragdoll = r.parts->AddComponent<RagDoll>();
        r.t.pawn->m_hands = {r.hand, r.hand};
        // The muscles live on the pawn, as in the templates.
        world->Destroy(r.t.ragdoll);
        r.t.ragdoll = r.t.object->AddComponent<engine::ActiveRagdoll>();
        r.t.ragdoll->AddMuscle(r.hand);
        r.t.pawn->m_activeRagdoll = r.t.ragdoll;
        world->ResumeAwake();
        world->Activate(*r.t.object);
        StepUntil([&] { return r.t.pawn->canFallOver(); });
        return r;
    }
};

TEST_F(PawnRagdollOnDemandTest, StandingItIsParkedAFallTakesItOutOnThePoseAndGettingUpParksIt) {
    Rigged r = MakeRigged();
    EXPECT_FALSE(r.t.pawn->ragdollOut());
    EXPECT_FALSE(r.parts->activeInHierarchy());
    EXPECT_FALSE(r.hand->simulated());
    // Walked away while parked: the parts come out where the pawn now stands.
    r.t.body->MovePosition({5.0f, 1.0f, 0.0f});
    world->Step(kFrame);
    r.t.pawn->FallOver();
    EXPECT_TRUE(r.t.pawn->ragdollOut());
    EXPECT_TRUE(r.hand->simulated());
    EXPECT_NEAR(r.hand->transform().position().x, 5.4f, 1e-3f);
    // Up again, muscles recovered: parked.
    StepUntil([&] { return r.t.pawn->agentState() == AgentState::ACTIVE; });
    StepUntil([&] { return !r.t.pawn->ragdollOut(); }, 1.0);
    EXPECT_FALSE(r.t.pawn->ragdollOut());
    EXPECT_EQ(r.t.ragdoll->state(), engine::RagdollState::Alive);
    EXPECT_FALSE(r.hand->simulated());
}

TEST_F(PawnRagdollOnDemandTest, ACarryingPawnKeepsItsHandsUntilItLetsGo) {
    Rigged r = MakeRigged();
    engine::Component* item = Make("Item")->AddComponent<engine::BoxCollider>();
    r.t.pawn->SetCarriedItem(0, item);
    EXPECT_TRUE(r.t.pawn->ragdollOut());
    EXPECT_EQ(r.t.pawn->HandBody(0), r.hand);
    EXPECT_TRUE(r.t.pawn->HandBody(0)->simulated());
    EXPECT_EQ(r.t.pawn->HandAnchor(0), r.hand->position());
    // A fall and a get-up while carrying leave the hands out.
    r.t.pawn->FallOver();
    StepUntil([&] { return r.t.pawn->agentState() == AgentState::ACTIVE; });
    StepSeconds(1.0);
    EXPECT_TRUE(r.t.pawn->ragdollOut());
    // Putting the same item in the hand again is no second hold; letting go parks.
    r.t.pawn->SetCarriedItem(0, item);
    r.t.pawn->SetCarriedItem(0, nullptr);
    EXPECT_EQ(r.t.pawn->ragdollHolds(), 0);
    world->Step(kFrame);
    EXPECT_FALSE(r.t.pawn->ragdollOut());
    // An explicit hold counts like a hand.
    r.t.pawn->HoldRagdoll();
    world->Step(kFrame);
    EXPECT_TRUE(r.t.pawn->ragdollOut());
    r.t.pawn->ReleaseRagdoll();
    r.t.pawn->ReleaseRagdoll();  // one too many is ignored
    EXPECT_EQ(r.t.pawn->ragdollHolds(), 0);
    world->Step(kFrame);
    EXPECT_FALSE(r.t.pawn->ragdollOut());
}

}  // namespace
