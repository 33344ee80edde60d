/*
 * Tests the moving parts of a level: doors, a revolving door, belts, a turntable, a slide, a
 * constant push and the decorations at the end of a round. Each test builds its prop in code,
 * steps the world by frames or by physics steps, and compares positions, speeds or layers with
 * values worked out from the settings. Many readings are taken as a difference from a value noted
 * after a few settling steps, so the exact step in which contact begins does not matter. One
 * physics step is 1/50 s, so 50 steps make one second. Several tests destroy the prop or its rider
 * midway to check that nothing stays behind.
 */
#include <cmath>

#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/gameplay_events.h"
#include "items/props/apply_constant_force.h"
#include "items/props/belt_stripes.h"
#include "items/props/circle_conveyor.h"
#include "items/props/conveyor_belt.h"
#include "items/props/front_doors.h"
#include "items/props/morph_decoration.h"
#include "items/props/revolving_door.h"
#include "items/props/slide.h"
#include "platform/core/quaternion.h"
#include "platform/render/mesh_renderer.h"
#include "props_fixture.h"
#include "round/game_manager.h"
#include "support/invariants.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LevelPropsTest : public props_test::PropsFixture {};

// --- front doors ---

struct DoorRig {
    GameObject* root;
    GameObject* left;
    GameObject* right;
    // Stands in the door list behind the two leaves, to show that entries after the second are
    // left where they are.
    GameObject* third;
    FrontDoors* doors;
};

// Awake is suspended while the doors are put together, so FrontDoors starts with its list, its
// distance and the closed positions already in place.
DoorRig MakeDoors(engine::World& world) {
    DoorRig r{};
    world.SuspendAwake();
    r.root = world.CreateGameObject("FrontDoors");
    auto child = [&](const char* name, Vector3 p) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetParent(&r.root->transform());
        go->transform().SetLocalPosition(p);
        return go;
    };
    r.left = child("Left", {-0.5f, 0.0f, 0.2f});
    r.right = child("Right", {0.5f, 0.0f, 0.2f});
    r.third = child("Frame", {0.0f, 2.0f, 0.0f});
    r.doors = r.root->AddComponent<FrontDoors>();
    // The order matters: the first entry slides towards -x and the second towards +x.
    r.doors->m_doors = {r.left, r.right, r.third};
    r.doors->m_openingDistance = 2.0f;
    r.doors->m_openingDuration = 1.0f;
    // Both keys have slopes of 1, which makes the curve a straight line: a progress of 0.5 gives
    // half the distance. The expected positions below rely on this.
    r.doors->m_openingCurve = engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    world.ResumeAwake();
    world.Activate(*r.root);
    return r;
}

