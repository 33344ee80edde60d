#pragma once
// The developer overlay, shown and hidden with F1: frame time, draw calls, the
// number of rigid bodies, the registered stats (debug_stats.h; the crowd registers
// "crowd size") and a time-scale slider. Drawn with ImGui on the window only, never
// into screenshots.
namespace engine {

class World;
struct RenderStats;

class DebugOverlay {
public:
    bool visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void Toggle() { m_visible = !m_visible; }

    // Averages the real frame time over the last frames (the text must not flicker).
    void RecordFrameTime(float seconds);
    float averageFrameMilliseconds() const { return m_averageMs; }

    // Emits the overlay's ImGui window; call between ImGui frame begin and end.
    void Draw(World& world, const RenderStats& stats, int uiDrawCalls);

private:
    bool m_visible = false;
    float m_averageMs = 0.0f;
};

}  // namespace engine
