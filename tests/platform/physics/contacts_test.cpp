/*
 * Checks which contact callbacks the physics world sends, to whom and at what moment. ContactProbe
 * components record them as text: enter and exit for triggers, hit and unhit for solid contacts,
 * followed by the other object's name. Many cases fly a kinematic ball through a static trigger
 * zone and interfere on the way by changing layers, disabling, deactivating or destroying
 * something. The rest cover landing on solid ground, child colliders, exact repeatability, and
 * triggers that leave a passing body's speed alone.
 */
#include "physics_fixture.h"
#include "platform/core/project_settings.h"

using namespace engine;
using physics_test::ContactProbe;

namespace {

class ContactsTest : public physics_test::PhysicsFixture {
protected:
    // A static trigger zone at the origin and a kinematic ball that flies through it
    // along x, one unit per five steps.
    void SetUpFlyThrough() {
        zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, false, true);
        // Added before any other component on the zone, so it hears an enter first. The case with
        // DisableOnEnter relies on that order.
        zoneProbe = zone->AddComponent<ContactProbe>();
        ball = Sphere("Ball", {-3, 0, 0}, 0.25f);
        // Kinematic, so gravity does not pull it off the line and Fly alone decides where it is.
        ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
        ballProbe = ball->AddComponent<ContactProbe>();
    }
    // Moves first, then steps, so each step sees the new place. The shapes overlap while |x| < 0.5
    // + 0.25 = 0.75: from -3 the ball enters on step 12 (x = -0.6), sits at the centre after 15
    // and is out on step 19 (x = 0.8).
    void Fly(int steps) {
        for (int i = 0; i < steps; ++i) {
            ball->transform().Translate({0.2f, 0, 0});
            StepPhysics();
        }
    }
    // These four stay null until SetUpFlyThrough runs. The world owns the objects, so ball must
    // not be used once it has been destroyed.
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* ballProbe = nullptr;
};

TEST_F(ContactsTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    SetUpFlyThrough();
    Fly(30);
    // The exact count also rules out repeated enters while the ball is inside, and guards the
    // indexing below.
    ASSERT_EQ(zoneProbe->events.size(), 2u);
    EXPECT_EQ(zoneProbe->events[0].what, "enter:Ball");
    EXPECT_EQ(zoneProbe->events[1].what, "exit:Ball");
    ASSERT_EQ(ballProbe->events.size(), 2u);
    EXPECT_EQ(ballProbe->events[0].what, "enter:Zone");
    EXPECT_EQ(ballProbe->events[1].what, "exit:Zone");
}

TEST_F(ContactsTest, TriggerEnterComesAfterTheStepThatMadeTheOverlap) {
    SetUpFlyThrough();
    int64_t enteredAt = -1;
    for (int i = 0; i < 30 && enteredAt < 0; ++i) {
        ball->transform().Translate({0.2f, 0, 0});
        StepPhysics();
        if (!zoneProbe->events.empty()) enteredAt = zoneProbe->events[0].step;
    }
    ASSERT_GE(enteredAt, 0);
    // Sent at the end of that step (the step counter already counts it), with the
    // ball really overlapping: its surface reaches into the box.
    EXPECT_EQ(enteredAt, physics->stepCount());
    // The ball goes from -0.8 to -0.6 as it crosses the contact point at -0.75. The bounds, -0.75
    // to -0.05, accept that position with some room for a later enter.
    EXPECT_LE(ball->transform().position().x, -0.5f + 0.25f + 0.2f);
    EXPECT_GT(ball->transform().position().x, -0.5f - 0.25f);
}

