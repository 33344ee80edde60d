#pragma once
// Drawing as a step of the world's frame (step 6): the scene for every camera,
// then the UI's draw list on top, into the offscreen frame; the debug overlay is
// prepared alongside. Present() shows the frame in the window with the overlay
// over it; Capture() writes the frame (scene and UI, no overlay) as a PNG.
// Install only where a GL context exists: a headless run without screenshots has
// no RenderSystem at all and draws nothing.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/world_system.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/imgui_layer.h"
#include "platform/render/scene_renderer.h"

namespace engine {

class Window;

class RenderSystem : public WorldSystem {
public:
    // The window gives the frame size and receives Present; it must outlive this.
    explicit RenderSystem(Window& window);
    ~RenderSystem() override;

    // Builds the renderer and ImGui's back ends on the window's GL context.
    bool Init(std::string& error);
    void Shutdown();

    void Draw(World& world) override;

    // Copies the frame to the window, draws the debug overlay over it and swaps.
    void Present();
    // The last drawn frame as RGBA rows from the top.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the last drawn frame as a PNG.
    bool Capture(const std::string& path, std::string& error);

    // Feeds a window event to the overlay's ImGui (F1 toggles the overlay here).
    // True when the overlay takes it (a press or drag on its window, keys while one
    // of its controls has the keyboard): the game must not see it then.
    bool HandleEvent(const void* sdlEvent);
    // Whether the overlay has the keyboard now (the window's own keys wait too).
    bool OverlayWantsKeyboard() const;

    // Off: Draw does nothing (a headless run draws only the frames it captures).
    void SetDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    // Whether the last world step drew a frame.
    bool drewLastFrame() const { return m_drewLastFrame; }

    SceneRenderer& renderer() { return m_renderer; }
    ImGuiLayer& imgui() { return m_imgui; }
    DebugOverlay& overlay() { return m_overlay; }
    int64_t framesDrawn() const { return m_framesDrawn; }

private:
    Window& m_window;
    SceneRenderer m_renderer;
    ImGuiLayer m_imgui;
    DebugOverlay m_overlay;
    std::chrono::steady_clock::time_point m_lastDraw{};
    int64_t m_framesDrawn = 0;
    bool m_ready = false;
    bool m_drawingEnabled = true;
    bool m_drewLastFrame = false;
};

}  // namespace engine
