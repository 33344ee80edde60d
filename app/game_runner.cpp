#include "game_runner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "game_registration.h"
#include "game_services.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/project_settings.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"
#include "platform/publisher/orvane_input_bridge.h"
#include "platform/render/render_system.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

union SDL_Event;

namespace {
std::atomic<bool> g_quitRequested{false};
constexpr const char* kMainScene = "Main";
}  // namespace

GameRunner::GameRunner(CommandLine options) : m_options(std::move(options)) {}

GameRunner::~GameRunner() {
    // The world's drawing holds GL objects of the window's context: free them while it lives.
    if (m_render) m_render->Shutdown();
    m_world.reset();
    // A run that failed to start, or was never shut down, still closes what it opened.
    if (m_servicesOpen) CloseGameServices();
    m_window.reset();
}

void GameRunner::RequestQuit() { g_quitRequested = true; }

bool GameRunner::StartUp(std::string& error) {
    g_quitRequested = false;
    engine::Log::ClearErrors();
    m_startUpFailureStatus = 1;
    // A malformed finger script is a bad argument: it is refused before anything runs.
    if (!m_options.inputPath.empty()) {
        m_finger = engine::ScriptedFinger::Load(m_options.inputPath, error);
        if (!m_finger) {
            m_startUpFailureStatus = 2;
            return false;
        }
    }
    engine::Paths::SetDataDir(m_options.dataDir.empty() ? engine::Paths::DefaultDataDir() : m_options.dataDir);
    if (!engine::Paths::EnsureDirectory(engine::Paths::DataDir(), error)) return false;

    RegisterAllComponents();
    engine::ProjectSettings::Reload();
    if (!engine::ProjectSettings::LoadError().empty()) {
        error = engine::ProjectSettings::LoadError();
        return false;
    }
    m_world = std::make_unique<engine::World>(m_options.seed);
    OpenGameServices(*m_world, m_options);
    m_servicesOpen = true;
    InstallInput();
    if (!OpenWindow(error)) return false;
    if (!CheckRequiredAssets(error)) return false;

    m_sceneName = m_options.scene.empty() ? kMainScene : m_options.scene;
    if (!m_world->scenes().LoadSceneNow(m_sceneName, engine::LoadSceneMode::Single, error)) return false;
    return true;
}

void GameRunner::InstallInput() {
    // Without a window the screen is the size asked for; a window keeps it current itself.
    if (m_options.headless) engine::Screen::SetSize(m_options.width, m_options.height);
    engine::InputSystem& input = engine::InputSystem::Of(*m_world);
    if (m_finger) input.SetSource(std::move(m_finger));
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
        return false;
    }
    auto render = std::make_unique<engine::RenderSystem>(*m_window);
    if (!render->Init(error)) {
        render.reset();
        m_window.reset();
        return false;
    }
    m_render = m_world->AddSystem(std::move(render));
    m_window->onQuit = [] { RequestQuit(); };
    m_window->onFocusChanged = [this](bool focused) {
        m_world->SendApplicationFocus(focused);
        m_world->SendApplicationPause(!focused);
    };
    m_window->onEvent = [this](const SDL_Event& e) {
        m_render->HandleEvent(&e);
        engine::InputSystem::Of(*m_world).FeedSdlEvent(e);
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

void GameRunner::RunLoop() {
    const int64_t limit = FrameLimit();
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const bool windowed = m_window && !m_options.headless;
    int64_t frames = 0;
    while ((limit < 0 || frames < limit) && !g_quitRequested) {
        if (m_window) m_window->PumpEvents();
        if (g_quitRequested) break;
        if (windowed && !m_window->focused()) {
            // Paused while another window has the focus: the game does not advance.
            m_render->Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            next = Clock::now();
            continue;
        }
        if (m_render) m_render->SetDrawingEnabled(MustDrawNextFrame(frames, limit));
        m_world->Step(kHeadlessFrameTime);
        ++frames;
        // A frame that reached the time without being drawn (the time scale changed
        // during it) is drawn on the next one.
        if (!m_render || m_render->drewLastFrame()) TakeScreenshotIfDue(false);
        // A run asked for a shot at a time, and for no length, was run for the shot.
        if (m_screenshotTaken && m_options.screenshotAt && !m_options.frames && !m_options.seconds) break;
        if (windowed) m_render->Present();
        if (!m_options.headless) {
            // A real-time run paces itself to the target frame rate the game set (the
            // start-up analytics do), else to the fixed frame time; one that falls
            // behind does not try to catch up.
            const int target = m_world->time().targetFrameRate;
            const double period = target > 0 ? 1.0 / target : static_cast<double>(kHeadlessFrameTime);
            const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
            next += frame;
            const auto now = Clock::now();
            if (next < now - frame) next = now;
            std::this_thread::sleep_until(next);
            if (!m_window && m_world->frameCount() % 300 == 0) {
                std::printf("aislemob: frame %lld, %.1f s of game time, %zu objects\n",
                            static_cast<long long>(m_world->frameCount()), m_world->time().time,
                            m_world->objectCount());
                std::fflush(stdout);
            }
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
    report.Set("errors", engine::Log::Errors());
    return report.Dump(2);
}

bool GameRunner::WriteReport(std::string& error) const {
    if (m_options.reportPath.empty()) return true;
    std::ofstream out(m_options.reportPath, std::ios::trunc);
    out << ReportJson() << "\n";
    if (out) return true;
    error = "cannot write report '" + m_options.reportPath + "'";
    return false;
}

bool GameRunner::ShutDown(std::string& error) {
    if (m_world) m_world->SendApplicationQuit();
    bool ok = WriteReport(error);
    if (ok && !m_screenshotError.empty()) {
        error = m_screenshotError;
        ok = false;
    }
    if (m_render) m_render->Shutdown();
    m_render = nullptr;
    m_world.reset();
    // After the world: what its objects store as they go is saved, and nothing they
    // stop on the way out opens the sound device again.
    CloseGameServices();
    m_servicesOpen = false;
    m_window.reset();
    return ok;
}

int GameRunner::Run() {
    std::string error;
    if (!StartUp(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        // A failed start still leaves a report saying why.
        std::string reportError;
        WriteReport(reportError);
        return m_startUpFailureStatus;
    }
    RunLoop();
    if (!ShutDown(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
