#include "game_runner.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "game_registration.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/project_settings.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace {
std::atomic<bool> g_quitRequested{false};
constexpr const char* kMainScene = "Main";
}  // namespace

GameRunner::GameRunner(CommandLine options) : m_options(std::move(options)) {}

GameRunner::~GameRunner() = default;

void GameRunner::RequestQuit() { g_quitRequested = true; }

bool GameRunner::StartUp(std::string& error) {
    g_quitRequested = false;
    engine::Log::ClearErrors();
    engine::Paths::SetDataDir(m_options.dataDir.empty() ? engine::Paths::DefaultDataDir() : m_options.dataDir);
    if (!engine::Paths::EnsureDirectory(engine::Paths::DataDir(), error)) return false;

    RegisterAllComponents();
    engine::ProjectSettings::Reload();
    if (!engine::ProjectSettings::LoadError().empty()) {
        error = engine::ProjectSettings::LoadError();
        return false;
    }
    m_world = std::make_unique<engine::World>(m_options.seed);
    if (!CheckRequiredAssets(error)) return false;

    m_sceneName = m_options.scene.empty() ? kMainScene : m_options.scene;
    if (!m_world->scenes().LoadSceneNow(m_sceneName, engine::LoadSceneMode::Single, error)) return false;
    return true;
}

int64_t GameRunner::FrameLimit() const {
    if (m_options.frames) return *m_options.frames;
    double seconds = m_options.seconds ? *m_options.seconds : (m_options.headless ? kDefaultHeadlessSeconds : -1.0);
    if (seconds < 0) return -1;  // until asked to quit
    return static_cast<int64_t>(std::ceil(seconds / kHeadlessFrameTime - 1e-6));
}

void GameRunner::RunLoop() {
    const int64_t limit = FrameLimit();
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeadlessFrameTime));
    for (int64_t i = 0; (limit < 0 || i < limit) && !g_quitRequested; ++i) {
        m_world->Step(kHeadlessFrameTime);
        if (!m_options.headless) {
            // Without a window yet, a real-time run paces itself to the frame time and
            // shows now and then that it is alive.
            next += frame;
            std::this_thread::sleep_until(next);
            if (m_world->frameCount() % 300 == 0) {
                std::printf("aislemob: frame %lld, %.1f s of game time, %zu objects\n",
                            static_cast<long long>(m_world->frameCount()), m_world->time().time,
                            m_world->objectCount());
                std::fflush(stdout);
            }
        }
    }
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
    m_world.reset();
    return ok;
}

int GameRunner::Run() {
    std::string error;
    if (!StartUp(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        // A failed start still leaves a report saying why.
        std::string reportError;
        WriteReport(reportError);
        return 1;
    }
    if (!m_options.headless) {
        engine::Log::Info("no window yet: running the frame loop in real time; press Ctrl-C to quit");
    }
    RunLoop();
    if (!ShutDown(error)) {
        std::fprintf(stderr, "aislemob: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
