// A run whose progress cannot reach the disk fails at exit naming the save, however
// well it played; a start-up a quit request interrupts stops at its next step.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "game_runner.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"
#include "support/temp_dir.h"

namespace {

CommandLine Headless(const std::string& dataDir) {
    CommandLine o;
    o.headless = true;
    o.frames = 30;
    o.dataDir = dataDir;
    return o;
}

TEST(SaveFailureRunTest, WritesStillFailingAtShutDownFailTheRunNamingTheSave) {
    testing_support::TempDir dir("aislemob-savefail");
    const std::string db = dir.File(engine::Orvane::DATABASE_FILE);
    engine::Orvane::OpenInMemory();  // nothing open crosses the fork
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Log::SetEcho(false);
        signal(SIGXFSZ, SIG_IGN);
        GameRunner runner(Headless(dir.path()));
        std::string error;
        if (!runner.StartUp(error)) _exit(10);
        runner.RunLoop();
        // From here on the disk is full: the journal may not grow at all.
        struct stat info {};
        stat((db + "-wal").c_str(), &info);
        rlimit full{static_cast<rlim_t>(info.st_size), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
        engine::Orvane::Core().SetString("notes", std::string(50000, 'n'));
        if (runner.ShutDown(error)) _exit(12);
        if (error.find("progress not saved") == std::string::npos) _exit(13);
        if (error.find(db) == std::string::npos) _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(InterruptedStartUpTest, AQuitRequestStopsStartUpAtItsNextStep) {
    testing_support::TempDir dir("aislemob-interrupt");
    GameRunner runner(Headless(dir.path()));
    GameRunner::RequestQuit(SIGTERM);
    std::string error;
    EXPECT_FALSE(runner.StartUp(error));
    EXPECT_EQ(error, "start-up interrupted by signal " + std::to_string(SIGTERM));
    EXPECT_EQ(runner.world(), nullptr);     // stopped before anything was built
    GameRunner next(Headless(dir.path()));  // a new run starts clean
    EXPECT_TRUE(next.StartUp(error)) << error;
    next.ShutDown(error);
}

}  // namespace
