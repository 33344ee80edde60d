// aislemob-balance: plays rounds headless with the autopilot and an upgrade policy, and
// writes what the economy did, round by round, as a CSV and a plot.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "balance/balance_command_line.h"
#include "balance/balance_run.h"
#include "game_runner.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    BalanceParseResult parsed = ParseBalanceCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "aislemob-balance: %s\n\n%s", parsed.error.c_str(), BalanceUsageText());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(BalanceUsageText(), stdout);
        return 0;
    }
    // The game's chatter would break the progress bar; its errors still show, and count.
    engine::Log::SetInfoEcho(false);
    // Ctrl-C ends every seed's run after its frame; what was played is still written.
    GameRunner::InstallSignalHandlers();
    const BalanceCommandLine& o = parsed.options;
    const BalanceRunResult result = RunBalance(o, stderr, ::isatty(STDERR_FILENO) != 0);
    for (const std::string& e : result.errors) std::fprintf(stderr, "aislemob-balance: %s\n", e.c_str());
    int64_t earned = 0;
    for (const RoundRow& r : result.rows) earned += r.moneyEarned;
    std::printf(
        "aislemob-balance: %zu rounds of %s (seeds %llu to %llu): %lld earned in all, %lld held at the "
        "end; wrote %s and %s\n",
        result.rows.size(), o.policy.Describe().c_str(), static_cast<unsigned long long>(o.seed),
        static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(o.jobs - 1)), static_cast<long long>(earned),
        static_cast<long long>(result.rows.empty() ? 0 : result.rows.back().money), o.csvPath.c_str(),
        o.plotPath.c_str());
    return result.exitStatus;
}
