/*
 * Divides the number of recorded frames by their summed lengths, so twenty frames of 0.05 s give
 * 20 / 1.0 = 20; once full, Record overwrites the oldest.
 */
#include "crowd/pawn/frame_rate_monitor.h"

float FrameRateMonitor::FrameRate() const {
    float sum = 0.0f;
    for (int i = 0; i < m_count; ++i) sum += m_times[static_cast<size_t>(i)];
    return sum > 0.0f ? static_cast<float>(m_count) / sum : 0.0f;
}

void FrameRateMonitor::Record(float frameSeconds) {
    m_times[static_cast<size_t>(m_next)] = frameSeconds;
    m_next = (m_next + 1) % kFrames;
    if (m_count < kFrames) ++m_count;
}

void FrameRateMonitor::Update() { Record(world().time().unscaledDeltaTime); }
