// The toolkit's touch controls: the touch area's press flag and events, and the
// joystick, drag and offset controls that follow them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/control/drag_control.h"
#include "crowd/control/offset_control.h"
#include "crowd/control/touch_area.h"
#include "crowd/control/virtual_joystick.h"
#include "platform/input/input_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;
using ZBGameplay::PressType;
using ZBGameplay::TouchArea;

// Screen width in pixels. The controls report offsets as fractions of the width on both axes, so
// tests write distances as a fraction times this value: 0.1 is 50 px.
constexpr float kWidth = 500.0f;

// Records what a control tells its controllable.
template <class Interface>
class RecordingControllable : public engine::Component, public Interface {
public:
    // Keeps the value and also logs the call, so a test can check the offsets themselves or the
    // order of start, changed and stop.
    void ControlChanged(engine::Vector2 offset) override {
        offsets.push_back(offset);
        log.push_back("changed");
    }
    void ControlStop() override { log.push_back("stop"); }
    void ControlStart() override { log.push_back("start"); }
    // Grows by one for each ControlChanged, so its size counts the reports and an empty list means
    // the control stayed silent.
    std::vector<engine::Vector2> offsets;
    std::vector<std::string> log;
};

using JoyRecorder = RecordingControllable<ZBGameplay::IJoyControllable>;
using DragRecorder = RecordingControllable<ZBGameplay::IDragControllable>;
using OffsetRecorder = RecordingControllable<ZBGameplay::IOffsetControllable>;

// Fixture for the touch area and the three controls that follow it. Each test builds its own
// objects. The control tests need no TouchArea component: Press and Release set the static flag
// and send the event themselves, as listeners would see it from a real area. The flag and the
// screen size outlive a test, so they are reset before and after.
class TouchControlsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A flag left set by another test would make a new joystick start as if it were pressed.
        TouchArea::s_pressed = false;
        engine::Screen::SetSize(static_cast<int>(kWidth), 1000);
        input = &engine::InputSystem::Of(*world);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        TouchArea::s_pressed = false;
        engine::Screen::SetSize(540, 960);
    }
    // Moves the pointer to (x, y) and runs a frame.
    void PointerTo(float x, float y) {
        input->Push(InputEvent::Mouse(K::MouseMove, 0, {x, y}));
        Step();
    }
    // A press on the touch area at (x, y), after moving the pointer there.
    void Press(float x, float y) {
        // The controls take their centre or press point from the pointer's position when DOWN
        // arrives, so the pointer has to be moved, and a frame run, before the event.
        PointerTo(x, y);
        TouchArea::s_pressed = true;
        TouchArea::SendInputEvent(PressType::DOWN);
    }
    // No frame is run here. Controls answer the UP event inside the call, so "stop" can be checked
    // as soon as this returns.
    void Release() {
        TouchArea::s_pressed = false;
        TouchArea::SendInputEvent(PressType::UP);
    }
    engine::InputSystem* input = nullptr;
};

// A listener for the static input event. It is bound by address, so each test ends the
// subscription before the log goes out of scope.
struct InputLog {
    std::vector<PressType> presses;
    void On(PressType p) { presses.push_back(p); }
};

TEST_F(TouchControlsTest, TouchAreaWithMultiTouchPressesForEveryFinger) {
    InputLog log;
    Subscription listening = TouchArea::Input.Connect(ZBGameplay::InputEvent::Bind<&InputLog::On>(&log));
    auto* area = Make("Area")->AddComponent<TouchArea>();
    engine::PointerEventData first, second;
    first.pointerId = 1;
    second.pointerId = 2;
    // Each finger sends its own DOWN, but the pressed state is a single flag. Lifting the second
    // finger therefore clears it, although the first was never lifted.
    area->OnPointerDown(first);
    area->OnPointerDown(second);
    EXPECT_TRUE(TouchArea::IsInputDown());
    area->OnPointerUp(second);
    EXPECT_FALSE(TouchArea::IsInputDown());
    EXPECT_EQ(log.presses, (std::vector<PressType>{PressType::DOWN, PressType::DOWN, PressType::UP}));
    listening.reset();
}

