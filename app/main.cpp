/*
 * Parses the arguments, then either exits early (2 on a parse error, 0 for help) or returns what
 * the GameRunner's run gives.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "game_runner.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program name.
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
    GameRunner::InstallSignalHandlers();
    return runner.Run();
}
