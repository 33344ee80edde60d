/*
 * Runs ImGui for two outputs that share one frame. DrawUi must be called between BeginFrame and
 * EndFrame: it replays the UI's commands into a private draw list and renders that at once.
 * EndFrame then closes the frame and leaves the draw data of ImGui's own windows, which
 * RenderDebugWindows can draw until the next BeginFrame. Before a successful Init the frame and
 * draw calls do nothing.
 */
#include "platform/render/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl_api.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/window/window.h"

namespace engine {

namespace {

ImU32 ToImColor(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 ToIm(Vector2 v) { return ImVec2(v.x, v.y); }

}  // namespace

struct ImGuiLayer::Impl {
    bool ready = false;
    // Set only when Init was given an open window; it decides who supplies the display size and
    // whether events are passed on.
    bool sdlBackend = false;
    // True from NewFrame until the frame is ended or rendered.
    bool inFrame = false;
    // Kept between frames so its buffers can be reused.
    std::unique_ptr<ImDrawList> uiList;
    int uiDrawCalls = 0;
};

ImGuiLayer::ImGuiLayer() : m(std::make_unique<Impl>()) {}
ImGuiLayer::~ImGuiLayer() { Shutdown(); }

bool ImGuiLayer::initialized() const { return m->ready; }
int ImGuiLayer::uiDrawCalls() const { return m->uiDrawCalls; }

bool ImGuiLayer::Init(Window* window, std::string& error) {
    if (m->ready) return true;
    UiFont::EnsureContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    if (window && window->isOpen()) {
        if (!ImGui_ImplSDL2_InitForOpenGL(window->sdlWindow(), window->glContext())) {
            error = "ImGui's SDL back end did not start";
            return false;
        }
        m->sdlBackend = true;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // Undoes the first back end, so a failed Init leaves nothing started and can be tried
        // again.
        if (m->sdlBackend) ImGui_ImplSDL2_Shutdown();
        m->sdlBackend = false;
        error = "ImGui's OpenGL 3 back end did not start";
        return false;
    }
    m->ready = true;
    return true;
}

void ImGuiLayer::Shutdown() {
    if (!m->ready) return;
    if (m->inFrame) ImGui::EndFrame();
    m->inFrame = false;
    m->uiList.reset();
    ImGui_ImplOpenGL3_Shutdown();
    if (m->sdlBackend) ImGui_ImplSDL2_Shutdown();
    m->sdlBackend = false;
    m->ready = false;
}

void ImGuiLayer::ProcessEvent(const void* sdlEvent) {
    if (m->ready && m->sdlBackend) ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
}

// ImGui has no valid draw data between NewFrame and Render, so this is false while a frame is
// open.
bool ImGuiLayer::hasDebugWindows() const {
    if (!m->ready) return false;
    const ImDrawData* data = ImGui::GetDrawData();
    return data && data->Valid && data->CmdListsCount > 0;
}

bool ImGuiLayer::wantsMouse() const { return m->ready && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return m->ready && ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::BeginFrame(int width, int height, float deltaSeconds) {
    if (!m->ready) return;
    // A frame that was never ended is closed without being rendered, since ImGui does not accept
    // two NewFrame calls in a row.
    if (m->inFrame) ImGui::EndFrame();
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (m->sdlBackend) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    }
    // Set after the SDL back end's NewFrame, which writes its own time step. ImGui needs a step
    // above zero, so a paused game passing 0 gets 1/60.
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    m->inFrame = true;
}

void ImGuiLayer::EndFrame() {
    if (!m->ready || !m->inFrame) return;
    ImGui::Render();
    m->inFrame = false;
}

void ImGuiLayer::RenderDebugWindows() {
    if (!m->ready) return;
    ImDrawData* data = ImGui::GetDrawData();
    if (data && data->Valid && data->CmdListsCount > 0) ImGui_ImplOpenGL3_RenderDrawData(data);
}

void ImGuiLayer::DrawUi(const UiDrawList& list, int width, int height) {
    m->uiDrawCalls = 0;
    if (!m->ready || !m->inFrame || list.commands().empty()) return;
    if (!m->uiList) m->uiList = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& dl = *m->uiList;
    // Empties the list and its stacks, so a texture and a clip rectangle must be pushed again
    // before any shape is added.
    dl._ResetForNewFrame();
    // The font atlas also holds the white pixel that solid shapes use, so text and shapes can
    // share a draw call.
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)), false);

    bool clipped = false;
    // A placeholder unlike any ordinary clip, so the first visible command pushes its own.
    UiRect currentClip{-1.0f, -1.0f, -1.0f, -1.0f};
    for (const UiDrawCommand& c : list.commands()) {
        if (c.color.a <= 0.0f) continue;
        if (!(c.clip == currentClip)) {
            // Clips are replaced, not nested: commands clipped to A, A, B push A once, then pop it
            // before pushing B. Fewer changes mean fewer draw calls.
            if (clipped) dl.PopClipRect();
            dl.PushClipRect(ImVec2(c.clip.x, c.clip.y), ImVec2(c.clip.xMax(), c.clip.yMax()), true);
            clipped = true;
            currentClip = c.clip;
        }
        const ImU32 col = ToImColor(c.color);
        switch (c.kind) {
            case UiDrawKind::Rect:
                dl.AddRectFilled(ImVec2(c.rect.x, c.rect.y), ImVec2(c.rect.xMax(), c.rect.yMax()), col);
                break;
            case UiDrawKind::RoundedRect: {
                // A radius beyond half the shorter side is cut to it: a 100 by 20 rectangle with
                // radius 50 gets 10, a pill shape.
                const float radius = std::min({c.radius, c.rect.width * 0.5f, c.rect.height * 0.5f});
                dl.AddRectFilled(ImVec2(c.rect.x, c.rect.y), ImVec2(c.rect.xMax(), c.rect.yMax()), col,
                                 std::max(radius, 0.0f));
                break;
            }
            // Zero segments lets ImGui pick the count from the radius.
            case UiDrawKind::Circle: dl.AddCircleFilled(ToIm(c.p0), c.radius, col, 0); break;
            case UiDrawKind::Ring: dl.AddCircle(ToIm(c.p0), c.radius, col, 0, c.thickness); break;
            case UiDrawKind::Line: dl.AddLine(ToIm(c.p0), ToIm(c.p1), col, c.thickness); break;
            case UiDrawKind::Triangle: {
                // ImGui's anti-aliased fill wants one winding; the list allows either.
                const float cross = (c.p1.x - c.p0.x) * (c.p2.y - c.p0.y) - (c.p1.y - c.p0.y) * (c.p2.x - c.p0.x);
                // Points (0,0), (10,0), (0,10) give 100 and stay in order; with the last two
                // exchanged the result is -100, and they are swapped back.
                if (cross >= 0.0f) {
                    dl.AddTriangleFilled(ToIm(c.p0), ToIm(c.p1), ToIm(c.p2), col);
                } else {
                    dl.AddTriangleFilled(ToIm(c.p0), ToIm(c.p2), ToIm(c.p1), col);
                }
                break;
            }
            case UiDrawKind::Text: {
                const std::string_view text = list.TextOf(c);
                if (text.empty() || c.fontSize <= 0.0f) break;
                ImFont* font = UiFont::ImGuiFont(c.bold);
                // The end pointer is passed because a string_view need not end in a zero.
                dl.AddText(font, c.fontSize, ToIm(c.p0), col, text.data(), text.data() + text.size());
                break;
            }
        }
    }
    if (clipped) dl.PopClipRect();
    dl.PopClipRect();
    dl.PopTextureID();

    // The draw data only points at this local array and the list, so it must be rendered before
    // returning.
    ImDrawList* lists[] = {&dl};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = dl.VtxBuffer.Size;
    data.TotalIdxCount = dl.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0.0f, 0.0f);
    data.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    data.FramebufferScale = ImVec2(1.0f, 1.0f);
    // Clip changes can leave commands without indices, which are not counted.
    for (const ImDrawCmd& cmd : dl.CmdBuffer) m->uiDrawCalls += cmd.ElemCount > 0 ? 1 : 0;
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

}  // namespace engine
