/*
 * Drives a real window through the SDL event queue and checks what comes out of its callbacks.
 * Each test gets a new window, pushes events, and then calls PumpEvents, which hands them on as
 * quit, back, focus or general events. Screen size and back listeners are static, so tests that
 * change them put them in order before they end.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "../render/offscreen_gl.h"
#include "platform/window/back_action.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

namespace {

// The event is zeroed first, so fields that are not set here, such as modifiers and repeat, hold
// no leftovers.
SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

}  // namespace

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_GL_WINDOW(window, 120, 200); }
    std::unique_ptr<engine::Window> window;
};

TEST_F(WindowTest, OpensAtTheAskedSizeAndPublishesItAsTheScreen) {
    EXPECT_EQ(window->drawableWidth(), 120);
    EXPECT_EQ(window->drawableHeight(), 200);
    EXPECT_EQ(engine::Screen::width(), 120);
    EXPECT_EQ(engine::Screen::height(), 200);
    // Opening the window wrote 120 x 200 into the static Screen. Later tests in the same process
    // would otherwise lay out for that size.
    engine::Screen::SetSize(540, 960);
}

TEST_F(WindowTest, FullScreenCoversTheDisplayAndTheSecondToggleRestoresTheWindow) {
    SDL_Rect display{};
    // The bounds are of the display the window is on, so the comparison also holds with several
    // displays.
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window->sdlWindow()), &display), 0) << SDL_GetError();
    window->SetFullscreen(true);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), display.w);
    EXPECT_EQ(window->drawableHeight(), display.h);
    window->SetFullscreen(false);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), 120) << "the picture is the window's size again, not stretched";
    EXPECT_EQ(window->drawableHeight(), 200);
    EXPECT_EQ(engine::Screen::width(), 120);
    engine::Screen::SetSize(540, 960);
}

TEST_F(WindowTest, EscapeRaisesBackAndQuitsOnlyWhenNobodyHandlesIt) {
    int quits = 0, backs = 0;
    window->onQuit = [&] { ++quits; };
    SDL_Event esc = Key(SDLK_ESCAPE);
    // SDL copies the event into its queue, so the same variable can be pushed again later.
    SDL_PushEvent(&esc);
    window->PumpEvents();
    EXPECT_EQ(quits, 1) << "nobody listens: Esc leaves the game";

    const int id = engine::BackAction::Subscribe([&] {
        ++backs;
        return true;
    });
    SDL_PushEvent(&esc);
    window->PumpEvents();
    engine::BackAction::Unsubscribe(id);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(quits, 1) << "a handled back does not quit";

    // While something on the window (the debug overlay) has the keyboard, Esc is its own.
    window->keyboardCaptured = [] { return true; };
    // The back listener is already gone. Without the capture this Esc would quit as the first one
    // did, and quits would be 2.
    SDL_PushEvent(&esc);
    window->PumpEvents();
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, ClosingTheWindowAsksToQuitAndOtherEventsReachTheListener) {
    int quits = 0, seen = 0;
    window->onQuit = [&] { ++quits; };
    // Key presses alone are counted, so other events that SDL queues for the window don't disturb
    // the number.
    window->onEvent = [&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN ? 1 : 0; };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event a = Key(SDLK_a);
    SDL_PushEvent(&a);
    window->PumpEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(seen, 1);
}

TEST_F(WindowTest, LosingFocusIsReportedOnce) {
    std::vector<bool> changes;
    window->onFocusChanged = [&](bool focused) { changes.push_back(focused); };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);  // a hidden window starts unfocused
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // Three events give two changes: the second loss finds the window already unfocused and is not
    // reported.
    SDL_PushEvent(&e);
    window->PumpEvents();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(window->focused());
}
