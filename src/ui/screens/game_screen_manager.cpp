/*
 * Turns screen ids into template paths for the screen stack, and the current screen's path back
 * into an id. It keeps no state of its own, so the stack stays the one record of what is showing.
 */
#include "ui/screens/game_screen_manager.h"

#include "ui/screens/screen_manager.h"

namespace {
std::string ScreenPath(GameScreenManager::ScreenID screen) { return GameScreenManager::GetScreenDir(screen); }
}  // namespace

ZBUserInterface::Screen* GameScreenManager::PushScreen(ScreenID screen, bool pushBehind) {
    return ZBUserInterface::ScreenManager::Instance()->PushScreen(ScreenPath(screen), pushBehind, true);
}

ZBUserInterface::Screen* GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind) {
    return ZBUserInterface::ScreenManager::Instance()->ReplaceScreen(ScreenPath(screen), pushBehind);
}

ZBUserInterface::Screen* GameScreenManager::PopScreen() {
    return ZBUserInterface::ScreenManager::Instance()->PopScreen();
}

const char* GameScreenManager::GetScreenDir(ScreenID screen) {
    // A negative id wraps to a huge size_t, so one test covers both ends: -1 and 8 both give entry
    // 0.
    const auto index = static_cast<size_t>(screen);
    return index < ScreenDir.size() ? ScreenDir[index] : ScreenDir[0];
}

const char* GameScreenManager::Name(ScreenID screen) { return engine::EnumName(screen, "NONE"); }

GameScreenManager::ScreenID GameScreenManager::CurrentScreenID() {
    if (!ZBUserInterface::ScreenManager::Exist()) return ScreenID::NONE;
    ZBUserInterface::Screen* current = ZBUserInterface::ScreenManager::Instance()->GetCurrentScreen();
    if (!current) return ScreenID::NONE;
    // Starts at 1 because entry 0 is a marker, not a template. A path missing from the table ends
    // as NONE.
    for (size_t i = 1; i < ScreenDir.size(); ++i) {
        if (current->templatePath() == ScreenDir[i]) return static_cast<ScreenID>(i);
    }
    return ScreenID::NONE;
}