TEST_F(LevelPropsTest, FrontDoorsRestUntilOpenedThenSlideApartAlongTheirCurve) {
    DoorRig r = MakeDoors(*world);
    Step(10, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(r.left->transform().localPosition().x, -0.5f);
    // Progress is 1 while no opening is running, also before the first one. It does not tell
    // whether the doors are open.
    EXPECT_FLOAT_EQ(r.doors->openingProgress(), 1.0f);

    GameplayEvents::SendOpenFrontDoorsEvent();
    // 0.5 s of a 1 s opening over 2 units moves each leaf by 1 unit.
    Step(30, 1.0f / 60.0f);  // half way
    EXPECT_NEAR(r.doors->openingProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(r.left->transform().localPosition().x, -0.5f - 1.0f, 1e-3f);
    EXPECT_NEAR(r.right->transform().localPosition().x, 0.5f + 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.left->transform().localPosition().z, 0.2f);  // only x moves

    // 70 frames in all, about 1.17 s, run past the duration. The progress stops at 1 and the
    // leaves at 0.5 + 2 = 2.5 from the middle.
    Step(40, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(r.doors->openingProgress(), 1.0f);
    EXPECT_NEAR(r.left->transform().localPosition().x, -2.5f, 1e-4f);
    EXPECT_NEAR(r.right->transform().localPosition().x, 2.5f, 1e-4f);
    EXPECT_EQ(r.third->transform().localPosition(), Vector3(0.0f, 2.0f, 0.0f));  // beyond the second: not moved
}

TEST_F(LevelPropsTest, FrontDoorsOpenedAgainWhileOpeningStartOverFromClosed) {
    DoorRig r = MakeDoors(*world);
    GameplayEvents::SendOpenFrontDoorsEvent();
    Step(30, 1.0f / 60.0f);
    GameplayEvents::SendOpenFrontDoorsEvent();
    // 0.1 s after the second event the leaf is 0.2 from its closed place. Had it gone on from the
    // half-open position, it would be more than 1 unit away.
    Step(6, 1.0f / 60.0f);
    EXPECT_NEAR(r.doors->openingProgress(), 0.1f, 1e-4f);
    EXPECT_NEAR(r.left->transform().localPosition().x, -0.5f - 0.2f, 1e-3f);
}

TEST_F(LevelPropsTest, FrontDoorsStopListeningWhenDestroyed) {
    DoorRig r = MakeDoors(*world);
    // Compared with the count noted beforehand and not with 0, so other listeners to the same
    // event do not upset the test.
    const size_t before = GameplayEvents::OpenFrontDoors.SubscriberCount();
    world->Destroy(r.root);
    // The step lets the destruction take effect before the subscribers are counted.
    Step();
    EXPECT_EQ(GameplayEvents::OpenFrontDoors.SubscriberCount(), before - 1);
    GameplayEvents::SendOpenFrontDoorsEvent();  // nobody left to move
    Step();
}

// --- revolving door ---

struct RevolvingRig {
    GameObject* door;
    GameObject* wings;
    RevolvingDoor* revolving;
};

class RevolvingDoorTest : public LevelPropsTest {
protected:
    RevolvingRig MakeDoor(float maxSpeed) {
        RevolvingRig r{};
        r.door = Make("RevolvingDoor");
        // The trigger reaches 2 units to each side of the door, so x 1 is inside it and x 10 far
        // outside.
        TriggerBox(r.door, {4, 2, 4});
        r.wings = Make("Wings");
        r.wings->transform().SetParent(&r.door->transform());
        // Kinematic, so the wings turn only as the door tells them to and are not pushed round by
        // contacts.
        r.wings->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        r.revolving = r.door->AddComponent<RevolvingDoor>();
        r.revolving->m_maxRotationSpeed = maxSpeed;
        return r;
    }
    // A kinematic ball stays where the test puts it. The layer is what makes it a character for
    // the door.
    GameObject* Character(Vector3 p) {
        GameObject* c = Ball("Shopper", p);
        c->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        c->SetLayer(Layer("CharacterReference"));
        return c;
    }
    float WingsYaw(const RevolvingRig& r) { return r.wings->transform().eulerAngles().y; }
};

TEST_F(RevolvingDoorTest, SpinsUpWhilePushedAndSlowsToAStopAfter) {
    RevolvingRig r = MakeDoor(100.0f);
    GameObject* shopper = Character({10, 0, 0});
    StepPhysics(3);
    EXPECT_EQ(r.revolving->rotationSpeed(), 0.0f);  // nobody inside: still

    shopper->transform().SetPosition({1, 0, 0});
    StepPhysics(2);
    ASSERT_EQ(r.revolving->objectsInRange(), 1u);
    // Noted after the shopper is inside, because the door may already have sped up during the
    // steps in which the entry was found.
    const float s0 = r.revolving->rotationSpeed();
    StepPhysics(10);
    // The door gains its maximum speed once per second: 100 x 0.02 is 2 per step, so 20 in ten
    // steps.
    EXPECT_NEAR(r.revolving->rotationSpeed(), s0 + 10 * 100.0f * props_test::kStep, 1e-3f);
    StepPhysics(60);
    // Stops accelerating once at the maximum (the last step may overshoot a little).
    EXPECT_GE(r.revolving->rotationSpeed(), 100.0f);
    // The speed is compared before the gain is added, so it can pass 100 by less than one step's
    // gain of 2.
    EXPECT_LT(r.revolving->rotationSpeed(), 100.0f + 100.0f * props_test::kStep + 1e-3f);

    // The wings turn by speed * step about the vertical.
    const float yaw0 = WingsYaw(r);
    StepPhysics(5);
    // The yaw is read between 0 and 360. Adding 360 before taking the remainder keeps the
    // difference positive when the reading wraps; the turn itself is only about 10 degrees.
    const float turned = std::fmod(WingsYaw(r) - yaw0 + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 5 * r.revolving->rotationSpeed() * props_test::kStep, 0.05f);

    shopper->transform().SetPosition({10, 0, 0});
    StepPhysics(2);
    ASSERT_EQ(r.revolving->objectsInRange(), 0u);
    const float s1 = r.revolving->rotationSpeed();
    StepPhysics(10);
    EXPECT_NEAR(r.revolving->rotationSpeed(), s1 - 10 * 100.0f * props_test::kStep, 1e-3f);
    // Ten steps have taken off 20, and at 2 per step the remaining 80 or so is gone in about 40
    // steps. The other steps show that the speed does not pass below 0.
    StepPhysics(60);
    EXPECT_EQ(r.revolving->rotationSpeed(), 0.0f);  // reaches 0 and stays there
}

// The sign of the maximum sets the direction, and the size sets both the limit and the gain. The
// bounds are the mirror image of the positive case: -100 reached, and passed by at most one step
// of 2.
TEST_F(RevolvingDoorTest, NegativeMaximumSpinsTheOtherWay) {
    RevolvingRig r = MakeDoor(-100.0f);
    Character({0.5f, 0, 0});
    StepPhysics(80);
    EXPECT_LE(r.revolving->rotationSpeed(), -100.0f);
    EXPECT_GT(r.revolving->rotationSpeed(), -100.0f - 100.0f * props_test::kStep - 1e-3f);
}

TEST_F(RevolvingDoorTest, OnlyCharactersPushItAndACharacterDestroyedInsideLetsItSlow) {
    RevolvingRig r = MakeDoor(100.0f);
    // It has the same shape and lies in the same trigger as a shopper, but its layer is not the
    // character one.
    Ball("Crate", {0.5f, 0, 0});  // not a character
    StepPhysics(10);
    EXPECT_EQ(r.revolving->rotationSpeed(), 0.0f);
    GameObject* shopper = Character({-0.5f, 0, 0});
    StepPhysics(10);
    EXPECT_GT(r.revolving->rotationSpeed(), 0.0f);
    // The shopper disappears without walking out. The door must still drop it from its count, or
    // it would go on turning for somebody who is no longer there.
    world->Destroy(shopper);
    StepPhysics(200);
    EXPECT_EQ(r.revolving->objectsInRange(), 0u);
    EXPECT_EQ(r.revolving->rotationSpeed(), 0.0f);
}

// --- conveyor belt ---

class ConveyorTest : public LevelPropsTest {
protected:
    // The box is 1 high and centred at y -0.5, so the surface riders stand on is at y 0. It is 4
    // wide and runs 20 along z, its forward direction.
    ConveyorBelt* MakeBelt(ConveyorBelt::ObjectType type, float speed) {
        GameObject* belt = Make("Belt");
        belt->transform().SetPosition({0, -0.5f, 0});
        belt->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 20});
        belt->AddComponent<engine::MeshRenderer>();
        auto* c = belt->AddComponent<ConveyorBelt>();
        c->m_objectType = type;
        c->m_conveyorSpeed = speed;
        return c;
    }
    // A box dropped onto the belt's surface.
    GameObject* Parcel(Vector3 p, int layer = 0) {
        GameObject* go = Make("Parcel");
        go->SetLayer(layer);
        go->transform().SetPosition(p);
        // Without rotation the box cannot tumble when it lands, so its travel along z comes from
        // the belt alone.
        go->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        // Half its height is 0.25, so a parcel placed at y 0.3 falls 0.05 before it touches the
        // belt.
        go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return go;
    }
};

TEST_F(ConveyorTest, CarriesABodyAlongItsForwardAtItsSpeed) {
    ConveyorBelt* belt = MakeBelt(ConveyorBelt::ObjectType::CONVEYOR, 2.0f);
    GameObject* parcel = Parcel({0, 0.3f, 0});
    // Time to land and take up the belt's speed before the distance is measured.
    StepPhysics(20);
    ASSERT_EQ(belt->bodiesOnConveyor(), 1u);
    const float z0 = parcel->transform().position().z;
    StepPhysics(50);  // one second
    EXPECT_NEAR(parcel->transform().position().z - z0, 2.0f, 0.02f);
    EXPECT_NEAR(parcel->transform().position().x, 0.0f, 0.01f);
}

// One row of the table below; name becomes the last part of the test's name.
struct CarryCase {
    const char* name;
    ConveyorBelt::ObjectType type;
    const char* layer;  // nullptr: Default
    bool carried;
};

class ConveyorCarryTest : public ConveyorTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(ConveyorCarryTest, CarriesByKindOfBeltAndLayer) {
    const CarryCase& c = GetParam();
    ConveyorBelt* belt = MakeBelt(c.type, 2.0f);
    GameObject* parcel = Parcel({0, 0.3f, 0}, c.layer ? Layer(c.layer) : 0);
    StepPhysics(20);
    EXPECT_EQ(belt->bodiesOnConveyor(), c.carried ? 1u : 0u);
    const float z0 = parcel->transform().position().z;
    // 25 steps are half a second, so a carried body goes 2 x 0.5 = 1 unit and one that is not
    // carried stays where it landed.
    StepPhysics(25);
    EXPECT_NEAR(parcel->transform().position().z - z0, c.carried ? 1.0f : 0.0f, 0.02f);
}

// A conveyor carries goods but leaves ragdolls and characters alone, while a travelator carries
// these two as well. The last argument names the cases, and the test framework needs those names
// to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConveyorCarryTest,
    ::testing::Values(CarryCase{"ConveyorParcel", ConveyorBelt::ObjectType::CONVEYOR, nullptr, true},
                      CarryCase{"ConveyorRagdoll", ConveyorBelt::ObjectType::CONVEYOR, "Ragdoll", false},
                      CarryCase{"ConveyorCharacter", ConveyorBelt::ObjectType::CONVEYOR, "CharacterReference", false},
                      CarryCase{"TravelatorRagdoll", ConveyorBelt::ObjectType::TRAVELATOR, "Ragdoll", true},
                      CarryCase{"TravelatorCharacter", ConveyorBelt::ObjectType::TRAVELATOR, "CharacterReference",
                                true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ConveyorTest, ABodyTouchingTheConveyorFromTheSideIsNotCarried) {
    ConveyorBelt* belt = MakeBelt(ConveyorBelt::ObjectType::CONVEYOR, 2.0f);
    // Starts beyond the belt's edge at x -2 and level with the middle of its side, then moves
    // towards it. It meets the side wall and not the top, and lying against the side must not
    // count as riding.
    GameObject* side = Ball("Side", {-2.6f, -0.5f, 0});
    side->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
    StepPhysics(20);
    EXPECT_EQ(belt->bodiesOnConveyor(), 0u);
    EXPECT_NEAR(side->transform().position().z, 0.0f, 0.01f);
}

TEST_F(ConveyorTest, TravelatorScrollsItsSurfaceAtHalfItsSpeed) {
    ConveyorBelt* travelator = MakeBelt(ConveyorBelt::ObjectType::TRAVELATOR, 2.0f);
    ConveyorBelt* conveyor = MakeBelt(ConveyorBelt::ObjectType::CONVEYOR, 2.0f);
    // 60 frames are one second, so a speed of 2 gives an offset of 1, with a minus sign. The
    // conveyor next to it has the same speed but leaves its texture still.
    Step(60, 1.0f / 60.0f);
    EXPECT_NEAR(travelator->textureOffset().y, -1.0f, 1e-3f);
    // The offset kept by the belt also has to reach the material, or nothing would be seen to
    // move.
    EXPECT_NEAR(travelator->GetComponent<engine::MeshRenderer>()->sharedMaterial()->mainTextureOffset().y, -1.0f,
                1e-3f);
    EXPECT_EQ(conveyor->textureOffset().y, 0.0f);
}

TEST_F(ConveyorTest, TravelatorStripesMoveAtTheBeltsSpeedAndWrapRound) {
    ConveyorBelt* travelator = MakeBelt(ConveyorBelt::ObjectType::TRAVELATOR, 2.0f);
    std::vector<GameObject*> stripes;
    for (int i = 0; i < 4; ++i) {
        GameObject* s = Make("Stripe");
        // The false keeps the stripe's local position as it is, so it starts at the belt's own
        // centre.
        s->transform().SetParent(&travelator->transform(), false);
        stripes.push_back(s);
    }
    auto* look = travelator->gameObject().AddComponent<BeltStripes>();
    // Four stripes at a spacing of 2 fill the length of 8 exactly, so the gap stays even when one
    // wraps from the end to the start.
    look->m_length = 8.0f;
    look->m_spacing = 2.0f;
    // The first frame lays the stripes out, so positions are noted after it.
    Step(1, 1.0f / 60.0f);
    const float z0 = stripes[0]->transform().localPosition().z;
    Step(30, 1.0f / 60.0f);  // half a second: one unit along
    EXPECT_NEAR(stripes[0]->transform().localPosition().z - z0, 1.0f, 1e-3f);
    EXPECT_NEAR(stripes[1]->transform().localPosition().z - stripes[0]->transform().localPosition().z, 2.0f, 1e-3f);
    // In all, the stripes have moved about 4 units, half the belt, so those from the front half
    // have passed the end. The range is from -4 up to but not including 4, so the two ends are not
    // used at the same time.
    Step(90, 1.0f / 60.0f);
    for (GameObject* s : stripes) {
        EXPECT_GE(s->transform().localPosition().z, -4.0f);
        EXPECT_LT(s->transform().localPosition().z, 4.0f);
    }
}

TEST_F(ConveyorTest, BeltDestroyedUnderItsRidersLetsThemGo) {
    ConveyorBelt* belt = MakeBelt(ConveyorBelt::ObjectType::TRAVELATOR, 2.0f);
    GameObject* parcel = Parcel({0, 0.3f, 0});
    StepPhysics(20);
    ASSERT_EQ(belt->bodiesOnConveyor(), 1u);
    world->Destroy(&belt->gameObject());
    StepPhysics(2);
    // With gravity off and the speed at zero nothing else moves the parcel, so any movement along
    // z would come from a belt that still pushes it.
    parcel->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    parcel->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::zero());
    const float z0 = parcel->transform().position().z;
    StepPhysics(20);
    EXPECT_NEAR(parcel->transform().position().z, z0, 1e-3f);
}

// --- turntable ---

class TurntableTest : public LevelPropsTest {
protected:
    // Local scale 2, capsule radius 5: riders between 3 and 9.8 from the centre.
    CircleConveyor* MakeTurntable(float speed = 45.0f) {
        GameObject* go = Make("Turntable");
        go->transform().SetLocalScale({2, 2, 2});
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(5.0f);
        // A height of twice the radius makes the capsule a sphere, 10 units in radius at scale 2.
        // The riders' centres are at height 1, where the sphere still reaches about 9.95 from the
        // axis, so one at 9.9 is inside the trigger.
        capsule->SetHeight(10.0f);
        capsule->SetIsTrigger(true);
        surface = Make("Surface");
        surface->transform().SetPosition({0, -40, 0});  // out of the trigger: only the riders are tracked
        grip = surface->AddComponent<engine::BoxCollider>();
        // Well above the 0.6 expected on low-memory devices, so a change made by the turntable can
        // be seen.
        grip->SetFriction(2.0f);
        auto* t = go->AddComponent<CircleConveyor>();
        t->m_rotationSpeed = speed;
        t->m_stickySurface = surface;
        return t;
    }
    // Kinematic, so the turning table does not carry the rider away and its distance from the
    // centre stays as the test sets it.
    GameObject* Rider(float distance) {
        GameObject* go = Ball("Rider", {distance, 1.0f, 0});
        go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->SetLayer(Layer("Pawn"));
        return go;
    }
    // Null until MakeTurntable has run, which fills both pointers.
    GameObject* surface = nullptr;
    engine::BoxCollider* grip = nullptr;
};

// Pairs of riders stand 0.1 on either side of the inner edge at 3 and the outer edge at 9.8. Only
// those between the two edges change layer.
TEST_F(TurntableTest, RidersOnTheRimSwapLayerAndGetTheirOwnBack) {
    CircleConveyor* table = MakeTurntable();
    GameObject* centre = Rider(2.9f);
    GameObject* rimNear = Rider(3.1f);
    GameObject* rimFar = Rider(9.7f);
    GameObject* edge = Rider(9.9f);  // inside the trigger, past the rim
    StepPhysics(3);
    EXPECT_FLOAT_EQ(table->innerRadiusDistance(), 3.0f);
    const int pawn = Layer("Pawn"), riding = Layer("CircularConveyor");
    EXPECT_EQ(centre->layer(), pawn);
    EXPECT_EQ(rimNear->layer(), riding);
    EXPECT_EQ(rimFar->layer(), riding);
    EXPECT_EQ(edge->layer(), pawn);

    // Still inside the trigger and still tracked, yet it gets its layer back: the layer follows
    // the distance, not the entry and exit alone.
    rimNear->transform().SetPosition({2.0f, 1.0f, 0});  // onto the centre disc
    StepPhysics(2);
    EXPECT_EQ(rimNear->layer(), pawn);

    rimFar->transform().SetPosition({30.0f, 1.0f, 0});  // off the turntable
    StepPhysics(2);
    EXPECT_EQ(rimFar->layer(), pawn);
    // The one that left is forgotten. The centre, the edge and the moved rider are still inside,
    // whatever their layer.
    EXPECT_EQ(table->ridersTracked(), 3u);
}

TEST_F(TurntableTest, TurnsItsBodyAtItsSpeed) {
    CircleConveyor* table = MakeTurntable(45.0f);
    StepPhysics(2);
    const float yaw0 = table->transform().eulerAngles().y;
    StepPhysics(50);
    EXPECT_NEAR(std::fmod(table->transform().eulerAngles().y - yaw0 + 360.0f, 360.0f), 45.0f, 0.05f);
}

TEST_F(TurntableTest, DestroyedWithRidersOnItGivesThemTheirLayersBack) {
    CircleConveyor* table = MakeTurntable();
    GameObject* rider = Rider(5.0f);
    StepPhysics(3);
    ASSERT_EQ(rider->layer(), Layer("CircularConveyor"));
    // The riders live on after the table, so their layers have to be restored while it is being
    // destroyed; nothing would put them back later.
    world->Destroy(&table->gameObject());
    StepPhysics(1);
    EXPECT_EQ(rider->layer(), Layer("Pawn"));
}

TEST_F(TurntableTest, OnLowMemoryDevicesItNeitherTurnsNorGrips) {
    // Has to be set before the turntable is made, because the turntable reads it when it starts.
    CircleConveyor::s_systemMemoryMB = [] { return 1024; };
    CircleConveyor* table = MakeTurntable(45.0f);
    GameObject* rider = Rider(5.0f);
    StepPhysics(20);
    // The hook is static and would reach the turntables of later tests, so it is cleared before
    // the checks.
    CircleConveyor::s_systemMemoryMB = nullptr;
    EXPECT_FALSE(table->enabled());
    // The sticky surface falls back to ordinary friction, so riders slide on it as on any floor.
    EXPECT_FLOAT_EQ(grip->friction(), 0.6f);
    EXPECT_NEAR(table->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(rider->layer(), Layer("Pawn"));
}

// --- slide ---

class SlideTest : public LevelPropsTest {
protected:
    Slide* MakeSlide(float speed) {
        GameObject* go = Make("Slide");
        TriggerBox(go, {4, 4, 10});
        auto* s = go->AddComponent<Slide>();
        s->m_slideSpeed = speed;
        return s;
    }
    // A crowd pawn whose reference collider sits on the character layer.
    FlockAgentPawn* Shopper(Vector3 p, const char* tag = "Untagged") {
        // The pawn's fields, among them whether it is the player, must be set before it wakes.
        world->SuspendAwake();
        GameObject* go = Make("Shopper");
        go->SetLayer(Layer("CharacterReference"));
        go->SetTag(tag);
        go->transform().SetPosition(p);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<engine::CapsuleCollider>();
        auto* pawn = go->AddComponent<FlockAgentPawn>();
        pawn->m_rigidbody = body;
        // The tag and this flag are set together, so the player in these tests is marked as one in
        // both ways.
        pawn->m_controller = std::string(tag) == "Controller";
        world->ResumeAwake();
        world->Activate(*go);
        return pawn;
    }
};

TEST_F(SlideTest, KnocksOverPawnsThatEnterButNotThePlayer) {
    MakeSlide(5.0f);
    FlockAgentPawn* shopper = Shopper({20, 0, 0});
    FlockAgentPawn* player = Shopper({-20, 0, 0}, "Controller");
    // Both pawns begin outside the trigger and become active there, so the fall comes from
    // entering the slide and not from being created in it.
    StepPhysics(3);
    ASSERT_EQ(shopper->agentState(), AgentState::ACTIVE);
    shopper->transform().SetPosition({1, 0, 0});
    player->transform().SetPosition({-1, 0, 0});
    StepPhysics(2);
    EXPECT_EQ(shopper->agentState(), AgentState::DEAD);
    // The shopper stays inside for more than one step but falls once.
    EXPECT_EQ(shopper->fallCount(), 1);
    EXPECT_EQ(player->agentState(), AgentState::ACTIVE);
}

TEST_F(SlideTest, PushesBodiesDownWhateverTheirMass) {
    Slide* slide = MakeSlide(5.0f);
    GameObject* light = Ball("Light", {1, 0, 0});
    GameObject* heavy = Ball("Heavy", {-1, 0, 0});
    heavy->GetComponent<engine::Rigidbody>()->SetMass(20.0f);
    StepPhysics(3);
    ASSERT_EQ(slide->bodiesInside(), 2u);
    const float v0 = light->GetComponent<engine::Rigidbody>()->velocity().z;
    // 10 steps at an acceleration of 5 add 5 x 0.2 = 1 to the speed. The heavy ball reaches the
    // same speed, which a plain force would not give it at twenty times the mass.
    StepPhysics(10);
    EXPECT_NEAR(light->GetComponent<engine::Rigidbody>()->velocity().z - v0, 10 * 5.0f * props_test::kStep, 1e-3f);
    EXPECT_NEAR(heavy->GetComponent<engine::Rigidbody>()->velocity().z,
                light->GetComponent<engine::Rigidbody>()->velocity().z, 1e-3f);
}

// --- constant force ---

TEST_F(LevelPropsTest, ConstantForceAcceleratesItsBodyByForceOverMass) {
    // A force of 4 on a mass of 2 is an acceleration of 2, so one second adds a speed of 2. A unit
    // mass would not tell force and acceleration apart.
    GameObject* cart = Ball("Cart", {0, 0, 0});
    cart->GetComponent<engine::Rigidbody>()->SetMass(2.0f);
    cart->AddComponent<ApplyConstantForce>()->m_force = {4, 0, 0};
    Step(1, props_test::kStep);  // starts it
    const float v0 = cart->GetComponent<engine::Rigidbody>()->velocity().x;
    StepPhysics(50);
    EXPECT_NEAR(cart->GetComponent<engine::Rigidbody>()->velocity().x - v0, 2.0f, 1e-3f);
}

// --- end-of-round decorations ---

TEST_F(LevelPropsTest, DecorationsAppearOnePerCrowdMemberWhenTheTruckLeaves) {
    testing_support::ExpectLoggedErrors();
    Make("GameManager")->AddComponent<GameManager>();
    GameObject* truck = Make("Truck");
    std::vector<GameObject*> decorations;
    for (int i = 0; i < 5; ++i) {
        GameObject* d = Make("Decoration" + std::to_string(i));
        d->transform().SetParent(&truck->transform());
        d->AddComponent<MorphDecoration>();
        decorations.push_back(d);
    }
    // Added after the decorations are parented, because the manager collects and hides them at
    // once: the checks below come before the first step.
    auto* manager = truck->AddComponent<MorphDecorationManager>();
    EXPECT_EQ(manager->decorationCount(), 5u);
    for (GameObject* d : decorations) EXPECT_FALSE(d->activeSelf());
    Step();
    GameplayEvents::SendEndSequenceTruckStartDrivingAwayEvent();
    Step();
    // The first three of the five appear, in the order in which they were added. The test makes no
    // crowd of its own, so the number comes from the newly made GameManager.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(decorations[static_cast<size_t>(i)]->activeSelf(), i < 3) << i;
}

}  // namespace
