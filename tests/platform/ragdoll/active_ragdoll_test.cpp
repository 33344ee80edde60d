/*
 * Holds a hips body to its pose with an ActiveRagdoll and checks how closely it follows while the
 * root is walked, blocked, teleported, killed or resurrected. The fixture tests move the root's
 * transform, step the physics and compare the hips with a point one unit above the root. SetUp
 * already takes one step, so each of them begins with a started ragdoll. The determinism test
 * leaves the fixture aside: it builds a larger jointed scene twice, in separate worlds, and
 * compares the final poses value by value.
 */
#include <cmath>

#include "../physics/physics_fixture.h"
#include "platform/physics/configurable_joint.h"
#include "platform/ragdoll/active_ragdoll.h"

using namespace engine;
using physics_test::kStep;

namespace {

// A pawn root moved by the test, with a hips body one unit above it.
class RagdollTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        pawn = Make("Pawn");
        Rigidbody* root = pawn->AddComponent<Rigidbody>();
        // A kinematic root is not moved by gravity or contacts, so its position is exactly what
        // the test sets.
        root->SetIsKinematic(true);
        pawn->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        hips = Make("Hips");
        hips->transform().SetParent(&pawn->transform(), false);
        hips->transform().SetLocalPosition({0, 1, 0});
        hips->AddComponent<Rigidbody>();
        hips->AddComponent<SphereCollider>()->SetRadius(0.2f);
        ragdoll = pawn->AddComponent<ActiveRagdoll>();
        ragdoll->AddMuscle(hips->GetComponent<Rigidbody>());
        StepPhysics();  // starts the ragdoll
    }
    // Moves the root before each step, so the ragdoll meets a new pose every time. Fifty default
    // steps carry the root 2 units along x.
    void Walk(int steps, Vector3 perStep = {0.04f, 0, 0}) {
        for (int i = 0; i < steps; ++i) {
            pawn->transform().Translate(perStep);
            StepPhysics();
        }
    }
    // The offset is added in world axes, which matches the hips' local position only while the
    // root is unrotated; these tests only translate it.
    Vector3 Pose() const { return pawn->transform().position() + Vector3(0, 1, 0); }
    float Error() const { return Vector3::Distance(hips->transform().position(), Pose()); }

    GameObject* pawn = nullptr;
    GameObject* hips = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
};

TEST_F(RagdollTest, FullPinWeightFollowsThePose) {
    Walk(50);
    EXPECT_LT(Error(), 0.05f);
    // The target is the pose itself, not where physics left the body, so it can be compared
    // exactly. Index 0 is the hips, the only muscle added.
    EXPECT_EQ(ragdoll->TargetPosition(0), Pose());
}

TEST_F(RagdollTest, PartialPinWeightHoldsLessFirmly) {
    Walk(50);
    // Measured along y alone, so that lag along the walking direction does not count as sag.
    float fullSag = Pose().y - hips->transform().position().y;
    ragdoll->SetPinWeight(0.3f);
    Walk(50);
    float partialSag = Pose().y - hips->transform().position().y;
    // Gravity pulls a loosely pinned part further below its pose, but it is still held.
    EXPECT_LT(std::fabs(fullSag), 0.002f);
    EXPECT_GT(partialSag, fullSag + 0.004f);
    EXPECT_LT(Error(), 0.1f);
}

TEST_F(RagdollTest, KilledRagdollFallsAndResurrectionBringsItBack) {
    ragdoll->Kill();
    EXPECT_FALSE(ragdoll->isAlive());
    StepPhysics(25);
    // Free fall for 0.5 s covers about 1.23 units, so from height 1 the hips should be near -0.23.
    // The added 0.1 is slack, making the limit about -0.13.
    EXPECT_LT(hips->transform().position().y, 1.0f - 0.5f * 9.81f * 0.25f + 0.1f);
    ragdoll->Resurrect(0.5f);
    EXPECT_EQ(ragdoll->state(), RagdollState::Resurrecting);
    StepPhysics(12);
    // Halfway through, control is partly back.
    EXPECT_GT(ragdoll->effectivePinWeight(), 0.0f);
    EXPECT_LT(ragdoll->effectivePinWeight(), 1.0f);
    // Together with the 12 steps before, this runs well past the 0.5 s blend, so full weight is
    // expected, not merely a high one.
    StepPhysics(40);
    EXPECT_EQ(ragdoll->state(), RagdollState::Alive);
    EXPECT_FLOAT_EQ(ragdoll->effectivePinWeight(), 1.0f);
    EXPECT_LT(Error(), 0.05f);
}

TEST_F(RagdollTest, ABlockedPartFallsBehindTheBodyItFollows) {
    // A bar at hips height: the root passes under it, the hips cannot.
    Box("Bar", {1.0f, 1.0f, 0}, {0.2f, 0.4f, 4});
    // The kinematic root cannot be stopped by the bar and ends at x = 2, while the hips must still
    // be on the near side of x = 1.
    Walk(50);
    EXPECT_LT(hips->transform().position().x, 1.0f);
    EXPECT_GT(pawn->transform().position().x - hips->transform().position().x, 0.4f);
}

