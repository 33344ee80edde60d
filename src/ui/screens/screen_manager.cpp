/*
 * Builds screens from templates under one root canvas and keeps them in a stack whose last live
 * entry is the current screen. Push, replace and pop follow one course: prune dead handles, create
 * the new screen if one is needed, change the stack, then let Swap set what is active and destroy
 * what left. Creation comes before the stack changes, so a failed template leaves it as it was.
 * The back control reaches the current screen through OnBack.
 */
#include "ui/screens/screen_manager.h"

#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/back_action.h"

namespace ZBUserInterface {

void Screen::OnBackPressed() { ScreenManager::Instance()->PopScreen(); }
void Screen::OnBlackClicked() { ScreenManager::Instance()->PopScreen(); }
// With a single screen 1 > 1 is false, so back is not taken there.
bool Screen::HandlesBack() const { return ScreenManager::Instance()->GetScreenStackCount() > 1; }

void ScreenManager::OnEnable() {
    // Zero means not subscribed, so enabling twice does not add a second listener. The listener
    // captures this, which is why OnDisable has to remove it.
    if (m_backListener == 0) m_backListener = engine::BackAction::Subscribe([this] { return OnBack(); });
}

void ScreenManager::OnDisable() {
    if (m_backListener != 0) engine::BackAction::Unsubscribe(m_backListener);
    m_backListener = 0;
}

bool ScreenManager::OnBack() {
    Screen* top = GetCurrentScreen();
    // False tells the back action that nothing here used the press.
    if (!top || !top->HandlesBack()) return false;
    top->OnBackPressed();
    return true;
}

void ScreenManager::SetRootCanvas(engine::Canvas* canvas) {
    m_canvas = canvas;
    // The scaler is looked up on the canvas's own object; a null canvas clears both handles, and
    // the resolution getters then return a default vector.
    m_canvasScaler = canvas ? canvas->gameObject().GetComponent<engine::CanvasScaler>() : nullptr;
}

engine::Canvas* ScreenManager::GetCanvas() const { return m_canvas.get(); }

engine::Vector2 ScreenManager::GetCanvasRefResolution() const {
    engine::CanvasScaler* scaler = m_canvasScaler.get();
    return scaler ? scaler->referenceResolution() : engine::Vector2{};
}

engine::Vector2 ScreenManager::GetCanvasResolution() const {
    engine::Canvas* canvas = m_canvas.get();
    return canvas ? canvas->size() : engine::Vector2{};
}

// Run before the stack's size or back entry is relied on, so that an empty test and back() concern
// live screens.
void ScreenManager::Prune() {
    std::erase_if(m_screenStack, [](const engine::Handle<Screen>& s) { return !s; });
}

std::vector<Screen*> ScreenManager::GetScreenStack() const {
    std::vector<Screen*> screens;
    for (const auto& s : m_screenStack) {
        if (Screen* screen = s.get()) screens.push_back(screen);
    }
    return screens;
}

// Being const, this steps over dead handles instead of pruning them, so a dead top entry gives the
// next live screen below.
Screen* ScreenManager::GetCurrentScreen() const {
    for (auto it = m_screenStack.rbegin(); it != m_screenStack.rend(); ++it) {
        if (Screen* screen = it->get()) return screen;
    }
    return nullptr;
}

Screen* ScreenManager::CreateScreen(const std::string& templatePath) {
    engine::Canvas* canvas = m_canvas.get();
    if (!canvas) {
        engine::Log::Error("ScreenManager: no root canvas to put screen '" + templatePath + "' on");
        return nullptr;
    }
    std::string error;
    engine::GameObject* object =
        engine::AssetBuilder::InstantiateTemplate(world(), templatePath, &canvas->transform(), error);
    if (!object) {
        engine::Log::Error("ScreenManager: cannot create screen '" + templatePath + "': " + error);
        return nullptr;
    }
    Screen* screen = object->GetComponent<Screen>();
    if (!screen) {
        engine::Log::Error("ScreenManager: template '" + templatePath + "' has no Screen component");
        // Removes the half-made object at once, so a template without a Screen leaves nothing on
        // the canvas.
        world().DestroyImmediate(object);
        return nullptr;
    }
    // Kept exactly as given, since CurrentScreenID finds the id by comparing this string with its
    // table.
    screen->m_templatePath = templatePath;
    return screen;
}

void ScreenManager::Swap(Screen* previous, Screen* next, bool disablePreviousScreen) {
    // Passing false switches the previous screen on; it does not leave its state as it was.
    if (previous) previous->gameObject().SetActive(!disablePreviousScreen);
    if (next) next->gameObject().SetActive(true);
    // The list is emptied before anything is destroyed, so an entry added during the loop waits
    // for the next swap and does not disturb the iteration.
    auto doomed = std::move(m_screensToDestory);
    m_screensToDestory.clear();
    for (const auto& s : doomed) {
        if (Screen* screen = s.get()) world().Destroy(&screen->gameObject());
    }
}

Screen* ScreenManager::PushScreen(const std::string& templatePath, bool pushBehind, bool disablePreviousScreen) {
    Prune();
    Screen* screen = CreateScreen(templatePath);
    if (!screen) return nullptr;
    // Read before the new screen is added, or it would find the new screen itself.
    Screen* previous = GetCurrentScreen();
    m_screenStack.emplace_back(screen);
    // Gives the new screen the previous one's place among the canvas's children.
    if (pushBehind && previous) screen->transform().SetSiblingIndex(previous->transform().GetSiblingIndex());
    Swap(previous, screen, disablePreviousScreen);
    return screen;
}

Screen* ScreenManager::ReplaceScreen(const std::string& templatePath, bool pushBehind) {
    Prune();
    if (m_screenStack.empty()) {
        engine::Log::Error("ScreenManager: ReplaceScreen('" + templatePath + "') on an empty screen stack");
        return nullptr;
    }
    Screen* screen = CreateScreen(templatePath);
    if (!screen) return nullptr;
    Screen* previous = m_screenStack.back().get();
    m_screenStack.pop_back();
    if (pushBehind) screen->transform().SetSiblingIndex(previous->transform().GetSiblingIndex());
    // Queued before Swap, which switches the old screen off and destroys it in this same call.
    m_screensToDestory.emplace_back(previous);
    m_screenStack.emplace_back(screen);
    Swap(previous, screen, true);
    return screen;
}

Screen* ScreenManager::ReplaceScreenAtStackLevel(const std::string& templatePath, int stackLevel) {
    Prune();
    if (m_screenStack.empty()) {
        engine::Log::Error("ScreenManager: ReplaceScreenAtStackLevel('" + templatePath + "') on an empty screen stack");
        return nullptr;
    }
    Screen* screen = CreateScreen(templatePath);
    if (!screen) return nullptr;
    Screen* previous = m_screenStack.back().get();
    // The number of bottom entries to keep. With three screens, level 1 drops two and the new
    // screen makes two; 0 or a negative level drops all, and a level of 3 or more drops none, like
    // a push.
    const size_t level = static_cast<size_t>(std::max(stackLevel, 0));
    while (m_screenStack.size() > level) {
        m_screensToDestory.push_back(m_screenStack.back());
        m_screenStack.pop_back();
    }
    m_screenStack.emplace_back(screen);
    Swap(previous, screen, true);
    return screen;
}

Screen* ScreenManager::PopScreen() {
    Prune();
    if (m_screenStack.empty()) {
        engine::Log::Error("ScreenManager: PopScreen on an empty screen stack");
        return nullptr;
    }
    Screen* popped = m_screenStack.back().get();
    m_screenStack.pop_back();
    // Read after the pop, so this is the screen beneath, or null when the last one went; Swap
    // accepts null.
    Screen* top = GetCurrentScreen();
    m_screensToDestory.emplace_back(popped);
    Swap(popped, top, true);
    return top;
}

}  // namespace ZBUserInterface