TEST_F(TouchControlsTest, TouchAreaWithoutMultiTouchFollowsTheFirstFingerOnly) {
    InputLog log;
    Subscription listening = TouchArea::Input.Connect(ZBGameplay::InputEvent::Bind<&InputLog::On>(&log));
    auto* area = Make("Area")->AddComponent<TouchArea>();
    // With multi-touch off, the area remembers the id of the finger that pressed first. Until that
    // finger goes up, another finger's down and up change neither the flag nor the log.
    area->m_supportMultiTouch = false;
    engine::PointerEventData first, second;
    first.pointerId = 1;
    second.pointerId = 2;
    area->OnPointerDown(first);
    area->OnPointerDown(second);  // ignored while the first is down
    area->OnPointerUp(second);    // not the remembered finger
    EXPECT_TRUE(TouchArea::IsInputDown());
    area->OnPointerUp(first);
    EXPECT_FALSE(TouchArea::IsInputDown());
    EXPECT_EQ(log.presses, (std::vector<PressType>{PressType::DOWN, PressType::UP}));
    listening.reset();
}

TEST_F(TouchControlsTest, DisablingAPressedTouchAreaReleases) {
    InputLog log;
    Subscription listening = TouchArea::Input.Connect(ZBGameplay::InputEvent::Bind<&InputLog::On>(&log));
    auto* area = Make("Area")->AddComponent<TouchArea>();
    area->OnPointerDown(engine::PointerEventData{});
    // Disabling acts as the release that would otherwise never arrive: it clears the flag and
    // sends UP, so listeners are not left in the pressed state. The second disable finds the flag
    // clear and sends nothing.
    area->SetEnabled(false);
    EXPECT_FALSE(TouchArea::IsInputDown());
    area->SetEnabled(true);
    area->SetEnabled(false);  // not pressed: nothing more
    EXPECT_EQ(log.presses, (std::vector<PressType>{PressType::DOWN, PressType::UP}));
    listening.reset();
}

TEST_F(TouchControlsTest, JoystickIsSilentInsideTheDeadZoneUntilItFirstLeavesIt) {
    engine::GameObject* go = Make("Stick");
    auto* recorder = go->AddComponent<JoyRecorder>();
    auto* stick = go->AddComponent<ZBGameplay::VirtualJoystick>();
    Step();  // the stick finds the controllable on its own object
    Press(100.0f, 100.0f);
    // The press alone brings a start and no offset; the first ControlChanged waits until the dead
    // zone is left.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start"}));
    PointerTo(100.0f + 0.04f * kWidth, 100.0f);  // inside the dead zone (0.05)
    EXPECT_TRUE(recorder->offsets.empty());
    EXPECT_FALSE(stick->isMoving());
    // The dead zone reaches 0.05 * 500 = 25 px. The earlier move of 20 px stays inside it, and
    // this one of 50 px leaves it. From then on the stick counts as moving, which is why the later
    // return to 10 px is still reported as 0.02.
    PointerTo(100.0f + 0.1f * kWidth, 100.0f);
    ASSERT_EQ(recorder->offsets.size(), 1u);
    EXPECT_NEAR(recorder->offsets.back().x, 0.1f, 1e-5f);
    // Back inside the dead zone it keeps reporting the small offset.
    PointerTo(100.0f + 0.02f * kWidth, 100.0f);
    ASSERT_EQ(recorder->offsets.size(), 2u);
    EXPECT_NEAR(recorder->offsets.back().x, 0.02f, 1e-5f);
    Release();
    EXPECT_EQ(recorder->log.back(), "stop");
    EXPECT_FALSE(stick->isDown());
    // After the release the pointer still moves, but the stick is no longer down and the count
    // stays at two.
    PointerTo(300.0f, 300.0f);
    EXPECT_EQ(recorder->offsets.size(), 2u);
}

TEST_F(TouchControlsTest, JoystickCentreFollowsAFingerBeyondTheFollowDistance) {
    engine::GameObject* go = Make("Stick");
    auto* recorder = go->AddComponent<JoyRecorder>();
    auto* stick = go->AddComponent<ZBGameplay::VirtualJoystick>();
    stick->m_factor = 2.0f;
    Step();
    Press(100.0f, 100.0f);
    // The finger is 250 px, or 0.5, above the centre, while the stick reaches 0.3. The centre is
    // pulled along by the remaining 0.2, from y = 100 to 200. The factor applies after the clamp:
    // 0.3 * 2 = 0.6, where scaling first would have been clamped to 0.3.
    PointerTo(100.0f, 100.0f + 0.5f * kWidth);
    ASSERT_EQ(recorder->offsets.size(), 1u);
    EXPECT_NEAR(recorder->offsets.back().y, 2.0f * 0.3f, 1e-5f);  // clamped to the follow distance, times the factor
    EXPECT_NEAR(stick->centre().y, 100.0f + 0.2f * kWidth, 1e-3f);
    // From the dragged centre, a small move back already points down.
    PointerTo(100.0f, 100.0f + 0.1f * kWidth);
    EXPECT_LT(recorder->offsets.back().y, 0.0f);
}