TEST_F(ContactsTest, BoxesThatOnlyNearlyTouchAreNotAnEnter) {
    // Bounding boxes overlap (margins), shapes do not.
    Box("Zone", {0, 0, 0}, {1, 1, 1}, false, true)->AddComponent<ContactProbe>();
    // The ball's bounds start at 0.79 - 0.25 = 0.54, just 0.04 from the box's side at 0.5. The
    // box's edge is 0.29 away on both axes, about 0.41 in a straight line, which is more than the
    // radius of 0.25.
    GameObject* nearBall = Sphere("Ball", {0.79f, 0.79f, 0}, 0.25f);
    nearBall->GetComponent<Rigidbody>()->SetIsKinematic(true);
    auto* probe = nearBall->AddComponent<ContactProbe>();
    StepPhysics(5);
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(ContactsTest, IgnoredLayerPairsReportNothing) {
    SetUpFlyThrough();
    zone->SetLayer(20);
    ball->SetLayer(21);
    LayerCollisionMatrix::IgnoreLayerCollision(20, 21, true);
    Fly(30);
    // The matrix is shared by the whole process, so the pair is put back before the checks; left
    // ignored, it would leak into later tests.
    LayerCollisionMatrix::IgnoreLayerCollision(20, 21, false);
    EXPECT_TRUE(zoneProbe->events.empty());
    EXPECT_TRUE(ballProbe->events.empty());
}

TEST_F(ContactsTest, LayerChangeWhileInsideEndsTheOverlap) {
    SetUpFlyThrough();
    Fly(15);  // inside now
    ASSERT_EQ(zoneProbe->Count("enter:Ball"), 1u);
    LayerCollisionMatrix::IgnoreLayerCollision(22, 0, true);
    ball->SetLayer(22);
    // The ball does not move in this step, so the exit can come only from the layer change. The
    // pair has to stay ignored until the step is done.
    StepPhysics();
    LayerCollisionMatrix::IgnoreLayerCollision(22, 0, false);
    EXPECT_EQ(zoneProbe->Count("exit:Ball"), 1u);
}

TEST_F(ContactsTest, TwoStaticCollidersNeverReport) {
    Box("ZoneA", {0, 0, 0}, {1, 1, 1}, false, true)->AddComponent<ContactProbe>();
    // The two boxes overlap by 0.8 along x, but neither has a Rigidbody.
    auto* probe = Box("Wall", {0.2f, 0, 0}, {1, 1, 1})->AddComponent<ContactProbe>();
    StepPhysics(3);
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(ContactsTest, DisabledComponentsHearNothing) {
    SetUpFlyThrough();
    zoneProbe->SetEnabled(false);
    Fly(30);
    EXPECT_TRUE(zoneProbe->events.empty());
    // Disabling one listener silences that listener alone; the contact itself goes on and the
    // other side still hears both events.
    EXPECT_EQ(ballProbe->events.size(), 2u);
}

TEST_F(ContactsTest, DestroyingABodyInsideATriggerSendsOneExitWhileItIsAlive) {
    SetUpFlyThrough();
    Fly(15);
    ASSERT_EQ(zoneProbe->Count("enter:Ball"), 1u);
    world->Destroy(ball);
    Step(1, physics_test::kStep);  // destruction happens at the end of this frame
    ASSERT_EQ(zoneProbe->Count("exit:Ball"), 1u);
    // The collider was still registered when the exit was sent, never after.
    EXPECT_TRUE(zoneProbe->events.back().otherSimulated);
    StepPhysics(10);
    // Still the one enter and one exit: nothing more arrives about the destroyed ball.
    EXPECT_EQ(zoneProbe->events.size(), 2u);
}

TEST_F(ContactsTest, DeactivatingAnObjectInsideATriggerSendsItsExit) {
    SetUpFlyThrough();
    Fly(15);
    ball->SetActive(false);
    // No step runs in between: deactivating sends the exit at once.
    EXPECT_EQ(zoneProbe->Count("exit:Ball"), 1u);
    StepPhysics(3);
    ball->SetActive(true);
    StepPhysics();
    // The ball is still at the centre, so the first step after reactivation finds the overlap
    // again and counts it as a new enter.
    EXPECT_EQ(zoneProbe->Count("enter:Ball"), 2u);
}

// Destroys its own object's collider (immediately) when something enters.
class DisableOnEnter : public Component {
protected:
    // Switches off the collider that came in while its enter is still being delivered, so the
    // sender must cope with a contact that ends halfway through.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(ContactsTest, ColliderDisabledByAnEnterCallbackGetsNoLaterCallbacks) {
    SetUpFlyThrough();
    zone->AddComponent<DisableOnEnter>();
    Fly(30);
    // The zone's probe came first and saw the enter; the ball's collider went before
    // its own side was told, so the ball hears nothing at all.
    EXPECT_EQ(zoneProbe->Count("enter:Ball"), 1u);
    // Switching the collider off ends the overlap, and the zone, which was told of the enter, is
    // also told of the exit.
    EXPECT_EQ(zoneProbe->Count("exit:Ball"), 1u);
    EXPECT_TRUE(ballProbe->events.empty());
}

TEST_F(ContactsTest, CollisionEnterAndExitOnLandingAndLifting) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* landingBall = Sphere("Ball", {0, 1, 0}, 0.5f);
    auto* landingProbe = landingBall->AddComponent<ContactProbe>();
    StepPhysics(60);
    // The fall of 0.5 units takes about 16 of the 60 steps. Lying on the ground for the rest must
    // not count as further hits.
    ASSERT_EQ(landingProbe->Count("hit:Ground"), 1u);
    EXPECT_EQ(groundProbe->Count("hit:Ball"), 1u);
    // The landingBall fell onto the ground: it hit at about sqrt(2 g h) downwards, and the
    // contact normal points from the ground up to the landingBall.
    const Collision& c = landingProbe->lastCollision;
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    // Positive although the ball falls: it is the other side's velocity minus the ball's own, 0 -
    // (-3.1).
    EXPECT_NEAR(c.relativeVelocity.y, 3.1f, 0.4f);
    ASSERT_EQ(c.contactCount(), 1);
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);
    Rigidbody* rb = landingBall->GetComponent<Rigidbody>();
    // With gravity off, 5 units per second for 10 steps lifts the ball a full unit, well clear of
    // the ground.
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 5, 0});
    StepPhysics(10);
    EXPECT_EQ(landingProbe->Count("unhit:Ground"), 1u);
    EXPECT_EQ(groundProbe->Count("unhit:Ball"), 1u);
}

