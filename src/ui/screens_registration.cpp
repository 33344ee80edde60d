/*
 * Gives the component registry the names by which the screens and their button operations are
 * found. Components are registered first, then the methods that belong to them. The Screen entries
 * point at virtual methods, so a press bound to OnBackPressed reaches the override, such as the
 * one in GameScreen that opens the pause panel.
 */
#include "ui/screens_registration.h"

#include "platform/core/component_registry.h"
#include "ui/screens/game_screens.h"
#include "ui/screens/screen.h"
#include "ui/screens/screen_manager.h"

void RegisterScreenComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ZBUserInterface::Screen>("Screen");
    registry.Register<ZBUserInterface::ScreenManager>("ScreenManager");
    registry.Register<StartScreen>("StartScreen");
    registry.Register<GameScreen>("GameScreen");
    registry.Register<LevelCompleteScreen>("LevelCompleteScreen");
    registry.Register<StageCompleteScreen>("StageCompleteScreen");
    registry.Register<GameOverScreen>("GameOverScreen");
    registry.Register<LevelSelectScreen>("LevelSelectScreen");
    // What the screens' buttons and backdrops bind to.
    registry.Method<ZBUserInterface::Screen>("OnBackPressed", &ZBUserInterface::Screen::OnBackPressed);
    registry.Method<ZBUserInterface::Screen>("OnBlackClicked", &ZBUserInterface::Screen::OnBlackClicked);
    registry.Method<StartScreen>("StartGame", &StartScreen::StartGame);
    // ResetGame is registered per class because the three screens each declare their own; Screen
    // has none.
    registry.Method<LevelCompleteScreen>("ResetGame", &LevelCompleteScreen::ResetGame);
    registry.Method<StageCompleteScreen>("ResetGame", &StageCompleteScreen::ResetGame);
    registry.Method<GameOverScreen>("ResetGame", &GameOverScreen::ResetGame);
}