TEST_F(TouchControlsTest, JoystickResetReportsZeroAndRecentres) {
    engine::GameObject* go = Make("Stick");
    auto* recorder = go->AddComponent<JoyRecorder>();
    auto* stick = go->AddComponent<ZBGameplay::VirtualJoystick>();
    Step();
    Press(100.0f, 100.0f);
    PointerTo(200.0f, 100.0f);
    // The zero offset is reported within the call, without waiting for a frame, and the centre
    // moves to the current pointer and not back to the press point.
    stick->ResetStickPosition();
    EXPECT_EQ(recorder->offsets.back(), engine::Vector2::zero());
    EXPECT_EQ(stick->centre(), (engine::Vector3{200.0f, 100.0f, 0.0f}));
}

TEST_F(TouchControlsTest, JoystickStartingWhileTheAreaIsPressedActsAsAPress) {
    PointerTo(50.0f, 50.0f);
    // The flag is raised before the stick exists and no DOWN event is sent, so the stick can only
    // learn of the press by checking the flag when it starts.
    TouchArea::s_pressed = true;
    engine::GameObject* go = Make("Stick");
    auto* recorder = go->AddComponent<JoyRecorder>();
    auto* stick = go->AddComponent<ZBGameplay::VirtualJoystick>();
    Step();
    EXPECT_TRUE(stick->isDown());
    EXPECT_EQ(recorder->log.front(), "start");
}

TEST_F(TouchControlsTest, JoystickWithoutControllableIgnoresPresses) {
    auto* stick = Make("Stick")->AddComponent<ZBGameplay::VirtualJoystick>();
    Step();
    Press(10.0f, 10.0f);
    // With nobody to steer, the stick drops the press altogether and does not even record itself
    // as down.
    EXPECT_FALSE(stick->isDown());
}

TEST_F(TouchControlsTest, JoystickDisabledOrDestroyedWhileDownStopsItsControllable) {
    engine::GameObject* controllable = Make("Controllable");
    auto* recorder = controllable->AddComponent<JoyRecorder>();
    auto* stick = Make("Stick")->AddComponent<ZBGameplay::VirtualJoystick>();
    // The recorder sits on another object, where the stick would not find it by itself, so it is
    // registered by hand. False asks for one report per frame, true for one per physics step.
    stick->RegisterControllable(recorder, false);
    Step();
    Press(10.0f, 10.0f);
    // The controllable must get its stop even though no UP event comes, or it would go on moving.
    // Disabling also ends the stick's subscription.
    stick->SetEnabled(false);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "stop"}));
    Press(10.0f, 10.0f);  // no longer listening
    EXPECT_EQ(recorder->log.size(), 2u);
    stick->SetEnabled(true);
    Press(10.0f, 10.0f);
    // Destruction takes effect in the following step, and it owes the controllable a stop just as
    // disabling does.
    world->Destroy(&stick->gameObject());
    Step();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "stop", "start", "stop"}));
}

TEST_F(TouchControlsTest, JoystickForgetsADestroyedControllable) {
    engine::GameObject* controllable = Make("Controllable");
    auto* recorder = controllable->AddComponent<JoyRecorder>();
    auto* stick = Make("Stick")->AddComponent<ZBGameplay::VirtualJoystick>();
    stick->RegisterControllable(recorder, false);
    Step();
    // The controllable dies before the stick. Afterwards the stick behaves like one that never had
    // a controllable and ignores the press.
    world->Destroy(controllable);
    Step();
    Press(10.0f, 10.0f);  // would call into freed memory if it were remembered
    EXPECT_FALSE(stick->isDown());
}

TEST_F(TouchControlsTest, JoystickOnFixedUpdateReportsPerPhysicsStep) {
    engine::GameObject* go = Make("Stick");
    auto* recorder = go->AddComponent<JoyRecorder>();
    auto* stick = go->AddComponent<ZBGameplay::VirtualJoystick>();
    stick->RegisterControllable(recorder, true);
    Step();
    Press(0.0f, 0.0f);
    input->Push(InputEvent::Mouse(K::MouseMove, 0, {200.0f, 0.0f}));
    // One pointer move and one frame of 0.1 s contain five physics steps of 0.02 s. Reporting per
    // frame would give a single offset here.
    Step(1, 0.1f);  // five physics steps of 1/50 s
    EXPECT_EQ(recorder->offsets.size(), 5u);
}

