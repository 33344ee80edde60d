// The leader's controller in a small world: a leader pawn, a crowd pawn, a finger.
#include "crowd/control/flock_player_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;

// Drives the leader's controller with touch events and reads the target velocity it gives its
// pawn. Input is queued, then a tick lets the controller turn the drag into a direction and
// throttle, scale it by the configured speed and shorten it where the leash demands. Game events
// decide whether that velocity is applied at all. Most cases stop at the requested velocity; the
// last fixture adds physics and a scripted finger to see a body follow it.
constexpr float kHeight = 960.0f;
// Length of one fixture tick. The leash test predicts a position with it, so it must match what
// Step() advances.
constexpr float kDt = 1.0f / 60.0f;

class FlockPlayerControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        // The config has to be in place before the controller's first tick, since the controller's
        // speed comes from it.
        auto config = std::make_unique<ConfigParams>();
        config->cursorMovementSpeed = kSpeed;
        config->charactersMovementSpeed = 5.0f;
        ConfigParams::SetInstance(std::move(config));
        input = &engine::InputSystem::Of(*world);
        Make("FlockManager")->AddComponent<FlockManager>();
        engine::GameObject* leaderObject = Make("Leader");
        leader = leaderObject->AddComponent<FlockAgentPawn>();
        controller = leaderObject->AddComponent<FlockPlayerController>();
        controller->m_pawn = leader;
        arrow = Make("Arrow");
        // Hidden at first, so that the start event showing it is a visible change.
        arrow->SetActive(false);
        controller->m_arrow = arrow;
        engine::GameObject* crowdObject = Make("Crowd");
        // One unit behind the leader, well inside the leash of 4, so ordinary drags keep their
        // full speed.
        crowdObject->transform().SetPosition({0.0f, 0.0f, -1.0f});
        crowd = crowdObject->AddComponent<FlockAgentPawn>();
        Step();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ConfigParams::ResetInstance();
    }
    // Every event uses touch id 1, so down, move and up belong to one finger. Nothing is seen
    // until the next Step().
    void Finger(K kind, float x, float y) { input->Push(InputEvent::Touch(kind, 1, {x, y})); }
    // Presses at the centre and drags up by fraction of the screen height.
    void DragUp(float fraction) {
        // The press gets a tick of its own, so the drag is measured from the screen centre. Larger
        // y is up: a fraction of 0.1 moves the finger from 480 to 576.
        Finger(K::TouchDown, 270.0f, 480.0f);
        Step();
        Finger(K::TouchMove, 270.0f, 480.0f + fraction * kHeight);
        Step();
    }

    static constexpr float kSpeed = 6.0f;
    engine::InputSystem* input = nullptr;
    FlockAgentPawn* leader = nullptr;
    FlockAgentPawn* crowd = nullptr;
    FlockPlayerController* controller = nullptr;
    engine::GameObject* arrow = nullptr;
};

TEST_F(FlockPlayerControllerTest, StickIsTrackedBeforeTheRoundButTheLeaderStaysStill) {
    EXPECT_EQ(controller->speed(), kSpeed);
    // No start event has been sent: the stick has a direction, but the pawn gets no velocity.
    DragUp(0.1f);
    EXPECT_TRUE(controller->pressing());
    EXPECT_NEAR(controller->direction().z, 1.0f, 1e-5f);
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
    EXPECT_FALSE(arrow->activeSelf());
}

struct DragCase {
    float fraction;
    float speedFraction;
};

class FlockPlayerControllerDragTest : public FlockPlayerControllerTest,
                                      public ::testing::WithParamInterface<DragCase> {};

TEST_P(FlockPlayerControllerDragTest, DragSetsTheLeadersTargetVelocity) {
    GameplayEvents::SendGameStartedEvent();
    // Checked without a tick, so the controller must react inside the event call.
    EXPECT_TRUE(arrow->activeSelf());
    DragUp(GetParam().fraction);
    engine::Vector3 v = leader->targetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, GetParam().speedFraction * kSpeed, 1e-2f);
}

