// The window's SDL events in the input system's terms.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/window/screen.h"
#include "support/world_fixture.h"

namespace {

// The event is zeroed first, so fields a test does not set are 0. x and y are window pixels from
// the top left, and a which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(uint32_t type, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, with y counted from the top.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks a key-down that comes from holding the key.
SDL_Event Key(uint32_t type, SDL_Keycode key, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        input = &engine::InputSystem::Of(*world);
    }
    engine::InputSystem* input = nullptr;
};

// Heights are turned over against 960: 160 from the top becomes 800, and 0 becomes 960.
TEST_F(SdlInputTest, MouseButtonsArriveWithPositionsFromTheBottom) {
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 160));
    Step();
    EXPECT_TRUE(input->PointerPressed());
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{100.0f, 800.0f}));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 0;
    input->FeedSdlEvent(motion);
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 0));
    Step();
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{200.0f, 960.0f}));
    // SDL numbers the right button 3, but the input system asks for it as 1. It is still down when
    // the left one goes up, and the pointer counts as released all the same.
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 0));
    Step();
    EXPECT_TRUE(input->PointerReleased());
}

// The finger lands at 0.25 * 540 = 135 and (1 - 0.75) * 960 = 240, the same spot as the mouse
// copy. Were the copy counted, its button-up would end the press while the finger is still down.
TEST_F(SdlInputTest, FingersComeOnceAsTouchesNotAgainAsAMouse) {
    input->FeedSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f));
    // SDL's own mouse copy of the finger.
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 720, SDL_TOUCH_MOUSEID));
    Step();
    EXPECT_TRUE(input->PointerPressed());
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].id, 5);
    EXPECT_EQ(input->PointerPosition(), (engine::Vector2{135.0f, 240.0f}));
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 135, 720, SDL_TOUCH_MOUSEID));
    Step();
    EXPECT_TRUE(input->PointerHeld());  // the finger is still down
    input->FeedSdlEvent(Finger(SDL_FINGERUP, 5, 0.25f, 0.75f));
    Step();
    EXPECT_TRUE(input->PointerReleased());
}

TEST_F(SdlInputTest, KeysUseLowerCaseNamesAndIgnoreRepeats) {
    input->FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
    input->FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE));
    Step();
    EXPECT_TRUE(input->GetKeyDown("a"));
    EXPECT_TRUE(input->GetKeyDown("space"));
    // Both events fall in one frame. If the repeat counted as a new press, the key would stay down
    // with no release to follow, which the last check would catch.
    input->FeedSdlEvent(Key(SDL_KEYUP, SDLK_a));
    input->FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1));  // auto-repeat after the release
    Step();
    EXPECT_TRUE(input->GetKeyUp("a"));
    Step();
    EXPECT_FALSE(input->GetKey("a"));
}

// No button-up or key-up is fed here. The loss of focus alone must produce both releases, since
// the real ones may go to another window.
TEST_F(SdlInputTest, LosingTheFocusReleasesEverything) {
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    input->FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
    Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->FeedSdlEvent(focus);
    Step();
    EXPECT_TRUE(input->PointerReleased());
    EXPECT_TRUE(input->GetKeyUp("a"));
}

}  // namespace
