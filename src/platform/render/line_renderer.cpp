/*
 * Turns the line's points into world-space segments, one per neighbouring pair; fewer than two
 * points leave the output empty.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/transform.h"

namespace engine {

void LineRenderer::WorldSegments(std::vector<std::pair<Vector3, Vector3>>& out) const {
    out.clear();
    const size_t n = m_positions.size();
    if (n < 2) return;
    auto at = [&](size_t i) { return m_useWorldSpace ? m_positions[i] : transform().TransformPoint(m_positions[i]); };
    Vector3 previous = at(0);
    const Vector3 first = previous;
    for (size_t i = 1; i < n; ++i) {
        const Vector3 p = at(i);
        out.emplace_back(previous, p);
        previous = p;
    }
    // Two points would only repeat their single segment backwards, so closing takes three.
    if (m_loop && n > 2) out.emplace_back(previous, first);
}

}  // namespace engine
