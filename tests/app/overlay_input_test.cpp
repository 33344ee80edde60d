// The F1 overlay keeps what it takes: a drag on its time-scale slider does not steer
// the crowd, and the game sees the pointer again everywhere else. A real window on
// SDL's offscreen driver, events pushed as the window would get them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/render_system.h"
#include "support/temp_dir.h"

namespace {

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

class OverlayInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("AISLEMOB_AUDIO", "none", 1);
        CommandLine o;
        o.dataDir = data.path();
        o.frames = 3;
        o.fixedStep = true;
        runner = std::make_unique<GameRunner>(o);
        std::string error;
        if (!runner->StartUp(error)) GTEST_SKIP() << "no window can be opened here: " << error;
        ASSERT_NE(runner->render(), nullptr);
    }
    void TearDown() override {
        if (!runner) return;
        std::string error;
        runner->ShutDown(error);
        unsetenv("AISLEMOB_AUDIO");
    }
    engine::InputSystem& input() { return engine::InputSystem::Of(*runner->world()); }

    testing_support::TempDir data{"aislemob-overlay"};
    std::unique_ptr<GameRunner> runner;
};

TEST_F(OverlayInputTest, APressOnTheOverlayStaysThereAndOneElsewhereReachesTheGame) {
    runner->render()->overlay().SetVisible(true);
    runner->RunLoop();  // the overlay is measured and placed (top-left corner)

    PushButton(SDL_MOUSEBUTTONDOWN, 30, 30);
    runner->RunLoop();
    EXPECT_FALSE(input().PointerHeld()) << "the press on the overlay reached the game";
    PushButton(SDL_MOUSEBUTTONUP, 400, 800);  // the drag ends far away: still the overlay's
    runner->RunLoop();
    EXPECT_FALSE(input().PointerHeld());

    PushButton(SDL_MOUSEBUTTONDOWN, 400, 800);
    runner->RunLoop();
    EXPECT_TRUE(input().PointerHeld()) << "a press away from the overlay is the game's";
    PushButton(SDL_MOUSEBUTTONUP, 400, 800);
    runner->RunLoop();
    EXPECT_FALSE(input().PointerHeld());
}

TEST_F(OverlayInputTest, AHiddenOverlayTakesNothing) {
    runner->render()->overlay().SetVisible(true);
    runner->RunLoop();
    runner->render()->overlay().SetVisible(false);
    PushButton(SDL_MOUSEBUTTONDOWN, 30, 30);
    runner->RunLoop();
    EXPECT_TRUE(input().PointerHeld());
}

}  // namespace