TEST_F(TouchControlsTest, DragControlReportsTheMovementOfEachFrame) {
    engine::GameObject* go = Make("Drag");
    auto* recorder = go->AddComponent<DragRecorder>();
    auto* drag = go->AddComponent<ZBGameplay::DragControl>();
    drag->RegisterControllable(recorder);
    Step();
    Press(100.0f, 100.0f);
    // The dead zone is measured from the press point: 20 px is still inside the 25 px limit.
    PointerTo(100.0f + 0.04f * kWidth, 100.0f);  // within the dead zone of the press point
    EXPECT_TRUE(recorder->offsets.empty());
    PointerTo(100.0f + 0.1f * kWidth, 100.0f);
    ASSERT_EQ(recorder->offsets.size(), 1u);
    // The first report covers the whole way from the press point. Measured from the previous frame
    // it would be 0.1 - 0.04 = 0.06, so the distance covered inside the dead zone is not lost.
    EXPECT_NEAR(recorder->offsets.back().x, 0.1f, 1e-5f);
    PointerTo(100.0f + 0.12f * kWidth, 100.0f);
    ASSERT_EQ(recorder->offsets.size(), 2u);
    EXPECT_NEAR(recorder->offsets.back().x, 0.02f, 1e-5f);  // since the previous frame
    // A finger held still is reported as a zero movement. If the report were skipped, the last
    // offset would remain 0.02 and the controllable could keep using it.
    Step();
    EXPECT_EQ(recorder->offsets.back(), engine::Vector2::zero());
    Release();
    EXPECT_EQ(recorder->log.front(), "start");
    EXPECT_EQ(recorder->log.back(), "stop");
}

TEST_F(TouchControlsTest, OffsetControlReportsTheOffsetFromThePressPoint) {
    engine::GameObject* go = Make("Offset");
    auto* recorder = go->AddComponent<OffsetRecorder>();
    auto* offset = go->AddComponent<ZBGameplay::OffsetControl>();
    offset->m_factor = 3.0f;
    offset->RegisterControllable(recorder);
    Step();
    Press(100.0f, 100.0f);
    PointerTo(100.0f, 100.0f + 0.1f * kWidth);
    // The offset is always taken from the press point and then scaled: 0.1 * 3 = 0.3 and 0.6 * 3 =
    // 1.8.
    PointerTo(100.0f, 100.0f + 0.6f * kWidth);  // no follow distance: not clamped
    ASSERT_EQ(recorder->offsets.size(), 2u);
    EXPECT_NEAR(recorder->offsets[0].y, 0.3f, 1e-5f);
    EXPECT_NEAR(recorder->offsets[1].y, 1.8f, 1e-5f);
    // The reset makes the current pointer position the new reference, and the next frame then
    // reports zero.
    offset->ResetOffset();
    Step();
    EXPECT_EQ(recorder->offsets.back(), engine::Vector2::zero());
    Release();
    EXPECT_FALSE(offset->isDown());
}

TEST_F(TouchControlsTest, ADisabledOffsetControlLeavesItsControllableAlone) {
    engine::GameObject* go = Make("Offset");
    auto* recorder = go->AddComponent<OffsetRecorder>();
    auto* offset = go->AddComponent<ZBGameplay::OffsetControl>();
    offset->RegisterControllable(recorder);
    Step();
    // Disabled after its first frame, so the control is already set up and must stop listening,
    // not merely fail to start.
    offset->SetEnabled(false);
    Press(100.0f, 100.0f);
    PointerTo(100.0f, 100.0f + 0.3f * kWidth);
    Release();
    EXPECT_TRUE(recorder->log.empty()) << "a disabled control drove its controllable";

    // Enabled again it follows the finger; disabled while down it stops the controllable.
    offset->SetEnabled(true);
    Press(100.0f, 100.0f);
    PointerTo(100.0f, 100.0f + 0.3f * kWidth);
    // Disabling while down sends the stop at once. The Release that follows must not add a second
    // one, which the final count of three entries checks.
    offset->SetEnabled(false);
    EXPECT_FALSE(offset->isDown());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "changed", "stop"}));
    Release();
    EXPECT_EQ(recorder->log.size(), 3u);
}

}  // namespace
