/*
 * Turns clock readings into a step length at the start of a frame and a sleep at its end. The
 * first BeginFrame, or the first after Resync, sets the start that EndFrame adds its intervals to.
 */
#include "frame_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class SteadyFrameClock final : public FrameClock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double seconds) override {
        const double wait = seconds - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
};

}  // namespace

std::unique_ptr<FrameClock> FrameClock::Steady() { return std::make_unique<SteadyFrameClock>(); }

FramePacer::FramePacer(FrameClock& clock, float fixedFrameTime, bool realTime, bool paced)
    : m_clock(clock), m_fixedFrameTime(fixedFrameTime), m_realTime(realTime), m_paced(paced) {}

float FramePacer::BeginFrame() {
    const double now = m_clock.Now();
    if (!m_started) {
        // The first frame has no previous one to measure from: it is one fixed frame long.
        m_started = true;
        m_lastFrameStart = now;
        m_nextFrameStart = now;
        return m_fixedFrameTime;
    }
    const double elapsed = now - m_lastFrameStart;
    m_lastFrameStart = now;
    return m_realTime ? static_cast<float>(elapsed > 0.0 ? elapsed : 0.0) : m_fixedFrameTime;
}

void FramePacer::EndFrame(int targetFrameRate) {
    if (!m_paced) return;
    // A target of 0 or 1000 both give 1/240 s, about 4.2 ms.
    const double realInterval =
        1.0 / (targetFrameRate > 0 ? std::min<double>(targetFrameRate, kMaxFramesPerSecond) : kMaxFramesPerSecond);
    const double interval = m_realTime ? realInterval : static_cast<double>(m_fixedFrameTime);
    m_nextFrameStart += interval;
    const double now = m_clock.Now();
    // Deadlines add up, so a frame late by under one interval is made up by shorter sleeps. At
    // 0.02 s intervals, a deadline of 1.00 stands at 1.01 but moves to now at 1.05.
    if (m_nextFrameStart < now - interval) m_nextFrameStart = now;
    m_clock.SleepUntil(m_nextFrameStart);
}

void FramePacer::Resync() { m_started = false; }
