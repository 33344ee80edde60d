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
    void SetVisible(bool visible) {
        m_visible = visible;
        if (!visible) m_dragging = false;
    }
    void Toggle() { SetVisible(!m_visible); }

    // Averages the real frame time over the last frames (the text must not flicker).
    void RecordFrameTime(float seconds);
    float averageFrameMilliseconds() const { return m_averageMs; }

    // Emits the overlay's ImGui window; call between ImGui frame begin and end.
    void Draw(World& world, const RenderStats& stats, int uiDrawCalls);

    // Whether a pointer event belongs to the overlay rather than the game: a press on
    // its window, and every move and the release of a drag that began there (its
    // slider). Positions in drawable pixels from the top-left, as the window sends them.
    enum class Pointer { Press, Move, Release };
    bool CapturesPointer(Pointer what, float x, float y);

private:
    bool m_visible = false;
    float m_averageMs = 0.0f;
    // The overlay's window as last drawn, in drawable pixels; empty before the first draw.
    float m_left = 0.0f, m_top = 0.0f, m_right = 0.0f, m_bottom = 0.0f;
    bool m_dragging = false;
};

}  // namespace engine
