// The simple follower leader and the infinity control: steering from the pointer.
#include "crowd/control/player_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "crowd/control/infinity_controls.h"
#include "crowd/control/touch_area.h"
#include "crowd/control/virtual_joystick.h"
#include "crowd/flock/flock_lead.h"
#include "crowd/pawn/character_animator_controller.h"
#include "flow/config/config_params.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;
using ZBGameplay::PressType;
using ZBGameplay::TouchArea;

// Fixture for the joystick path: one object carries the joystick, the flock lead, the player
// controller and its animator controller, and no Rigidbody. Tests move the mouse through the input
// system, then set the static press flag and send a press event, which the joystick turns into
// calls on the controller. The press flag, the screen size and the config live outside the world,
// so SetUp gives them known values and TearDown puts them back.
class PlayerControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TouchArea::s_pressed = false;
        engine::Screen::SetSize(500, 1000);
        auto config = std::make_unique<ConfigParams>();
        config->m_movementSpeed = 10.0f;
        config->m_rotationSpeed = 5.0f;
        // The config has to be installed before the Step at the end of SetUp, because the
        // controller takes its speeds on its first tick.
        ConfigParams::SetInstance(std::move(config));
        input = &engine::InputSystem::Of(*world);
        engine::GameObject* go = Make("Player");
        joystick = go->AddComponent<ZBGameplay::VirtualJoystick>();
        lead = go->AddComponent<ZBGameplay::FlockLead>();
        controller = go->AddComponent<PlayerController>();
        controller->m_characterAnimatorController = go->AddComponent<CharacterAnimatorController>();
        // This first tick does the wiring: the joystick finds the controllable on its own object
        // and the controller reads its speeds. Without it the presses in the tests would reach
        // nobody.
        Step();
    }
    void TearDown() override {
        // The world goes first, so whatever runs during its teardown still finds the config and
        // the screen size of the test.
        WorldFixture::TearDown();
        ConfigParams::ResetInstance();
        TouchArea::s_pressed = false;
        engine::Screen::SetSize(540, 960);
    }
    void PointerTo(float x, float y) {
        input->Push(InputEvent::Mouse(K::MouseMove, 0, {x, y}));
        Step();
    }
    engine::InputSystem* input = nullptr;
    ZBGameplay::VirtualJoystick* joystick = nullptr;
    ZBGameplay::FlockLead* lead = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, RegistersWithItsJoystickAndItsFlockLead) {
    EXPECT_EQ(controller->movementSpeed(), 10.0f);
    EXPECT_EQ(controller->rotationSpeed(), 5.0f);
    // The lead refers to the controller through its IFlockLead base. The cast yields that base
    // pointer, whose address may differ from the controller's own.
    EXPECT_EQ(lead->flockLead(), static_cast<ZBGameplay::IFlockLead*>(controller));
    EXPECT_EQ(&controller->GetTransform(), &controller->transform());
    EXPECT_EQ(controller->GetVelocity(), engine::Vector3::zero());  // no body
}

TEST_F(PlayerControllerTest, JoystickDrivesTheMoveDirection) {
    // The stick takes its centre from where the pointer is when DOWN arrives, so the pointer must
    // be in place before the press.
    PointerTo(100.0f, 100.0f);
    TouchArea::s_pressed = true;
    TouchArea::SendInputEvent(PressType::DOWN);
    EXPECT_TRUE(controller->canMove());
    // Both axes are divided by the screen width: 50 px right is 50 / 500 = 0.1 and 100 px up is
    // 100 / 500 = 0.2. Dividing the second by the height of 1000 would give 0.1. Stick y becomes
    // world z, and the move direction's y stays 0.
    PointerTo(100.0f + 0.1f * 500.0f, 100.0f + 0.2f * 500.0f);
    EXPECT_NEAR(controller->moveDirection().x, 0.1f, 1e-5f);
    EXPECT_EQ(controller->moveDirection().y, 0.0f);
    EXPECT_NEAR(controller->moveDirection().z, 0.2f, 1e-5f);
    TouchArea::s_pressed = false;
    TouchArea::SendInputEvent(PressType::UP);
    EXPECT_FALSE(controller->canMove());
}

TEST_F(PlayerControllerTest, ControlWithoutABodyChangesNothingInPhysicsSteps) {
    // The control calls are made directly, past the joystick. The fixture's object has no
    // Rigidbody, so there is nothing to accelerate and the position has to stay at the origin.
    controller->ControlStart();
    controller->ControlChanged({0.0f, 1.0f});
    Step(3);
    EXPECT_EQ(controller->transform().position(), engine::Vector3::zero());
}

