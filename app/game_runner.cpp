#include "game_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "frame_clock.h"

#include "autopilot/autopilot.h"
#include "flow/config/config_params.h"
#include "game_registration.h"
#include "game_services.h"
#include "platform/core/application.h"
#include "platform/core/file_write.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/project_settings.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/data_dir_lock.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_input_bridge.h"
#include "platform/render/render_system.h"
#include "platform/window/back_action.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

union SDL_Event;

namespace {
// The signal that asked to quit, for the exit status of an interrupted start-up.
std::atomic<int> g_quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
constexpr const char* kMainScene = "Main";
// How long a window that lost the focus keeps drawing before it idles.
constexpr double kUnfocusedFramesSeconds = 0.5;
constexpr const char* kHeadlessHint =
    "; to run without a window use --headless (with SDL_VIDEODRIVER=offscreen for --screenshot)";
}  // namespace

GameRunner::GameRunner(CommandLine options) : m_options(std::move(options)) {
    // A request made before this run existed (an earlier run's, in a test) is not for it.
    engine::Application::ClearQuit();
    g_quitSignal = 0;
}

void GameRunner::UseClock(std::unique_ptr<FrameClock> clock) { m_clock = std::move(clock); }

GameRunner::~GameRunner() {
    // The world's drawing holds GL objects of the window's context: free them while it lives.
    if (m_render) m_render->Shutdown();
    m_world.reset();
    // A run that failed to start, or was never shut down, still closes what it opened.
    if (m_servicesOpen) CloseGameServices();
    m_window.reset();
    m_dataLock.reset();
    // The next run in this process reads the tuned crowd size again.
    if (m_options.crowd) ConfigParams::ResetInstance();
}

void GameRunner::RequestQuit(int signal) {
    if (signal != 0) g_quitSignal = signal;
    engine::Application::Quit();
}

int GameRunner::QuitSignal() { return g_quitSignal; }

