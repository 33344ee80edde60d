/*
 * Measures each position against a reference point and time that restart on progress, while not
 * steering and after a stuck, so slow movement counts once it adds up to the minimum distance.
 */
#include "autopilot/stuck_detector.h"

bool StuckDetector::Observe(double time, engine::Vector3 position, bool steering) {
    if (!steering || !m_watching) {
        m_watching = steering;
        m_since = time;
        m_from = position;
        return false;
    }
    engine::Vector3 moved = position - m_from;
    moved.y = 0.0f;
    if (moved.sqrMagnitude() >= m_minProgress * m_minProgress) {
        m_since = time;
        m_from = position;
        return false;
    }
    if (time - m_since < static_cast<double>(m_window)) return false;
    ++m_stuckCount;
    m_since = time;
    m_from = position;
    return true;
}