TEST_F(PlayerControllerTest, EachPhysicsStepAcceleratesAlongTheStickAndTurnsTowardsIt) {
    engine::InstallPhysics(*world);
    engine::GameObject* go = Make("Body");
    // The body must be on the object before the controller is added, since the controller looks
    // for it when it is created.
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* player = go->AddComponent<PlayerController>();
    Step();  // the player takes its body on creation and its speeds on its first tick
    player->ControlStart();
    player->ControlChanged({1.0f, 0.0f});
    // One world step of exactly the fixed delta gives one physics step. Speed gained is 10 * 0.02
    // = 0.2 units/s along +x. Facing +x means a yaw of 90 degrees, and 5 * 0.02 = 0.1 of that turn
    // is 9 degrees.
    world->Step(engine::Time::kFixedDeltaTime);
    // 10 units/s² for one 1/50 s step; a tenth of the turn (5 per second).
    EXPECT_NEAR(body->velocity().x, 10.0f * engine::Time::kFixedDeltaTime, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 9.0f, 0.05f);
    EXPECT_NEAR(player->GetVelocity().x, body->velocity().x, 1e-6f);
    player->ControlStop();
    // Sampled after the stop, so the comparison covers the next step alone: stopping adds no push,
    // and it does not brake the body either.
    engine::Vector3 before = body->velocity();
    world->Step(engine::Time::kFixedDeltaTime);
    EXPECT_NEAR(body->velocity().x, before.x, 1e-4f);  // no more push once stopped
}

// Fixture for a control that reads mouse events straight from the input system, so no touch area
// and no config are set up. The object has no body; the test that needs one builds its own.
class InfinityControlsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(500, 1000);
        input = &engine::InputSystem::Of(*world);
        controls = Make("Infinity")->AddComponent<ZBGameplay::InfinityControls>();
        Step();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(540, 960);
    }
    engine::InputSystem* input = nullptr;
    ZBGameplay::InfinityControls* controls = nullptr;
};

TEST_F(InfinityControlsTest, DirectionPointsFromThePressToTheFingerOnTheGround) {
    // The press point becomes the origin of the direction, which is why the direction is still
    // zero after this frame. Moving 100 px up then gives 100 / 1000 = 0.1 of the height, and
    // normalizing turns that into z = 1.
    input->Push(InputEvent::Mouse(K::MouseDown, 0, {250.0f, 500.0f}));
    Step();
    EXPECT_EQ(controls->GetMoveDirecrtion(), engine::Vector3::zero());
    input->Push(InputEvent::Mouse(K::MouseMove, 0, {250.0f, 600.0f}));
    Step();
    EXPECT_NEAR(controls->GetMoveDirecrtion().z, 1.0f, 1e-5f);
    // Viewport units: 0.1 of the width right and 0.1 of the height up is diagonal.
    input->Push(InputEvent::Mouse(K::MouseMove, 0, {300.0f, 600.0f}));
    Step();
    EXPECT_NEAR(controls->GetMoveDirecrtion().x, controls->GetMoveDirecrtion().z, 1e-5f);
    EXPECT_EQ(controls->GetMoveDirecrtion().y, 0.0f);
    input->Push(InputEvent::Mouse(K::MouseUp, 0, {300.0f, 600.0f}));
    Step();
    EXPECT_EQ(controls->GetMoveDirecrtion(), engine::Vector3::zero());
    EXPECT_EQ(controls->GetSpeed(), 10.0f);
}

TEST_F(InfinityControlsTest, HeldStickPushesTheBodyAndInvertFlipsIt) {
    engine::InstallPhysics(*world);
    // The sign is the one expected for the x velocity when the finger is dragged to the right.
    struct Case {
        ZBGameplay::Direction direction;
        float sign;
    } cases[] = {{ZBGameplay::Direction::NON_INVERT, 1.0f}, {ZBGameplay::Direction::INVERT, -1.0f}};
    for (const Case& c : cases) {
        engine::GameObject* go = Make("Pushed");
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* pushed = go->AddComponent<ZBGameplay::InfinityControls>();
        pushed->m_direction = c.direction;
        pushed->m_setLookAt = true;
        // Press and move get a frame each, so the drag is measured from (250, 500): 150 px to the
        // right and nothing upwards, a pure x push.
        input->Push(InputEvent::Mouse(K::MouseDown, 0, {250.0f, 500.0f}));
        Step();
        input->Push(InputEvent::Mouse(K::MouseMove, 0, {400.0f, 500.0f}));
        Step();
        world->Step(engine::Time::kFixedDeltaTime);
        EXPECT_GT(body->velocity().x * c.sign, 0.0f);
        EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
        // Half way (0.5 per step) towards facing along the push.
        float yaw = go->transform().eulerAngles().y;
        // A turn to the left shows as a yaw just below 360, so it is mirrored before the
        // comparison: 315 becomes 45.
        EXPECT_GT(c.sign > 0.0f ? yaw : 360.0f - yaw, 1.0f);
        // The finger is lifted and the object destroyed before the next case, which then starts
        // with a fresh press and a body at rest.
        input->Push(InputEvent::Mouse(K::MouseUp, 0, {400.0f, 500.0f}));
        Step();
        world->Destroy(go);
        Step();
    }
}

TEST_F(InfinityControlsTest, PressOnTheUiDoesNotSteer) {
    // The hit test claims every press for the UI. The same press and move give z = 1 in the
    // direction test, so the zero here comes from the hit test alone.
    input->SetPressHitTest([](engine::Vector2) { return true; });
    input->Push(InputEvent::Mouse(K::MouseDown, 0, {250.0f, 500.0f}));
    Step();
    input->Push(InputEvent::Mouse(K::MouseMove, 0, {250.0f, 600.0f}));
    Step();
    EXPECT_EQ(controls->GetMoveDirecrtion(), engine::Vector3::zero());
}

}  // namespace
