/*
 * Takes a frame from the world to the window and keeps the scene, the UI and the debug overlay in
 * their order. Draw fills the offscreen frame, and Present, ReadFrame and Capture work from that
 * stored result, so they can run after it without drawing again. m_ready, set only by a complete
 * Init, gates them all, and m_framesDrawn tells the readers whether there is a frame to read.
 */
#include "platform/render/render_system.h"

#include <SDL.h>

#include "platform/core/world.h"
#include "platform/render/gl_api.h"
#include "platform/render/png_writer.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace engine {

RenderSystem::RenderSystem(Window& window) : m_window(window) {}

RenderSystem::~RenderSystem() { Shutdown(); }

bool RenderSystem::Init(std::string& error) {
    if (m_ready) return true;
    if (!m_window.isOpen()) {
        error = "no window to draw into";
        return false;
    }
    if (!m_renderer.Init(error)) return false;
    if (!m_imgui.Init(&m_window, error)) {
        // The renderer is already up here while m_ready is still false, so Shutdown would skip it;
        // it has to be taken down by hand.
        m_renderer.Shutdown();
        return false;
    }
    m_ready = true;
    return true;
}

void RenderSystem::Shutdown() {
    if (!m_ready) return;
    m_imgui.Shutdown();
    m_renderer.Shutdown();
    m_ready = false;
}

void RenderSystem::Draw(World& world) {
    // Cleared before the early return, so a skipped draw also reports that no frame was made.
    m_drewLastFrame = false;
    if (!m_ready || !m_drawingEnabled) return;
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor and m_lastDraw holds no real time yet, so nothing is
    // recorded. Time spent with drawing disabled counts into the next interval.
    if (m_framesDrawn > 0) m_overlay.RecordFrameTime(std::chrono::duration<float>(now - m_lastDraw).count());
    m_lastDraw = now;

    const int width = m_window.drawableWidth();
    const int height = m_window.drawableHeight();
    m_renderer.BeginFrame(width, height);
    m_renderer.RenderWorld(world);

    // A fixed step for ImGui: its timing affects only the overlay, never the frame.
    m_imgui.BeginFrame(width, height, 1.0f / 60.0f);
    if (UiSystem* ui = world.GetSystem<UiSystem>()) {
        // The UI goes into the resolved frame, after the scene's multisampling is done, which is
        // why ReadFrame sees it.
        m_renderer.BindFrame();
        m_imgui.DrawUi(ui->BuildDrawList(world), width, height);
    }
    m_overlay.Draw(world, m_renderer.stats(), m_imgui.uiDrawCalls());
    m_imgui.EndFrame();
    ++m_framesDrawn;
    m_drewLastFrame = true;
}

void RenderSystem::Present() {
    if (!m_ready) return;
    m_renderer.PresentTo(m_window.drawableWidth(), m_window.drawableHeight());
    // The overlay is drawn straight into the window after the copy, so it never gets into the
    // stored frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_window.drawableWidth(), m_window.drawableHeight());
    m_imgui.RenderDebugWindows();
    m_window.SwapBuffers();
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return m_ready && m_framesDrawn > 0 && m_renderer.ReadPixels(rgba, width, height);
}

bool RenderSystem::Capture(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadFrame(rgba, width, height)) {
        error = "screenshot '" + path + "': no frame has been drawn";
        return false;
    }
    return WritePng(path, width, height, rgba, error);
}

bool RenderSystem::OverlayWantsKeyboard() const { return m_overlay.visible() && m_imgui.wantsKeyboard(); }

bool RenderSystem::HandleEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Sampled before F1 or ImGui can change the answer: a key belongs to whoever had the keyboard
    // when it arrived.
    const bool keyboardWasOverlays = OverlayWantsKeyboard();
    // Holding F1 sends repeats; only the first press toggles, yet the switch below still keeps the
    // repeats from the game.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) m_overlay.Toggle();
    m_imgui.ProcessEvent(sdlEvent);
    using Pointer = DebugOverlay::Pointer;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            return m_overlay.CapturesPointer(Pointer::Press, static_cast<float>(e.button.x),
                                             static_cast<float>(e.button.y));
        case SDL_MOUSEBUTTONUP:
            return m_overlay.CapturesPointer(Pointer::Release, static_cast<float>(e.button.x),
                                             static_cast<float>(e.button.y));
        case SDL_MOUSEMOTION:
            return m_overlay.CapturesPointer(Pointer::Move, static_cast<float>(e.motion.x),
                                             static_cast<float>(e.motion.y));
        case SDL_MOUSEWHEEL: return m_overlay.visible() && m_imgui.wantsMouse();
        case SDL_KEYDOWN: return e.key.keysym.sym == SDLK_F1 || keyboardWasOverlays;
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return keyboardWasOverlays;
        default: return false;
    }
}

}  // namespace engine
