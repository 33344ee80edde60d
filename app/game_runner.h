#pragma once
// Start-up, the frame loop and shut-down of one run of the game, shared by the
// executable and the tests.
#include <memory>
#include <string>

#include "command_line.h"

namespace engine {
class World;
}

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
    // Start-up, loop and shut-down; the process exit status.
    int Run();

    std::string ReportJson() const;
    engine::World* world() const { return m_world.get(); }
    static void RequestQuit();

private:
    int64_t FrameLimit() const;
    // Writes the report when --report asked for one.
    bool WriteReport(std::string& error) const;

    CommandLine m_options;
    std::unique_ptr<engine::World> m_world;
    std::string m_sceneName;
};
