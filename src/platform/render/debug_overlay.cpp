/*
 * Draws a window of frame statistics with a time-scale control, and decides which pointer events
 * belong to it. Draw stores the window's rectangle in drawable pixels, and CapturesPointer tests
 * later presses against it, so hit testing follows the last full draw. A press decides who owns
 * the whole gesture; moves and the release follow that decision, wherever the pointer goes.
 */
#include "platform/render/debug_overlay.h"

#include <imgui.h>

#include "platform/core/world.h"
#include "platform/debug/debug_stats.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

void DebugOverlay::RecordFrameTime(float seconds) {
    // The first sample seeds the average; later ones close 5% of the gap, so 16 ms followed by a
    // 36 ms frame gives 17 ms.
    const float ms = seconds * 1000.0f;
    // About a second of memory at 60 frames per second.
    m_averageMs = m_averageMs <= 0.0f ? ms : m_averageMs + (ms - m_averageMs) * 0.05f;
}

void DebugOverlay::Draw(World& world, const RenderStats& stats, int uiDrawCalls) {
    if (!m_visible) return;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    if (!ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        // ImGui requires End after Begin even when Begin returns false.
        ImGui::End();
        return;
    }
    // The UI's fonts are baked large; the overlay wants small text.
    ImGui::SetWindowFontScale(15.0f / UiFont::kBakedSize);
    ImGui::Text("frame %.2f ms (%.0f fps)", m_averageMs, m_averageMs > 0.0f ? 1000.0f / m_averageMs : 0.0f);
    ImGui::Text("draw calls %d (shadow %d), UI %d", stats.drawCalls, stats.shadowDrawCalls, uiDrawCalls);
    ImGui::Text("instances %zu, cameras %d", stats.instances, stats.cameras);
    ImGui::Text("objects %zu, frame %lld", world.objectCount(), static_cast<long long>(world.frameCount()));
    // Physics publishes "bodies" itself: the renderer knows nothing of it.
    for (const auto& [name, value] : DebugStats::Snapshot()) ImGui::Text("%s %.6g", name.c_str(), value);
    float scale = world.time().timeScale;
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) world.time().timeScale = scale;
    if (ImGui::Button("1x")) world.time().timeScale = 1.0f;
    // ImGui places windows in window units; events arrive in drawable pixels.
    const ImVec2 pixels = ImGui::GetIO().DisplayFramebufferScale;
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // At a framebuffer scale of 2, a window at 8 units is stored as 16 pixels.
    m_left = pos.x * pixels.x;
    m_top = pos.y * pixels.y;
    m_right = (pos.x + size.x) * pixels.x;
    m_bottom = (pos.y + size.y) * pixels.y;
    ImGui::End();
}

bool DebugOverlay::CapturesPointer(Pointer what, float x, float y) {
    if (!m_visible) return false;
    switch (what) {
        case Pointer::Press: m_dragging = x >= m_left && x < m_right && y >= m_top && y < m_bottom; return m_dragging;
        case Pointer::Move: return m_dragging;
        case Pointer::Release: {
            // Copied before clearing, so the release that ends a drag still counts as the
            // overlay's.
            const bool ours = m_dragging;
            m_dragging = false;
            return ours;
        }
    }
    return false;
}

}  // namespace engine