namespace {
void OnQuitSignal(int signal) {
    if (GameRunner::QuitSignal() != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    GameRunner::RequestQuit(signal);
}
}  // namespace

void GameRunner::InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool GameRunner::Interrupted(std::string& error) const {
    if (!engine::Application::QuitRequested()) return false;
    const int signal = g_quitSignal;
    error = signal != 0 ? "start-up interrupted by signal " + std::to_string(signal) : "start-up interrupted";
    return true;
}

bool GameRunner::StartUp(std::string& error) {
    engine::Log::ClearErrors();
    m_startUpFailureStatus = 1;
    // A malformed finger script is a bad argument: it is refused before anything runs.
    if (!m_options.inputPath.empty()) {
        m_finger = engine::ScriptedFinger::Load(m_options.inputPath, error);
        if (!m_finger) {
            m_startUpFailureStatus = 2;
            return false;
        }
        UseRecordedSettings();
    }
    // So is a recording that could never be written: nothing runs for it.
    if (!StartRecording(error)) {
        m_startUpFailureStatus = 2;
        return false;
    }
    if (Interrupted(error)) return false;
    // A run that needs a window and has no display says so before anything starts.
    if (!m_options.headless) {
        if (const std::string missing = engine::Window::MissingDisplay(); !missing.empty()) {
            error = "no display to open the game's window on (" + missing + ")" + kHeadlessHint;
            return false;
        }
    }
    engine::Paths::SetDataDir(m_options.dataDir.empty() ? engine::Paths::DefaultDataDir() : m_options.dataDir);
    if (!engine::Paths::EnsureDirectory(engine::Paths::DataDir(), error)) return false;
    if (!m_options.readOnly) {
        m_dataLock = std::make_unique<engine::DataDirLock>();
        if (!m_dataLock->Acquire(engine::Paths::DataDir(), error)) {
            m_dataLock.reset();
            return false;
        }
    }

    RegisterAllComponents();
    engine::ProjectSettings::Reload();
    if (!engine::ProjectSettings::LoadError().empty()) {
        error = engine::ProjectSettings::LoadError();
        return false;
    }
    if (Interrupted(error)) return false;
    m_world = std::make_unique<engine::World>(m_options.seed);
    OpenGameServices(*m_world, m_options);
    m_servicesOpen = true;
    InstallInput();
    if (Interrupted(error) || !OpenWindow(error)) return false;
    // Where the run starts, for a recording of it: the stage stored or asked for, and
    // the screen a headless run was given or the window's drawable.
    engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    m_recordedLevel = progress.GetCurrentLevel();
    m_recordedStage = progress.GetCurrentStage();
    m_recordedWidth = engine::Screen::width();
    m_recordedHeight = engine::Screen::height();
    if (Interrupted(error) || !CheckRequiredAssets(error)) return false;
    ApplyCrowdSize();

    m_sceneName = m_options.scene.empty() ? kMainScene : m_options.scene;
    if (Interrupted(error)) return false;
    if (!m_world->scenes().LoadSceneNow(m_sceneName, engine::LoadSceneMode::Single, error)) return false;
    return !Interrupted(error);
}

void GameRunner::UseRecordedSettings() {
    const engine::ScriptedFinger::RunSettings& recorded = m_finger->settings();
    if (!m_options.seedGiven && recorded.seed) m_options.seed = *recorded.seed;
    if (!m_options.level && recorded.level && recorded.stage) {
        m_options.level = recorded.level;
        m_options.stage = recorded.stage;
    }
    if (!m_options.frames && !m_options.seconds) {
        if (recorded.frames) {
            m_options.frames = recorded.frames;
        } else if (!recorded.frameTimes.empty()) {
            m_options.frames = static_cast<int64_t>(recorded.frameTimes.size());
        }
    }
    if (!m_options.sizeGiven && recorded.width && recorded.height) {
        m_options.width = *recorded.width;
        m_options.height = *recorded.height;
    }
    m_replayFrameTimes = recorded.frameTimes;
}

bool GameRunner::StartRecording(std::string& error) {
    if (m_options.recordPath.empty()) return true;
    if (!engine::CanCreateFile(m_options.recordPath, error)) {
        error = "--record: " + error;
        return false;
    }
    m_recorder = std::make_unique<engine::InputRecorder>();
    return true;
}

void GameRunner::RecordFrame(double previousTime, float frameTime) {
    if (!m_recorder) return;
    // A window handles Esc before the frame it reaches; a replay raises it after its frame.
    const bool windowHandlesEscape = m_window && !m_options.headless;
    m_recorder->CaptureFrame(engine::InputSystem::Of(*m_world), m_world->time().unscaledTime, previousTime,
                             windowHandlesEscape);
    // Only a session on the wall clock needs its frame times to be played again.
    if (UsesRealFrameTime() || !m_replayFrameTimes.empty()) m_recorder->AddFrameTime(frameTime);
}

bool GameRunner::WriteRecording(std::string& error) const {
    if (!m_recorder || !m_world) return true;
    engine::ScriptedFinger::RunSettings settings;
    settings.seed = m_options.seed;
    settings.level = m_recordedLevel;
    settings.stage = m_recordedStage;
    settings.frames = m_world->frameCount();
    settings.width = m_recordedWidth;
    settings.height = m_recordedHeight;
    std::string writeError;
    if (engine::ReplaceWholeFile(m_options.recordPath, m_recorder->ToJson(settings), writeError)) return true;
    error = "recording " + writeError;
    return false;
}

// --crowd replaces the tuned crowd size for the whole run, so the game manager, the
// playground's spawner and the camera's framing all agree on it.
void GameRunner::ApplyCrowdSize() {
    if (!m_options.crowd) return;
    auto tuned = std::make_unique<ConfigParams>(*ConfigParams::Instance());
    tuned->initialCrowdSize = *m_options.crowd;
    ConfigParams::SetInstance(std::move(tuned));
}

// AISLEMOB_QUALITY=low|high|auto (the default: no multisampling on a software renderer).
bool GameRunner::ApplyRenderQuality(std::string& error) {
    const char* value = std::getenv("AISLEMOB_QUALITY");
    if (!value || !*value) return true;
    const std::string quality = value;
    engine::RenderStyle& style = m_render->renderer().style();
    if (quality == "auto") {
        style.quality = engine::RenderQuality::Auto;
    } else if (quality == "low") {
        style.quality = engine::RenderQuality::Low;
    } else if (quality == "high") {
        style.quality = engine::RenderQuality::High;
    } else {
        error = "AISLEMOB_QUALITY: '" + quality + "' is not one of auto, low, high";
        return false;
    }
    return true;
}

void GameRunner::InstallInput() {
    // Without a window the screen is the size asked for; a window keeps it current itself.
    if (m_options.headless) engine::Screen::SetSize(m_options.width, m_options.height);
    engine::InputSystem& input = engine::InputSystem::Of(*m_world);
    if (m_finger) input.SetSource(std::move(m_finger));
    if (m_options.autoplay) Autopilot::Install(*m_world);
    engine::InstallOrvaneInputProvider();
}

int64_t GameRunner::FrameLimit() const {
    if (m_options.frames) return *m_options.frames;
    double seconds = m_options.seconds ? *m_options.seconds : (m_options.headless ? kDefaultHeadlessSeconds : -1.0);
    if (seconds < 0) return -1;  // until asked to quit
    return static_cast<int64_t>(std::ceil(seconds / kHeadlessFrameTime - 1e-6));
}

bool GameRunner::OpenWindow(std::string& error) {
    const bool screenshot = !m_options.screenshotPath.empty();
    if (m_options.headless && !screenshot) return true;
    engine::Window::ChooseVideoDriver(m_options.headless);
    m_window = std::make_unique<engine::Window>();
    engine::WindowOptions windowOptions;
    windowOptions.width = m_options.width;
    windowOptions.height = m_options.height;
    windowOptions.hidden = m_options.headless;
    if (!m_window->Open(windowOptions, error)) {
        m_window.reset();
        if (!m_options.headless) {
            const char* display = std::getenv("DISPLAY");
            error = "cannot open the game's window" +
                    (display ? std::string(" on display '") + display + "'" : std::string()) + " (" + error + ")" +
                    kHeadlessHint;
        }
        return false;
    }
    auto render = std::make_unique<engine::RenderSystem>(*m_window);
    if (!render->Init(error)) {
        render.reset();
        m_window.reset();
        return false;
    }
    m_render = m_world->AddSystem(std::move(render));
    if (!ApplyRenderQuality(error)) return false;
    m_window->onQuit = [] { RequestQuit(); };
    m_window->onFocusChanged = [this](bool focused) {
        m_world->SendApplicationFocus(focused);
        m_world->SendApplicationPause(!focused);
    };
    // What the debug overlay takes (its slider, its keyboard) the game does not see.
    m_window->keyboardCaptured = [this] { return m_render->OverlayWantsKeyboard(); };
    m_window->onEvent = [this](const SDL_Event& e) {
        if (!m_render->HandleEvent(&e)) engine::InputSystem::Of(*m_world).FeedSdlEvent(e);
    };
    return true;
}

bool GameRunner::MustDrawNextFrame(int64_t framesDone, int64_t limit) const {
    if (!m_options.headless) return true;
    if (m_screenshotTaken) return false;
    if (limit >= 0 && framesDone + 1 >= limit) return true;  // the last frame
    if (!m_options.screenshotAt) return false;
    // The frame about to run ends at this game time (the world cuts long frames).
    const engine::Time& t = m_world->time();
    const double next = t.time + static_cast<double>(std::fmin(kHeadlessFrameTime, engine::Time::kMaximumDeltaTime)) *
                                     static_cast<double>(t.timeScale);
    return next + 1e-9 >= *m_options.screenshotAt;
}

void GameRunner::TakeScreenshotIfDue(bool lastFrame) {
    if (m_options.screenshotPath.empty() || m_screenshotTaken || !m_render) return;
    const bool due = m_options.screenshotAt ? m_world->time().time + 1e-9 >= *m_options.screenshotAt : lastFrame;
    if (!due) {
        if (lastFrame) {
            m_screenshotError = "screenshot '" + m_options.screenshotPath + "' not taken: the run ended at " +
                                std::to_string(m_world->time().time) + " s of game time, before --at " +
                                std::to_string(*m_options.screenshotAt);
            m_screenshotTaken = true;
            engine::Log::Error(m_screenshotError);
        }
        return;
    }
    m_screenshotTaken = true;
    std::string error;
    if (!m_render->Capture(m_options.screenshotPath, error)) {
        m_screenshotError = error;
        engine::Log::Error(m_screenshotError);
    }
}

bool GameRunner::UsesRealFrameTime() const {
    if (m_clock) return !m_options.fixedStep;
    return m_window && !m_options.headless && !m_options.fixedStep && m_options.inputPath.empty();
}

bool GameRunner::ReachedLimit(int64_t frames, int64_t limit) const {
    if (engine::Application::QuitRequested()) return true;
    // A real-time run given seconds stops after that much wall time, as a fixed one
    // stops after that many fixed frames.
    if (UsesRealFrameTime() && m_options.seconds) return m_world->time().unscaledTime + 1e-9 >= *m_options.seconds;
    return limit >= 0 && frames >= limit;
}

void GameRunner::RunLoop() {
    const int64_t limit = FrameLimit();
    std::unique_ptr<FrameClock> steady;
    FrameClock* clock = m_clock.get();
    if (!clock) {
        steady = FrameClock::Steady();
        clock = steady.get();
    }
    const bool windowed = m_window && !m_options.headless;
    FramePacer pacer(*clock, kHeadlessFrameTime, UsesRealFrameTime(), !m_options.headless || m_clock);
    int64_t frames = 0;
    double unfocusedSince = -1.0;  // wall time the focus went, -1 while focused
    while (!ReachedLimit(frames, limit)) {
        if (m_window) m_window->PumpEvents();
        if (engine::Application::QuitRequested()) break;
        if (windowed && !m_window->focused()) {
            // Paused while another window has the focus. Frames go on for a moment
            // after the focus goes, so the pause panel the game puts up shows (it
            // animates in on real time); then the game does not advance, and the
            // time away is not counted on return.
            if (unfocusedSince < 0.0) unfocusedSince = clock->Now();
            if (clock->Now() - unfocusedSince > kUnfocusedFramesSeconds) {
                m_render->Present();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                pacer.Resync();
                continue;
            }
        } else {
            unfocusedSince = -1.0;
        }
        if (m_render) m_render->SetDrawingEnabled(MustDrawNextFrame(frames, limit));
        float frameTime = pacer.BeginFrame();
        if (static_cast<size_t>(frames) < m_replayFrameTimes.size())
            frameTime = m_replayFrameTimes[static_cast<size_t>(frames)];
        const double frameStart = m_world->time().unscaledTime;
        m_world->Step(frameTime);
        ++frames;
        RecordFrame(frameStart, frameTime);
        // A window raises the back action itself; a scripted finger's Esc does it here.
        if (!m_options.inputPath.empty() && engine::InputSystem::Of(*m_world).GetKeyDown("escape") &&
            !engine::BackAction::Raise()) {
            RequestQuit();
        }
        if (m_frameObserver && !m_frameObserver()) break;
        // A frame that reached the time without being drawn (the time scale changed
        // during it) is drawn on the next one.
        if (!m_render || m_render->drewLastFrame()) TakeScreenshotIfDue(false);
        // A run asked for a shot at a time, and for no length, was run for the shot.
        if (m_screenshotTaken && m_options.screenshotAt && !m_options.frames && !m_options.seconds) break;
        if (windowed) m_render->Present();
        // Paced to the target frame rate the game set (the start-up analytics do), if any.
        pacer.EndFrame(m_world->time().targetFrameRate);
        if (!m_options.headless && !m_window && m_world->frameCount() % 300 == 0) {
            std::printf("aislemob: frame %lld, %.1f s of game time, %zu objects\n",
                        static_cast<long long>(m_world->frameCount()), m_world->time().time, m_world->objectCount());
            std::fflush(stdout);
        }
    }
    TakeScreenshotIfDue(true);
}

std::string GameRunner::ReportJson() const {
    engine::ReportWriter report;
    report.Set("frames", m_world ? m_world->frameCount() : int64_t{0});
    report.Set("seconds", m_world ? m_world->time().time : 0.0);
    report.Set("seed", static_cast<int64_t>(m_options.seed));
    report.Set("scene", m_sceneName);
    engine::RunReport::Contribute(report);
    // A failed start names its reason, which is not a logged error of the run.
    std::vector<std::string> errors = engine::Log::Errors();
    if (!m_startUpError.empty() && std::find(errors.begin(), errors.end(), m_startUpError) == errors.end()) {
        errors.push_back(m_startUpError);
    }
    report.Set("errors", errors);
    return report.Dump(2);
}

bool GameRunner::WriteReport(std::string& error) const {
    if (m_options.reportPath.empty()) return true;
    std::string writeError;
    if (engine::WriteWholeFile(m_options.reportPath, ReportJson() + "\n", writeError)) return true;
    error = "report " + writeError;
    return false;
}

bool GameRunner::ShutDown(std::string& error) {
    if (m_world) m_world->SendApplicationQuit();
    // A save that fails here is listed in the report; closing the store tries once more.
    if (engine::Orvane::IsOpen()) engine::Orvane::Core().SaveBucketData();
    std::vector<std::string> failures;
    std::string reportError;
    if (!WriteReport(reportError)) failures.push_back(reportError);
    std::string recordingError;
    if (!WriteRecording(recordingError)) failures.push_back(recordingError);
    if (!m_screenshotError.empty()) failures.push_back(m_screenshotError);
    if (m_render) m_render->Shutdown();
    m_render = nullptr;
    m_world.reset();
    // After the world: what its objects store as they go is saved, and nothing they
    // stop on the way out opens the sound device again.
    CloseGameServices();
    m_servicesOpen = false;
    m_window.reset();
    // Progress that never reached the disk fails the run, however well it played.
    if (const std::string& unsaved = engine::Orvane::UnsavedAtClose(); !unsaved.empty()) {
        failures.push_back("progress not saved: " + unsaved);
    }
    m_dataLock.reset();
    error.clear();
    for (const std::string& f : failures) error += (error.empty() ? "" : "; ") + f;
    return failures.empty();
}

int GameRunner::Run() {
    std::string error;
    if (!StartUp(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        m_startUpError = error;
        // A failed start still leaves a report saying why.
        std::string reportError;
        if (!WriteReport(reportError)) std::fprintf(stderr, "aislemob: %s\n", reportError.c_str());
        if (engine::Application::QuitRequested() && g_quitSignal != 0) return 128 + g_quitSignal;
        return m_startUpFailureStatus;
    }
    RunLoop();
    if (!ShutDown(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
