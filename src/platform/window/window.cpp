/*
 * Opens one SDL window with its GL context, tears it down again, and turns SDL's event queue into
 * callbacks. Open starts the video subsystem, then the window, then the context; Close releases
 * them in reverse and is also the cleanup for an Open that fails halfway. UpdateDrawableSize
 * caches the pixel size that Screen and the mouse scaling in PumpEvents rely on. ChooseVideoDriver
 * works through the environment, so it has to run before Open starts SDL video.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/back_action.h"
#include "platform/window/screen.h"

// The GL driver (Mesa, LLVM) keeps one-time allocations for the life of the process.
// Leak checkers report them at exit, and when the driver has been unloaded by then
// they cannot even say whose they are. Pinning the driver (below) keeps its frames
// named, and these entries name it as the owner, so sanitizer runs report only our
// own leaks.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer finds this hook by its name, hence the C linkage. Each line holds one pattern,
    // matched against the frames of a leak's stack.
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n";
}

namespace engine {

namespace {

// Keeps every library loaded so far (the GL driver among them) mapped until exit.
void PinLoadedLibraries() {
    std::vector<std::string> names;
    // The names are copied first and reopened after the walk, so dlopen is not called from inside
    // the loader's own iteration.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // NOLOAD finds only what is already mapped, and NODELETE makes it stay. The returned handles
    // are dropped because nothing is ever closed.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void Window::ChooseVideoDriver(bool forceOffscreen) {
    if (std::getenv("SDL_VIDEODRIVER")) return;
    // Set explicitly: left alone, SDL tries Wayland first and prints noise.
    if (forceOffscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (!std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY")) {
        // Forced only when X11 is the one display on offer; in the remaining cases SDL makes its
        // own choice.
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
}

std::string Window::MissingDisplay() {
    if (std::getenv("SDL_VIDEODRIVER")) return {};
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty names no display and counts as missing.
    if ((x && *x) || (wayland && *wayland)) return {};
    return "DISPLAY is not set";
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set before the first step that can fail after it, so that Close gives the subsystem back on
    // those paths too.
    m_ownsVideo = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!m_window) {
        // The message is taken before Close, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // Runs once the context exists, because creating it is what loads the GL driver.
    PinLoadedLibraries();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // A hidden window starts without focus, so a later focus-gained event counts as a change and
    // is reported.
    m_focused = !options.hidden;
    UpdateDrawableSize();
    return true;
}

// Each step is skipped when it has nothing to release, so Close can follow a partial Open or an
// earlier Close. The context goes before the window it was made for.
void Window::Close() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
}

void Window::UpdateDrawableSize() {
    if (!m_window) return;
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
    // Falls back to window units when SDL reports no drawable size, which amounts to a scale of 1
    // in ToPixels.
    if (m_drawableWidth <= 0 || m_drawableHeight <= 0) SDL_GetWindowSize(m_window, &m_drawableWidth, &m_drawableHeight);
    Screen::SetSize(m_drawableWidth, m_drawableHeight);
}

void Window::SetFullscreen(bool fullscreen) {
    // Entering twice would overwrite the saved windowed geometry with the full-screen one.
    if (!m_window || fullscreen == m_fullscreen) return;
    // Full screen as a borderless window over the whole display rather than SDL's
    // desktop mode: that mode needs a window manager to resize the window, and
    // without one SDL reports the display's size for a window that stayed small
    // (a stretched, cut-off picture that the way back does not undo either).
    if (fullscreen) {
        SDL_Rect display{};
        const int index = SDL_GetWindowDisplayIndex(m_window);
        // Leaves before anything has changed, so the window and m_fullscreen still agree.
        if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
        SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        // Display bounds are desktop coordinates: a second monitor right of a 1920 wide one starts
        // at x = 1920.
        SDL_SetWindowPosition(m_window, display.x, display.y);
        SDL_SetWindowSize(m_window, display.w, display.h);
        SDL_RaiseWindow(m_window);
    } else {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
        SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    }
    m_fullscreen = fullscreen;
    // Refreshed here so the new size is known before the next PumpEvents.
    UpdateDrawableSize();
}

void Window::HandleKey(const SDL_Event& e) {
    // A held F11 would otherwise flip the mode with each key repeat.
    if (e.key.repeat) return;
    switch (e.key.keysym.sym) {
        case SDLK_F11: SetFullscreen(!m_fullscreen); break;
        case SDLK_ESCAPE:
            if (keyboardCaptured && keyboardCaptured()) break;
            if (!BackAction::Raise() && onQuit) onQuit();
            break;
        default: break;
    }
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (onQuit) onQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL also sends SDL_QUIT when its last window is closed, so onQuit can run
                    // twice for one click.
                    case SDL_WINDOWEVENT_CLOSE:
                        if (onQuit) onQuit();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateDrawableSize(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_FOCUS_GAINED: {
                        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        if (focused != m_focused) {
                            m_focused = focused;
                            if (onFocusChanged) onFocusChanged(focused);
                        }
                        break;
                    }
                    default: break;
                }
                break;
            case SDL_KEYDOWN: HandleKey(e); break;
            default: break;
        }
        // Comes after the switch, so a size change is already in the cached size when later mouse
        // positions are scaled.
        ToPixels(e);
        if (onEvent) onEvent(e);
    }
}

// Multiplies by drawable size over window size: with a 540 wide window and 1080 pixels, x = 100
// becomes 200. Fractions are cut towards zero, and events other than mouse motion and buttons pass
// through unchanged.
void Window::ToPixels(SDL_Event& out) const {
    if (!m_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w <= 0 || h <= 0 || (w == m_drawableWidth && h == m_drawableHeight)) return;
    const float sx = static_cast<float>(m_drawableWidth) / static_cast<float>(w);
    const float sy = static_cast<float>(m_drawableHeight) / static_cast<float>(h);
    auto scale = [&](Sint32& x, Sint32& y) {
        x = static_cast<Sint32>(static_cast<float>(x) * sx);
        y = static_cast<Sint32>(static_cast<float>(y) * sy);
    };
    switch (out.type) {
        case SDL_MOUSEMOTION:
            scale(out.motion.x, out.motion.y);
            scale(out.motion.xrel, out.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: scale(out.button.x, out.button.y); break;
        default: break;
    }
}

void Window::SwapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

}  // namespace engine