TEST_F(ContactsTest, ParentOfAChildColliderHearsItsContacts) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* body = Make("Body");
    body->transform().SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    auto* probe = body->AddComponent<ContactProbe>();
    GameObject* foot = Make("Foot");
    // False keeps the local pose, so the foot moves to the body's origin at height 1 instead of
    // staying at the world origin, already in the ground.
    foot->transform().SetParent(&body->transform(), false);
    foot->AddComponent<SphereCollider>()->SetRadius(0.5f);
    StepPhysics(60);
    // The body has no collider of its own; the foot's contact reaches it as the object that holds
    // the Rigidbody.
    EXPECT_EQ(probe->Count("hit:Ground"), 1u);
}

TEST_F(ContactsTest, SameInputsGiveBitIdenticalRuns) {
    auto run = [this] {
        // Replaces the fixture's world, which ends all objects of the previous run. The physics
        // pointer must be renewed right after, since Box and StepPhysics work on the current
        // world.
        world = std::make_unique<World>(7);
        physics = &InstallPhysics(*world);
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<GameObject*> crates;
        for (int i = 0; i < 12; ++i) {
            GameObject* c = Box("Crate",
                                {0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i),
                                 0.2f * static_cast<float>(i % 2)},
                                {1, 1, 1}, true);
            // Turns of 0 to 77 degrees about the vertical, with the uneven offsets, give an
            // irregular pile whose contacts would magnify a small difference between runs.
            c->transform().SetEulerAngles({0, 7.0f * static_cast<float>(i), 0});
            crates.push_back(c);
        }
        for (int i = 0; i < 120; ++i) {
            crates[0]->GetComponent<Rigidbody>()->AddForce({3, 0, 1});
            StepPhysics();
        }
        std::vector<float> state;
        for (GameObject* c : crates) {
            Vector3 p = c->transform().position();
            Quaternion q = c->transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared without tolerance, over 12 crates with 7 values each, 84 in all. A NaN fails too,
    // as it is not equal to itself.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

}  // namespace

namespace {

// Triggers report, they do not push: a body driven through a static trigger and through
// a trigger riding on another body keeps its speed.
class TriggerPassTest : public physics_test::PhysicsFixture {};

TEST_F(TriggerPassTest, ABodyMovesThroughTriggersWithoutSlowingDown) {
    engine::GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false, true);
    // The solid carrier's underside is at 1.0 and the ball's top at 0.3, so the ball passes below
    // without touching it.
    engine::GameObject* carrier = Box("Carrier", {3, 1.1f, 0}, {0.2f, 0.2f, 0.2f}, true);
    carrier->GetComponent<Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* sensor = Make("Sensor");
    sensor->transform().SetParent(&carrier->transform());
    auto* sensorShape = sensor->AddComponent<SphereCollider>();
    sensorShape->SetRadius(1.0f);
    sensorShape->SetIsTrigger(true);
    engine::GameObject* ball = Sphere("Ball", {-3, 0, 0}, 0.3f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({5, 0, 0});
    auto* probe = zone->AddComponent<ContactProbe>();
    StepPhysics(60);
    EXPECT_EQ(probe->Count("enter:Ball"), 1u);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
    // 60 steps at 5 units per second cover 6 units, from -3 to about 3, so the ball has left the
    // zone behind.
    EXPECT_GT(rb->position().x, 2.5f);
}

}  // namespace
