#pragma once
// A stack of full-screen screens on one root canvas. Screens are made from
// templates as children of the canvas; the top one shows, and screens that leave
// the stack are destroyed at the end of the next swap.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/singleton_component.h"
#include "platform/core/vector.h"
#include "ui/screens/screen.h"
#include "ui/screens/screen_template.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace ZBUserInterface {

class ScreenManager : public engine::SingletonComponent<ScreenManager> {
public:
    void SetRootCanvas(engine::Canvas* canvas);
    engine::Canvas* GetCanvas() const;
    engine::Vector2 GetCanvasRefResolution() const;
    engine::Vector2 GetCanvasResolution() const;

    std::vector<Screen*> GetScreenStack() const;
    int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }
    Screen* GetCurrentScreen() const;

    // Each returns the new screen, or null with the error logged and the stack unchanged.
    Screen* PushScreen(const std::string& templatePath, bool pushBehind = false, bool disablePreviousScreen = true);
    Screen* ReplaceScreen(const std::string& templatePath, bool pushBehind = false);
    Screen* ReplaceScreenAtStackLevel(const std::string& templatePath, int stackLevel);
    Screen* ReplaceAllScreens(const std::string& templatePath) { return ReplaceScreenAtStackLevel(templatePath, 0); }
    // The same from a screen template reference.
    Screen* PushScreen(const ScreenTemplate& screen, bool pushBehind = false, bool disablePreviousScreen = true) {
        return PushScreen(screen.path, pushBehind, disablePreviousScreen);
    }
    Screen* ReplaceScreen(const ScreenTemplate& screen, bool pushBehind = false) {
        return ReplaceScreen(screen.path, pushBehind);
    }
    Screen* ReplaceScreenAtStackLevel(const ScreenTemplate& screen, int stackLevel) {
        return ReplaceScreenAtStackLevel(screen.path, stackLevel);
    }
    Screen* ReplaceAllScreens(const ScreenTemplate& screen) { return ReplaceScreenAtStackLevel(screen.path, 0); }
    // The screen now on top, or null.
    Screen* PopScreen();

protected:
    // The back control (Esc) goes to the top screen while the manager is enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool OnBack();
    Screen* CreateScreen(const std::string& templatePath);
    void Swap(Screen* previous, Screen* next, bool disablePreviousScreen);
    // Drops screens whose objects died under the stack (a scene unload, a test).
    void Prune();

    engine::Handle<engine::Canvas> m_canvas;
    engine::Handle<engine::CanvasScaler> m_canvasScaler;
    std::vector<engine::Handle<Screen>> m_screenStack;
    std::vector<engine::Handle<Screen>> m_screensToDestory;
    int m_backListener = 0;
};

}  // namespace ZBUserInterface
