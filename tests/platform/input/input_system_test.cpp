// The frame's input state built from raw events: flags per frame, the primary pointer,
// touches, keys and the pointer claim of the user interface.
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::InputEvent;
using K = engine::InputEvent::Kind;

class InputSystemTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        // The world owns the system; this pointer is good for as long as the fixture keeps this
        // world.
        input = &engine::InputSystem::Of(*world);
    }
    // These three helpers just queue an event. The flags, positions and key states change at the
    // next Step, so each test pushes first, steps, then reads.
    void Mouse(K kind, float x, float y, int button = 0) { input->Push(InputEvent::Mouse(kind, button, {x, y})); }
    void Finger(K kind, int64_t id, float x, float y) { input->Push(InputEvent::Touch(kind, id, {x, y})); }
    void Key(K kind, const std::string& key) { input->Push(InputEvent::Key(kind, key)); }
    // "P" pressed, "H" held, "R" released, "-" none, for button 0 this frame.
    std::string Flags() const {
        std::string s;
        if (input->PointerPressed()) s += "P";
        if (input->PointerHeld()) s += "H";
        if (input->PointerReleased()) s += "R";
        return s.empty() ? "-" : s;
    }
    engine::InputSystem* input = nullptr;
};

// SetUp has already installed the system, so a second call to Of must find that one and not
// replace it.
TEST_F(InputSystemTest, OfInstallsOneSystemPerWorld) {
    EXPECT_EQ(&engine::InputSystem::Of(*world), input);
    EXPECT_EQ(world->GetSystem<engine::InputSystem>(), input);
}

TEST_F(InputSystemTest, PressHoldReleaseFlagsFrameByFrame) {
    Mouse(K::MouseDown, 10, 20);
    Step();
    EXPECT_EQ(Flags(), "PH");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{10, 20}));
    Mouse(K::MouseMove, 30, 40);
    Step();
    EXPECT_EQ(Flags(), "H");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{30, 40}));
    // No event arrives in this frame: the held state lasts by itself, while the pressed flag
    // belonged to the first frame alone.
    Step();
    EXPECT_EQ(Flags(), "H");
    Mouse(K::MouseUp, 35, 45);
    Step();
    EXPECT_EQ(Flags(), "R");
    // The release brings its own position, and the pointer takes it even though no move came
    // before.
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{35, 45}));
    Step();
    EXPECT_EQ(Flags(), "-");
}

// Three events in one burst are spread over three frames: the first press, then its release, then
// the second press at (50, 60). Handled all at once, the first tap would be lost to a game that
// reads flags once a frame.
TEST_F(InputSystemTest, TapWithinOneFrameIsHeldForOneFrame) {
    Mouse(K::MouseDown, 10, 20);
    Mouse(K::MouseUp, 10, 20);
    Mouse(K::MouseDown, 50, 60);
    Step();
    EXPECT_EQ(Flags(), "PH");
    Step();
    EXPECT_EQ(Flags(), "R");
    Step();
    EXPECT_EQ(Flags(), "PH");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{50, 60}));
}

// A game usually reads the position when it sees the press. If the move were applied in the same
// frame, it would take the press to be at (90, 90) and not at (10, 20).
TEST_F(InputSystemTest, MoveInThePressFrameWaitsSoThePressKeepsItsPosition) {
    Mouse(K::MouseDown, 10, 20);
    Mouse(K::MouseMove, 90, 90);
    Step();
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{10, 20}));
    Step();
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{90, 90}));
    EXPECT_EQ(Flags(), "H");
}

TEST_F(InputSystemTest, HoverMovesThePointerWithoutPressing) {
    Mouse(K::MouseMove, 5, 6);
    Step();
    EXPECT_EQ(Flags(), "-");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{5, 6}));
}

TEST_F(InputSystemTest, OtherButtonsAreIndependentOfThePrimary) {
    Mouse(K::MouseDown, 1, 1, 1);
    Step();
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    // A press of button 1 must not look like the primary pointer going down.
    EXPECT_FALSE(input->GetMouseButton(0));
    EXPECT_FALSE(input->GetMouseButton(7));  // out of range reads up
    Mouse(K::MouseUp, 1, 1, 1);
    Step();
    EXPECT_TRUE(input->GetMouseButtonUp(1));
}

TEST_F(InputSystemTest, FirstFingerIsThePrimaryPointerAndLaterFingersAreTouchesOnly) {
    Finger(K::TouchDown, 7, 100, 100);
    Step();
    EXPECT_EQ(Flags(), "PH");
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].phase, engine::TouchPhase::Began);

    Finger(K::TouchDown, 8, 300, 300);
    // Queued behind another finger's press, yet applied in the same frame: a move waits for the
    // press of its own finger, not for others.
    Finger(K::TouchMove, 7, 110, 130);
    Step();
    EXPECT_EQ(Flags(), "H");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{110, 130}));
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->FindTouch(7)->phase, engine::TouchPhase::Moved);
    // The change since the last frame: 110 - 100 and 130 - 100.
    EXPECT_EQ(input->FindTouch(7)->deltaPosition, (engine::Vector2{10, 30}));
    EXPECT_EQ(input->FindTouch(8)->phase, engine::TouchPhase::Began);

    Finger(K::TouchMove, 8, 320, 300);  // a second finger does not move the pointer
    Step();
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{110, 130}));
    // A touch that got no event this frame turns Stationary; it does not stay Moved.
    EXPECT_EQ(input->FindTouch(7)->phase, engine::TouchPhase::Stationary);

    Finger(K::TouchUp, 7, 110, 130);
    Step();
    EXPECT_EQ(Flags(), "R");
    // A lifted finger stays in the list for its release frame, so its end can be seen, and is gone
    // in the next one, where just finger 8 is left.
    EXPECT_EQ(input->FindTouch(7)->phase, engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(input->touchCount(), 1);
    EXPECT_EQ(Flags(), "-");  // the remaining finger does not take over mid-press

    Finger(K::TouchUp, 8, 320, 300);
    // With finger 8 lifted earlier in the same queue no finger is down any more, so finger 9
    // becomes the primary pointer at once, in the frame of its press.
    Finger(K::TouchDown, 9, 50, 50);
    Step();
    EXPECT_EQ(Flags(), "PH");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{50, 50}));
}

