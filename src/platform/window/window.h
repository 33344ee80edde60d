#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait by default,
// resizable and high-DPI aware. It owns the window's own keys:
//   F11  full screen on and off
//   Esc  the "back" action (back_action.h); quits when nobody handles it
// and reports closing, focus and size changes to the callbacks. Every event goes to
// onEvent (input, ImGui) with mouse positions in drawable pixels, like Screen: SDL
// reports window units, which a high-DPI screen makes larger than pixels.
//
// A hidden window on SDL's offscreen video driver gives a real GL context with no
// display at all (Mesa's software renderer): used for headless screenshots and tests.
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Aisle Mob";
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool vsync = false;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Picks SDL's offscreen video driver when asked to; an explicit SDL_VIDEODRIVER in
    // the environment wins. Without either, a window needs a display: Open fails
    // rather than showing nothing on a driver nobody can see.
    static void ChooseVideoDriver(bool forceOffscreen);
    // Empty when a window can be shown; otherwise what is missing ("DISPLAY is not set").
    static std::string MissingDisplay();

    // Opens the window and makes its GL context current. False with error when SDL
    // or the driver cannot give a 3.3 core context.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return m_window != nullptr; }

    // Handles pending events; see the top of the file.
    void PumpEvents();
    void SwapBuffers();

    // Size of the GL drawable in pixels (larger than the window's size on high-DPI screens).
    int drawableWidth() const { return m_drawableWidth; }
    int drawableHeight() const { return m_drawableHeight; }
    bool focused() const { return m_focused; }
    bool fullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool fullscreen);

    SDL_Window* sdlWindow() const { return m_window; }
    void* glContext() const { return m_context; }

    std::function<void(const SDL_Event&)> onEvent;
    std::function<void()> onQuit;
    std::function<void(bool focused)> onFocusChanged;
    // True while something drawn on the window (the debug overlay) has the keyboard:
    // Esc then belongs to it, not to the back action.
    std::function<bool()> keyboardCaptured;

private:
    void UpdateDrawableSize();
    void ToPixels(SDL_Event& e) const;
    void HandleKey(const SDL_Event& e);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    bool m_focused = true;
    bool m_fullscreen = false;
    int m_windowedX = 0, m_windowedY = 0, m_windowedWidth = 0, m_windowedHeight = 0;  // to return to
    bool m_ownsVideo = false;
};

}  // namespace engine