// The dead zone ends at 25 / 1101 = 0.0227 of the height and full throttle starts near 0.0681. A
// drag of 0.0454 lies midway and gives half speed, 3 units/s; beyond 0.0681 the speed stays at 6.
INSTANTIATE_TEST_SUITE_P(Drags, FlockPlayerControllerDragTest,
                         ::testing::Values(DragCase{0.02f, 0.0f}, DragCase{0.0454f, 0.5f}, DragCase{0.0682f, 1.0f},
                                           DragCase{0.2f, 1.0f}));

TEST_F(FlockPlayerControllerTest, ReleaseStopsTheLeader) {
    GameplayEvents::SendGameStartedEvent();
    DragUp(0.1f);
    // Makes sure the leader was moving, so the zero after the release means something.
    EXPECT_GT(leader->targetVelocity().z, 0.0f);
    Finger(K::TouchUp, 270.0f, 580.0f);
    Step();
    EXPECT_FALSE(controller->pressing());
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockPlayerControllerTest, DragUpWithTheCameraTurnedNinetyDegreesMovesAlongWorldX) {
    engine::GameObject* cameraObject = Make("Camera");
    cameraObject->AddComponent<engine::Camera>();
    // Only the yaw may steer. If the pitch of 30 degrees counted, the forward speed would drop
    // from 6 to 6 * cos(30°) = 5.2.
    cameraObject->transform().SetEulerAngles({30.0f, 90.0f, 0.0f});
    // The camera came after the controller's first tick; it is picked up all the same.
    GameplayEvents::SendGameStartedEvent();
    DragUp(0.1f);
    engine::Vector3 v = leader->targetVelocity();
    EXPECT_NEAR(v.x, kSpeed, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(FlockPlayerControllerTest, TimeOutStopsTheLeaderForGoodAndAPauseSuspendsIt) {
    GameplayEvents::SendGameStartedEvent();
    DragUp(0.1f);
    GameplayEvents::SendGamePaused(true);
    // No finger event is sent from here on, so the touch stays down through the pause and the
    // leader resumes without a new press.
    Step();
    EXPECT_FALSE(controller->canMove());
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
    GameplayEvents::SendGamePaused(false);
    Step();
    EXPECT_TRUE(controller->canMove());
    EXPECT_GT(leader->targetVelocity().z, 0.0f);

    GameplayEvents::SendTimeOutEvent();
    EXPECT_FALSE(arrow->activeSelf());
    // Ending a pause restores movement above, but must not do so once time is out.
    GameplayEvents::SendGamePaused(false);
    Step();
    EXPECT_FALSE(controller->canMove());
    EXPECT_TRUE(controller->isTimeOut());
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockPlayerControllerTest, LeaderIsLeashedToItsNearestPawn) {
    // Full stick up at a speed that would take the leader from 3.9 to 4.2 units away.
    auto config = std::make_unique<ConfigParams>();
    // 0.3 units per tick, or 18 units/s.
    config->cursorMovementSpeed = 0.3f / kDt;
    config->charactersMovementSpeed = 5.0f;
    ConfigParams::SetInstance(std::move(config));
    engine::GameObject* other = Make("Leader2");
    auto* fast = other->AddComponent<FlockPlayerController>();
    fast->m_pawn = leader;
    // Both controllers drive the same pawn, so the first is switched off to keep it from
    // overwriting the target velocity. The new one is added after the config swap to pick up the
    // higher speed.
    controller->SetEnabled(false);
    // The leader stands at the origin and Leader2 carries no pawn, so this is the nearest one to
    // be leashed to.
    crowd->transform().SetPosition({0.0f, 0.0f, -3.9f});
    GameplayEvents::SendGameStartedEvent();
    DragUp(0.1f);
    // Where one tick at the requested velocity would end. Only 0.1 of the 0.3 units is left before
    // the leash, which cuts the speed to 6 units/s.
    engine::Vector3 end = leader->GetPosition() + leader->targetVelocity() * kDt;
    EXPECT_NEAR(end.z - crowd->GetPosition().z, 4.0f, 1e-3f);
}

TEST_F(FlockPlayerControllerTest, PressClaimedByTheUiDoesNotSteer) {
    GameplayEvents::SendGameStartedEvent();
    // Claims every press, wherever it lands.
    input->SetPressHitTest([](engine::Vector2) { return true; });
    DragUp(0.1f);
    EXPECT_FALSE(controller->pressing());
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
}

TEST_F(FlockPlayerControllerTest, PressOnTheBannerDoesNotSteer) {
    GameplayEvents::SendGameStartedEvent();
    engine::EventSystem::current()->SetSelectedGameObject(Make(FlockPlayerController::BANNER_OBJECT_NAME));
    DragUp(0.1f);
    EXPECT_FALSE(controller->pressing());
    // Another selected object must not block steering: the name decides, not the fact that
    // something is selected. The finger is lifted first because the check applies to a new press.
    engine::EventSystem::current()->SetSelectedGameObject(Make("some_button"));
    Finger(K::TouchUp, 270.0f, 480.0f);
    Step();
    DragUp(0.1f);
    EXPECT_TRUE(controller->pressing());
}

// Starts from the bare world, because physics has to be installed before the bodies are made.
// There is no second pawn, so no leash holds the leader back.
class FlockPlayerControllerRunTest : public testing_support::WorldFixture {};

TEST_F(FlockPlayerControllerRunTest, ScriptedDragRunsTheLeaderBodyForwardUntilTheFingerLifts) {
    engine::Screen::SetSize(540, 960);
    auto config = std::make_unique<ConfigParams>();
    config->cursorMovementSpeed = 6.0f;
    config->charactersMovementSpeed = 5.0f;
    ConfigParams::SetInstance(std::move(config));
    engine::InstallPhysics(*world);
    Make("FlockManager")->AddComponent<FlockManager>();
    engine::GameObject* leaderObject = Make("Leader");
    auto* body = leaderObject->AddComponent<engine::Rigidbody>();
    // There is no ground in this world; with gravity the body would fall.
    body->SetUseGravity(false);
    auto* leader = leaderObject->AddComponent<FlockAgentPawn>();
    leaderObject->AddComponent<FlockPlayerController>()->m_pawn = leader;
    std::string error;
    // Positions are fractions of the screen with y counted from the top, unlike the pixel events
    // above, so 0.5 to 0.3 is an upward drag. A fifth of the height is well past full throttle.
    auto finger = engine::ScriptedFinger::Parse(R"([{"t": 0.1, "type": "down", "x": 0.5, "y": 0.5},
                                                    {"t": 0.2, "type": "move", "x": 0.5, "y": 0.3},
                                                    {"t": 2.0, "type": "up"}])",
                                                "finger.json", error);
    ASSERT_TRUE(finger) << error;
    engine::InputSystem::Of(*world).SetSource(std::move(finger));
    GameplayEvents::SendGameStartedEvent();
    Step(119);  // to just before the lift at 2 s
    EXPECT_NEAR(leader->targetVelocity().z, 6.0f, 1e-3f);
    const engine::Vector3 beforeLift = leader->GetPosition();
    EXPECT_GT(beforeLift.z, 3.0f);  // the body has been chasing 6 units/s for 1.8 s
    EXPECT_NEAR(beforeLift.x, 0.0f, 0.05f);
    const float speedAtLift = body->velocity().magnitude();
    // 119 + 61 = 180 ticks, or 3 s, which leaves about one second after the lift for the body to
    // slow down.
    Step(61);
    // The finger is up: the leader is asked to stand, and its body slows down.
    EXPECT_EQ(leader->targetVelocity(), engine::Vector3::zero());
    EXPECT_LT(body->velocity().magnitude(), 0.5f * speedAtLift);
    ConfigParams::ResetInstance();
}

}  // namespace