TEST_F(InputSystemTest, MouseDoesNotFightAFingerForThePrimaryPointer) {
    Finger(K::TouchDown, 1, 100, 100);
    Step();
    // The mouse release comes while the finger is down. It must neither end the finger's press
    // nor, with the move after it, pull the pointer to (0, 0).
    Mouse(K::MouseUp, 0, 0);
    Mouse(K::MouseMove, 0, 0);
    Step();
    EXPECT_EQ(Flags(), "H");
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{100, 100}));
}

TEST_F(InputSystemTest, KeysPressHoldReleaseWithLowerCaseNames) {
    // Pushed in upper case and read back in lower case; the repeat below uses the lower-case name
    // and must count as the same key.
    Key(K::KeyDown, "A");
    Step();
    EXPECT_TRUE(input->GetKeyDown("a"));
    EXPECT_TRUE(input->GetKey("a"));
    EXPECT_TRUE(input->AnyKeyDown());
    Key(K::KeyDown, "a");  // a repeat changes nothing
    Step();
    EXPECT_FALSE(input->GetKeyDown("a"));
    EXPECT_TRUE(input->GetKey("a"));
    Key(K::KeyUp, "a");
    Step();
    EXPECT_TRUE(input->GetKeyUp("a"));
    EXPECT_FALSE(input->GetKey("a"));
    Step();
    EXPECT_FALSE(input->GetKeyUp("a"));
}

// The same rule as for a mouse tap: the release is put off by a frame so that the key is seen as
// held at least once.
TEST_F(InputSystemTest, KeyTappedWithinOneFrameIsReleasedTheNextFrame) {
    Key(K::KeyDown, "space");
    Key(K::KeyUp, "space");
    Key(K::KeyDown, "a");
    Step();
    EXPECT_TRUE(input->GetKeyDown("space"));
    EXPECT_FALSE(input->GetKeyUp("space"));
    // Events behind the deferred one keep their order.
    EXPECT_FALSE(input->GetKey("a"));
    Step();
    EXPECT_TRUE(input->GetKeyUp("space"));
    EXPECT_TRUE(input->GetKeyDown("a"));
}

TEST_F(InputSystemTest, ReleaseAllLetsGoOfEverythingHeld) {
    Mouse(K::MouseDown, 1, 1);
    Key(K::KeyDown, "a");
    Finger(K::TouchDown, 3, 5, 5);
    Step();
    // Takes effect at the next Step like pushed events do, so the game sees ordinary releases for
    // the button, the key and the touch and can finish what it had begun.
    input->ReleaseAll();
    Step();
    EXPECT_EQ(Flags(), "R");
    EXPECT_TRUE(input->GetKeyUp("a"));
    EXPECT_EQ(input->FindTouch(3)->phase, engine::TouchPhase::Ended);
}

TEST_F(InputSystemTest, PressOnTheUiIsClaimedUntilItsRelease) {
    // The test is asked about the place of the press: 950 is over 900 and claims it. The release
    // below comes at y = 100, outside the area, and the claim still holds, so a drag off a control
    // does not turn into game input halfway.
    input->SetPressHitTest([](engine::Vector2 p) { return p.y > 900.0f; });
    Mouse(K::MouseDown, 10, 950);
    Step();
    EXPECT_TRUE(input->PointerClaimed());
    Step();
    EXPECT_TRUE(input->PointerClaimed());
    Mouse(K::MouseUp, 10, 100);
    Step();
    EXPECT_TRUE(input->PointerClaimed());  // the release frame still belongs to the UI
    Step();
    EXPECT_FALSE(input->PointerClaimed());
    Mouse(K::MouseDown, 10, 100);
    Step();
    EXPECT_FALSE(input->PointerClaimed());
}

TEST_F(InputSystemTest, ClaimPointerCoversTheCurrentPressOnly) {
    Mouse(K::MouseDown, 10, 10);
    Step();
    // Claims a press that is already under way, with no hit test set.
    input->ClaimPointer();
    Step();
    EXPECT_TRUE(input->PointerClaimed());
    Mouse(K::MouseUp, 10, 10);
    Step();
    // A second step is needed because the claim still covers the release frame.
    Step();
    EXPECT_FALSE(input->PointerClaimed());
}

TEST_F(InputSystemTest, ScreenSizeIsReadAtTheStartOfEachFrame) {
    // Changed after SetUp but before the step, so the values below show that the size is sampled
    // by the step and not kept from the installation.
    engine::Screen::SetSize(300, 600);
    Step();
    EXPECT_EQ(input->ScreenWidth(), 300);
    EXPECT_EQ(input->ScreenHeight(), 600);
    // The screen size is static and outlives this test's world, so it is put back for whatever
    // runs next.
    engine::Screen::SetSize(540, 960);
}

}  // namespace
