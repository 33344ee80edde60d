/*
 * Checks by simulation how a configurable joint holds a body. A case places a body, adds a joint,
 * steps the physics world and compares the resulting pose with the joint's settings. Where no
 * connected body is set, the joint holds to a point in the world; otherwise it holds to a point on
 * the other body, here a kinematic hand. The outcomes cover limited, locked and free axes, letting
 * go while running, and a joint that has no body to act on.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/configurable_joint.h"
#include "support/invariants.h"

using namespace engine;
using M = ConfigurableJointMotion;

namespace {

class JointTest : public physics_test::PhysicsFixture {
protected:
    GameObject* Weight(Vector3 pos) {
        GameObject* go = Sphere("Weight", pos, 0.1f);
        return go;
    }
    // Gives the three linear axes the same motion and leaves the angular ones at their defaults.
    // The limit matters for Limited; callers using Locked or Free pass 0.
    ConfigurableJoint* Joint(GameObject* go, M linear, float limit, float contactDistance = 0.0f) {
        auto* j = go->AddComponent<ConfigurableJoint>();
        j->SetXMotion(linear);
        j->SetYMotion(linear);
        j->SetZMotion(linear);
        j->SetLinearLimit({limit, 0.0f, contactDistance});
        return j;
    }
};

struct LimitCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    float limit;
    float contactDistance;
    Vector3 push;  // continuous force besides gravity
};

class JointLimitCases : public JointTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(JointLimitCases, LimitedBodyStaysWithinTheLimitOnEveryAxis) {
    const LimitCase& c = GetParam();
    GameObject* w = Weight({0, 5, 0});
    ConfigurableJoint* j = Joint(w, M::Limited, c.limit, c.contactDistance);
    Rigidbody* rb = w->GetComponent<Rigidbody>();
    float worst = 0.0f;
    for (int i = 0; i < 200; ++i) {
        rb->AddForce(c.push);
        StepPhysics();
        Vector3 off = w->transform().position() - Vector3(0, 5, 0);
        // Keeps the largest offset on a single axis over the whole run, so a brief overshoot fails
        // even if the body comes back. HipJoint may reach 0.2 + 0 + 0.01 = 0.21, Loose 0.5 + 0.05
        // + 0.01 = 0.56.
        worst = std::fmax(worst, std::fmax(std::fabs(off.x), std::fmax(std::fabs(off.y), std::fabs(off.z))));
    }
    // Solver slack is a few millimetres at most.
    EXPECT_LE(worst, c.limit + c.contactDistance + 0.01f);
    // Gravity drags it down to the limit, not short of it.
    EXPECT_NEAR(w->transform().position().y, 5.0f - c.limit, 0.02f);
    EXPECT_TRUE(j->simulated());
}

INSTANTIATE_TEST_SUITE_P(Cases, JointLimitCases,
                         ::testing::Values(LimitCase{"HipJoint", 0.2f, 0.0f, {0, 0, 0}},
                                           LimitCase{"Loose", 0.5f, 0.05f, {0, 0, 0}},
                                           LimitCase{"PushedSideways", 0.3f, 0.0f, {20, 0, 10}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(JointTest, FreeMotionsDoNotHold) {
    GameObject* w = Weight({0, 5, 0});
    ConfigurableJoint* j = Joint(w, M::Free, 0.0f);
    // Half a second of free fall is about 1.2 units, which takes the weight from 5 to about 3.8.
    StepPhysics(25);
    EXPECT_LT(w->transform().position().y, 4.0f);
    EXPECT_TRUE(j->simulated());
}

TEST_F(JointTest, LockedJointCarriesTheBodyWithAMovingHand) {
    GameObject* hand = Sphere("Hand", {0, 2, 0}, 0.1f);
    Rigidbody* handBody = hand->GetComponent<Rigidbody>();
    handBody->SetIsKinematic(true);
    GameObject* item = Box("Item", {0.5f, 2, 0}, {0.4f, 0.4f, 0.4f}, true);
    ConfigurableJoint* j = item->AddComponent<ConfigurableJoint>();
    // In the item's own space: 0.5 - 0.5 = 0 puts the anchor at (0, 2, 0), the hand's centre, so
    // the joint starts without an error to correct.
    j->SetAnchor({-0.5f, 0, 0});
    j->SetConnectedBody(handBody);
    j->SetXMotion(M::Locked);
    j->SetYMotion(M::Locked);
    j->SetZMotion(M::Locked);
    for (int i = 0; i < 100; ++i) {
        // Over 100 steps the hand travels 2 units along x and 1 along z, far more than the 0.02 of
        // lag accepted below.
        hand->transform().Translate({0.02f, 0, 0.01f});
        StepPhysics();
    }
    // Auto-configured: the hand's own origin is the connected anchor.
    EXPECT_NEAR(j->connectedAnchor().magnitude(), 0.0f, 1e-5f);
    EXPECT_LT(Vector3::Distance(j->worldAnchor(), j->worldConnectedAnchor()), 0.02f);
    EXPECT_LT(Vector3::Distance(j->worldAnchor(), hand->transform().position()), 0.02f);
}

TEST_F(JointTest, ExplicitConnectedAnchorIsUsed) {
    GameObject* w = Weight({0, 5, 0});
    ConfigurableJoint* j = Joint(w, M::Locked, 0.0f);
    // Must be off for the point set next to count; otherwise the joint works out its connected
    // anchor itself. The weight starts one unit away, so the lock has to pull it over.
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor({1, 5, 0});  // world point without a connected body
    StepPhysics(100);
    EXPECT_NEAR(w->transform().position().x, 1.0f, 0.02f);
    EXPECT_NEAR(w->transform().position().y, 5.0f, 0.02f);
}

TEST_F(JointTest, LockedAngularMotionStopsSpinning) {
    GameObject* w = Box("Spinner", {0, 5, 0}, {1, 1, 1}, true);
    ConfigurableJoint* j = Joint(w, M::Locked, 0.0f);
    j->SetAngularXMotion(M::Locked);
    j->SetAngularYMotion(M::Locked);
    j->SetAngularZMotion(M::Locked);
    Rigidbody* rb = w->GetComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) {
        rb->AddTorque({0, 30, 0});
        StepPhysics();
    }
    EXPECT_LT(Quaternion::Angle(w->transform().rotation(), Quaternion::identity()), 2.0f);
}

TEST_F(JointTest, DisconnectingAndFreeingLetsGo) {
    GameObject* hand = Sphere("Hand", {0, 2, 0}, 0.1f);
    hand->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* item = Weight({0.3f, 2, 0});
    ConfigurableJoint* j = Joint(item, M::Locked, 0.0f);
    j->SetConnectedBody(hand->GetComponent<Rigidbody>());
    StepPhysics(20);
    EXPECT_NEAR(item->transform().position().y, 2.0f, 0.02f);
    // Disconnecting alone would not drop the item: a locked joint without a connected body holds
    // to the world. The axes must be freed as well.
    j->SetConnectedBody(nullptr);
    j->SetXMotion(M::Free);
    j->SetYMotion(M::Free);
    j->SetZMotion(M::Free);
    StepPhysics(25);
    EXPECT_LT(item->transform().position().y, 1.0f);
}

TEST_F(JointTest, DestroyedConnectedBodyLeavesTheJointSlack) {
    GameObject* hand = Sphere("Hand", {0, 2, 0}, 0.1f);
    hand->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* item = Weight({0.3f, 2, 0});
    ConfigurableJoint* j = Joint(item, M::Locked, 0.0f);
    j->SetConnectedBody(hand->GetComponent<Rigidbody>());
    StepPhysics(10);
    // The axes stay Locked here, so the fall below shows that losing a connected body differs from
    // never having had one.
    world->Destroy(hand);
    StepPhysics(25);
    // Not pinned to the world where the hand was: it falls.
    EXPECT_EQ(j->connectedBody(), nullptr);
    EXPECT_LT(item->transform().position().y, 1.0f);
}

TEST_F(JointTest, JointWithoutABodyIsReported) {
    testing_support::ExpectLoggedErrors();
    Log::SetEcho(false);
    GameObject* go = Make("Loose");
    Joint(go, M::Locked, 0.0f);
    StepPhysics(2);
    // Restored before the assertions, because a failing ASSERT leaves the function at once and
    // would keep the echo off for later tests.
    Log::SetEcho(true);
    // Two steps but one error: the joint reports the problem once, not on each step.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("needs a Rigidbody"), std::string::npos);
}

}  // namespace
