#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "game_runner.h"

namespace {
// The first SIGINT or SIGTERM asks the run to stop at the next frame or start-up step,
// so the report is still written; a second one, for a run that does not get there,
// ends the process at once as the default action would.
void OnSignal(int signal) {
    if (GameRunner::QuitSignal() != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    GameRunner::RequestQuit(signal);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "aislemob: %s\n\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    GameRunner runner(parsed.options);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A file grown past the process's size limit is a failed write, reported as one,
    // rather than a signal that ends the run before it can say what was lost.
    std::signal(SIGXFSZ, SIG_IGN);
    return runner.Run();
}
