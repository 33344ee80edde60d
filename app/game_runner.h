#pragma once
// Start-up, the frame loop and shut-down of one run of the game, shared by the
// executable and the tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"

namespace engine {
class World;
class ScriptedFinger;
class InputRecorder;
class Window;
class RenderSystem;
class DataDirLock;
}  // namespace engine
class FrameClock;

class GameRunner {
public:
    // Headless runs step at this fixed frame time, so a seed reproduces a run.
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    static constexpr double kDefaultHeadlessSeconds = 60.0;

    explicit GameRunner(CommandLine options);
    ~GameRunner();

    // Everything up to the first frame. False with error naming what was wrong.
    bool StartUp(std::string& error);
    // Runs frames until the limit or a quit request.
    void RunLoop();
    // Application quit notifications and the report.
    bool ShutDown(std::string& error);
    // Start-up, loop and shut-down; the process exit status: 2 when the --input file is
    // refused (a bad argument), 128 + the signal for a start-up a signal stopped, 1 for
    // any other start-up failure or a failed write (report, screenshot, save).
    int Run();

    std::string ReportJson() const;
    // Whether a quit was asked for; checked between the steps of start-up.
    bool Interrupted(std::string& error) const;
    engine::World* world() const { return m_world.get(); }
    // Asks the run to stop: the loop ends after the current frame, a start-up still
    // under way stops at its next step. signal: the one that asked, 0 for none.
    static void RequestQuit(int signal = 0);
    // The signal that asked to quit (0 when none did); async-signal-safe.
    static int QuitSignal();
    // The first SIGINT or SIGTERM asks the run to stop at the next frame or start-up
    // step, so the report is still written; a second one ends the process at once. A
    // file grown past the size limit is a failed write rather than the end of the process.
    static void InstallSignalHandlers();
    // The window's drawing; null in a headless run without a screenshot.
    engine::RenderSystem* render() const { return m_render; }
    // Steps the loop by this clock's real time instead of the fixed frame time (unless
    // --fixed-step), headless or not: how tests drive a real-time run with a fake clock.
    void UseClock(std::unique_ptr<FrameClock> clock);
    // Whether frames are as long as the wall time that passed (windowed runs).
    bool UsesRealFrameTime() const;
    // Called after every frame of the loop; returning false ends the loop there (a
    // tool that plays the game headless watches and steers it through this).
    void SetFrameObserver(std::function<bool()> observer) { m_frameObserver = std::move(observer); }
    const CommandLine& options() const { return m_options; }

private:
    int64_t FrameLimit() const;
    bool ReachedLimit(int64_t frames, int64_t limit) const;
    // Writes the report when --report asked for one.
    bool WriteReport(std::string& error) const;

    // Installs the world's input system, fed by the scripted finger when there is one.
    void InstallInput();
    // A recording's seed, stage, length and screen, where the command line left them open.
    void UseRecordedSettings();
    // Readies --record: false with error when its file cannot be made.
    bool StartRecording(std::string& error);
    // After a frame stepped by frameTime that began at previousTime.
    void RecordFrame(double previousTime, float frameTime);
    bool WriteRecording(std::string& error) const;
    void ApplyCrowdSize();
    bool ApplyRenderQuality(std::string& error);

    CommandLine m_options;
    std::unique_ptr<engine::World> m_world;
    std::string m_sceneName;
    std::unique_ptr<engine::ScriptedFinger> m_finger;   // parsed at start-up, handed to the input system
    std::vector<float> m_replayFrameTimes;              // a recording's frame times, stepped in turn
    std::unique_ptr<engine::InputRecorder> m_recorder;  // --record
    int m_recordedLevel = 0, m_recordedStage = 0;       // where the recorded run started
    int m_recordedWidth = 0, m_recordedHeight = 0;
    std::function<bool()> m_frameObserver;
    int m_startUpFailureStatus = 1;
    std::string m_startUpError;                       // why StartUp failed, for the report
    std::unique_ptr<FrameClock> m_clock;              // null: the steady clock
    std::unique_ptr<engine::DataDirLock> m_dataLock;  // held from start-up to shut-down
    bool m_servicesOpen = false;

    // The window and its drawing. A headless run gets a hidden offscreen one only
    // when it takes a screenshot; otherwise it has no GL at all.
    bool OpenWindow(std::string& error);
    // Whether the coming frame must be drawn (headless runs draw only the screenshot's).
    bool MustDrawNextFrame(int64_t framesDone, int64_t limit) const;
    // Writes --screenshot once the game time has reached --at (or at the last frame).
    void TakeScreenshotIfDue(bool lastFrame);
    std::unique_ptr<engine::Window> m_window;
    engine::RenderSystem* m_render = nullptr;  // owned by the world
    bool m_screenshotTaken = false;
    std::string m_screenshotError;
};
