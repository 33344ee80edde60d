#pragma once
// Dear ImGui on top of the scene: the UI's 2D draw list (ui_draw_list.h) drawn
// into the game's frame, and debug windows drawn on the window only. The UI part
// is built as its own ImGui draw list and rendered at once, so screenshots carry
// the UI but never the debug windows.
//
// The process's one ImGui context comes from UiFont::EnsureContext (the UI's fonts
// live in its atlas); this layer only adds the SDL and OpenGL 3 back ends to it.
#include <memory>
#include <string>

namespace engine {

class Window;
class UiDrawList;

class ImGuiLayer {
public:
    ImGuiLayer();
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // With a visible window, ImGui also reads its mouse and keyboard; without one
    // (headless screenshots) only drawing is set up. Needs the GL context current.
    bool Init(Window* window, std::string& error);
    void Shutdown();
    bool initialized() const;

    // Starts an ImGui frame for a frame of width x height pixels.
    void BeginFrame(int width, int height, float deltaSeconds);
    // Draws the UI's commands into the bound framebuffer of width x height pixels.
    void DrawUi(const UiDrawList& list, int width, int height);
    // Ends the ImGui frame (the debug windows' commands are ready after this).
    void EndFrame();
    // Draws the debug windows into the bound framebuffer (the window's).
    void RenderDebugWindows();

    // Whether the last ended frame has debug windows to draw.
    bool hasDebugWindows() const;
    // Draw calls the UI took last frame.
    int uiDrawCalls() const;
    // Whether an ImGui window wants the mouse or keyboard (the game should ignore them).
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    // Feeds an SDL event to ImGui (a no-op without a visible window).
    void ProcessEvent(const void* sdlEvent);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
