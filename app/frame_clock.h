#pragma once
// Where a run's frame time comes from.
//
// Headless and scripted runs step a fixed frame time so that a seed and a finger
// script give the same run, bit for bit. A windowed run steps the wall time that
// really passed since the previous frame, so a round lasts as long on a slow software
// renderer as on a fast card (the world still cuts a stalled frame and runs physics in
// fixed steps). Both pace themselves: the fixed one to its frame time, the real one to
// the game's target frame rate, or at most kMaxFramesPerSecond, so an idle menu does
// not burn a core.
#include <memory>

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds on a monotonic clock.
    virtual double Now() = 0;
    virtual void SleepUntil(double seconds) = 0;
    // The process's steady clock.
    static std::unique_ptr<FrameClock> Steady();
};

class FramePacer {
public:
    static constexpr double kMaxFramesPerSecond = 240.0;

    // realTime false: every frame is fixedFrameTime long, paced to it when paced is set.
    FramePacer(FrameClock& clock, float fixedFrameTime, bool realTime, bool paced);

    // The frame time to step the coming frame by.
    float BeginFrame();
    // Sleeps as long as the pacing asks; a run that falls behind does not try to catch up.
    // A real-time run paces to targetFrameRate when the game set one (> 0); a fixed
    // one always to its frame time, or its game time would drift from the wall clock.
    void EndFrame(int targetFrameRate = 0);
    // Forgets the time spent away (a pause while another window had the focus).
    void Resync();

    bool realTime() const { return m_realTime; }

private:
    FrameClock& m_clock;
    float m_fixedFrameTime;
    bool m_realTime;
    bool m_paced;
    double m_lastFrameStart = 0.0;
    double m_nextFrameStart = 0.0;
    bool m_started = false;
};
