// Capsules against boxes, which have a contact routine of their own: a capsule rests
// on a floor at its height, stops at a wall one radius from its face, lies on a
// tilted slab, sits on a box with its side, and enters a trigger box it walks into.
#include <cmath>

#include "physics_fixture.h"

using namespace engine;

namespace {

class CapsuleBoxTest : public physics_test::PhysicsFixture {
protected:
    // A capsule standing up (radius 0.3, height 1.6), or lying along x.
    GameObject* Capsule(Vector3 at, bool lying = false) {
        GameObject* go = Make("Capsule");
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.6f);
        if (lying) capsule->SetDirection(0);
        return go;
    }
    Rigidbody* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody>(); }
};

TEST_F(CapsuleBoxTest, AStandingCapsuleRestsOnAFloorAtItsHeight) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* c = Capsule({0, 1.5f, 0});
    StepPhysics(150);
    EXPECT_NEAR(c->transform().position().y, 0.8f, 0.02f);
    EXPECT_NEAR(BodyOf(c)->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(CapsuleBoxTest, ALyingCapsuleRestsOnItsSide) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* c = Capsule({0, 1.0f, 0}, true);
    StepPhysics(150);
    EXPECT_NEAR(c->transform().position().y, 0.3f, 0.02f);
}

TEST_F(CapsuleBoxTest, ACapsuleDrivenIntoAWallStopsOneRadiusFromIt) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("Wall", {2.5f, 1, 0}, {1, 2, 6});
    GameObject* c = Capsule({0, 0.8f, 0});
    for (int i = 0; i < 100; ++i) {
        BodyOf(c)->AddForce({20, 0, 0});
        StepPhysics();
    }
    EXPECT_NEAR(c->transform().position().x, 2.0f - 0.3f, 0.03f);
    EXPECT_NEAR(c->transform().position().y, 0.8f, 0.03f);
}

TEST_F(CapsuleBoxTest, ItSlidesDownATiltedSlabInsteadOfSinkingIntoIt) {
    GameObject* slab = Box("Slab", {0, 0, 0}, {10, 1, 10});
    slab->transform().SetEulerAngles({0, 0, 20});  // the top falls towards -x
    GameObject* c = Capsule({0, 2.0f, 0});
    c->GetComponent<CapsuleCollider>()->SetFriction(0.0f);
    StepPhysics(40);
    // Above the slab's top face all along, and moving down the slope.
    const Vector3 p = c->transform().position();
    const float top = 0.5f / std::cos(20.0f * Mathf::Deg2Rad) - std::tan(20.0f * Mathf::Deg2Rad) * p.x;
    EXPECT_GT(p.y, top + 0.2f);
    EXPECT_LT(BodyOf(c)->velocity().x, -0.2f);
}

TEST_F(CapsuleBoxTest, WalkingIntoATriggerBoxIsAnEnter) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* zone = Box("Zone", {3, 1, 0}, {2, 2, 2}, false, true);
    GameObject* c = Capsule({0, 0.8f, 0});
    c->GetComponent<CapsuleCollider>()->SetFriction(0.0f);
    auto* probe = c->AddComponent<physics_test::ContactProbe>();
    BodyOf(c)->SetVelocity({3, 0, 0});
    StepPhysics(20);
    EXPECT_EQ(probe->Count("enter:Zone"), 0u) << "not there yet";
    StepPhysics(15);
    EXPECT_EQ(probe->Count("enter:Zone"), 1u);
    (void)zone;
}

}  // namespace
