#pragma once
// Notices a leader that is being steered and does not get anywhere: pressed against a
// wall, wedged between shelves, held up by the crowd. Progress means moving at least
// minProgress (horizontally) from where the last progress was seen; steering for
// window seconds without it is one stuck. Standing still on purpose (not steering)
// never counts, and after a stuck the watch starts again from where the leader is.
#include "platform/core/vector.h"

class StuckDetector {
public:
    static constexpr float kDefaultWindow = 1.5f;       // seconds
    static constexpr float kDefaultMinProgress = 0.6f;  // world units

    explicit StuckDetector(float window = kDefaultWindow, float minProgress = kDefaultMinProgress)
        : m_window(window), m_minProgress(minProgress) {}

    // One observation; true when it makes a stuck.
    bool Observe(double time, engine::Vector3 position, bool steering);
    // Forgets the watch (a teleport, a new stage).
    void Reset() { m_watching = false; }

    int stuckCount() const { return m_stuckCount; }

private:
    float m_window;
    float m_minProgress;
    bool m_watching = false;
    double m_since = 0.0;
    engine::Vector3 m_from;
    int m_stuckCount = 0;
};