TEST_F(RagdollTest, KinematicModePlacesPartsExactlyAndKillStillDrops) {
    ragdoll->SetMode(RagdollMode::Kinematic);
    EXPECT_TRUE(hips->GetComponent<Rigidbody>()->isKinematic());
    Walk(10);
    EXPECT_LT(Error(), 1e-4f);
    ragdoll->Kill();
    // Kill has to hand the part back to the simulation; left kinematic, it would hang in the air
    // instead of falling.
    EXPECT_FALSE(hips->GetComponent<Rigidbody>()->isKinematic());
    StepPhysics(25);
    EXPECT_LT(hips->transform().position().y, 0.0f);
}

TEST_F(RagdollTest, TeleportedPawnTakesItsPartsAlong) {
    pawn->transform().SetPosition({20, 0, 0});
    // With two steps to cover 20 units, a gradual pull towards the pose would still leave a large
    // error.
    StepPhysics(2);
    EXPECT_LT(Error(), 0.05f);
}

TEST_F(RagdollTest, PartsDoNotPushTheBodyTheyRideOn) {
    // The hips sphere sits inside the root's capsule; the shared group keeps them apart.
    auto* probe = hips->AddComponent<physics_test::ContactProbe>();
    Walk(20);
    EXPECT_EQ(probe->Count("hit:Pawn"), 0u);
    EXPECT_LT(Error(), 0.05f);
}

TEST_F(RagdollTest, WeightsAreClamped) {
    ragdoll->SetPinWeight(3.0f);
    EXPECT_FLOAT_EQ(ragdoll->pinWeight(), 1.0f);
    ragdoll->SetMuscleWeight(-1.0f);
    EXPECT_FLOAT_EQ(ragdoll->muscleWeight(), 0.0f);
}

}  // namespace

namespace {

TEST_F(RagdollTest, ALimpPartLyingStillIsNotCarriedOffByItsParent) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ragdoll->Kill();
    StepPhysics(200);  // falls, settles, sleeps
    Vector3 lying = hips->transform().position();
    EXPECT_TRUE(hips->GetComponent<Rigidbody>()->IsSleeping());
    // The hips are a child of the pawn's transform, so plain parenting would shift them by 0.3
    // too. A limp sleeping part must keep its world position.
    pawn->transform().Translate({0.3f, 0, 0});
    StepPhysics();
    EXPECT_LT(Vector3::Distance(hips->transform().position(), lying), 1e-4f);
}

}  // namespace

namespace {

// Two identical runs of falling, jointed, resurrected ragdolls end bit for bit alike.
std::vector<float> RagdollRun() {
    World world(5);
    InstallPhysics(world);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    std::vector<GameObject*> parts;
    std::vector<ActiveRagdoll*> ragdolls;
    for (int p = 0; p < 6; ++p) {
        GameObject* pawn = world.CreateGameObject("Pawn");
        pawn->transform().SetPosition({0.7f * static_cast<float>(p), 0, 0.3f * static_cast<float>(p % 2)});
        // Unlike the fixture's root, these roots are dynamic: the forces below push them, and only
        // their rotation is frozen.
        pawn->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        pawn->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        auto* ragdoll = pawn->AddComponent<ActiveRagdoll>();
        Rigidbody* hips = nullptr;
        for (int k = 0; k < 3; ++k) {
            GameObject* part = world.CreateGameObject("Part");
            part->transform().SetParent(&pawn->transform(), false);
            // Gives x = -0.3, 0, 0.3 and y = 1.0, 1.1, 1.2. Neighbours are about 0.316 apart, just
            // over two radii of 0.15, so they start without overlap.
            part->transform().SetLocalPosition(
                {0.3f * static_cast<float>(k - 1), 1.0f + 0.1f * static_cast<float>(k), 0});
            Rigidbody* rb = part->AddComponent<Rigidbody>();
            part->AddComponent<SphereCollider>()->SetRadius(0.15f);
            // The first part has no joint and becomes the hips; both later parts connect to it,
            // not to each other.
            if (hips) {
                auto* j = part->AddComponent<ConfigurableJoint>();
                j->SetConnectedBody(hips);
                j->SetXMotion(ConfigurableJointMotion::Limited);
                j->SetYMotion(ConfigurableJointMotion::Locked);
                j->SetZMotion(ConfigurableJointMotion::Limited);
                j->SetLinearLimit({0.1f, 0.0f, 0.0f});
            } else {
                hips = rb;
            }
            ragdoll->AddMuscle(rb);
            parts.push_back(part);
        }
        ragdolls.push_back(ragdoll);
    }
    for (int i = 0; i < 150; ++i) {
        if (i == 20)
            for (auto* r : ragdolls) r->Kill();
        if (i == 80)
            for (auto* r : ragdolls) r->Resurrect(0.4f);
        // Applied before every step, also while the ragdolls are dead, so the roots keep moving
        // through all phases.
        for (ActiveRagdoll* r : ragdolls) r->GetComponent<Rigidbody>()->AddForce({2, 0, 1});
        world.Step(kStep);
    }
    // Poses are copied out as plain floats because the world and its objects end with this
    // function. Seven values for each of 18 parts make 126.
    std::vector<float> state;
    for (GameObject* part : parts) {
        Vector3 p = part->transform().position();
        Quaternion q = part->transform().rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
}

TEST(RagdollDeterminism, SameInputsGiveBitIdenticalRagdolls) {
    std::vector<float> a = RagdollRun();
    std::vector<float> b = RagdollRun();
    ASSERT_EQ(a.size(), b.size());
    // No tolerance, since a small drift is just what this looks for. The index locates it: value
    // 16 is 2 * 7 + 2, the z position of the third part.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "value " << i;
}

}  // namespace
