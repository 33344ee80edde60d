/*
 * Turns the argument list into a BalanceCommandLine, or into one message saying what was wrong.
 * Options are read left to right into a single result, and each value is checked as it is read, so
 * the first bad one ends the parse. What depends on several options, such as whether the required
 * ones are present and whether the last seed fits 64 bits, is checked after the loop, which lets
 * the options come in any order.
 */
#include "balance_command_line.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// Far past any balance question, and short of a run that would not end this week.
constexpr long long kMaxRounds = 100000;
// Together with kMaxRounds this keeps rounds times jobs at 25,600,000 or less, so the progress
// bar's total fits an int.
constexpr long long kMaxJobs = 256;

// Succeeds only if strtoll uses up the whole string: "12x" stops at the x and fails. errno is
// cleared first because strtoll sets it on overflow but leaves an old value alone on success. The
// sign and the range are left to the caller.
bool ParseWhole(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

}  // namespace

const char* BalanceUsageText() {
    return "usage: aislemob-balance --rounds N --policy P [options]\n"
           "  plays N rounds headless with the autopilot, buying upgrades by a policy\n"
           "  --rounds N        rounds to play per seed (1 to 100000)\n"
           "  --policy P        cheapest | workers-first | round-robin | a JSON list of\n"
           "                    priorities such as '[\"workers\",\"speed\"]' (or a file holding one)\n"
           "  --seed N          the first seed (default 1)\n"
           "  --data-dir DIR    start from the save in DIR (copied, left as it is); default: a\n"
           "                    fresh save\n"
           "  --csv FILE        one row per round (default balance.csv)\n"
           "  --plot FILE       a PNG of earnings and upgrade levels per round (default balance.png)\n"
           "  --jobs N          play seeds seed .. seed+N-1 at once, one process each (default 1);\n"
           "                    rows are merged in seed order\n"
           "  --help            show this text\n";
}

BalanceParseResult ParseBalanceCommandLine(const std::vector<std::string>& args) {
    BalanceParseResult r;
    BalanceCommandLine& o = r.options;
    // Returns a copy of the result, so a caller can write return fail(...) in one step. Options
    // read before the failure stay filled in, so ok() has to be checked before they are used.
    auto fail = [&](std::string message) {
        if (r.error.empty()) r.error = std::move(message);
        return r;
    };
    bool havePolicy = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the next argument and moves i past it. One that starts with "--" is taken for the
        // next option, so "--csv --plot x" reports a missing file name. A single dash does pass:
        // "--seed -3" reaches the seed's own check.
        auto value = [&] {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            v = args[++i];
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--rounds") {
            if (!value()) return fail("--rounds needs a number of rounds");
            if (!ParseWhole(v, n) || n <= 0 || n > kMaxRounds) {
                return fail("--rounds: '" + v + "' is not a whole number of rounds from 1 to " +
                            std::to_string(kMaxRounds));
            }
            o.rounds = static_cast<int>(n);
        } else if (a == "--policy") {
            if (!value()) return fail("--policy needs cheapest, workers-first, round-robin or a JSON list");
            std::string error;
            std::optional<UpgradePolicy> policy = UpgradePolicy::Parse(v, error);
            if (!policy) return fail(error);
            o.policy = *policy;
            havePolicy = true;
        } else if (a == "--seed") {
            if (!value()) return fail("--seed needs a number");
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the number round, so "-1" would become the
            // largest seed if the sign were not refused here.
            if (v.empty() || v[0] == '-' || errno != 0 || *end != '\0') {
                return fail("--seed: '" + v + "' is not a non-negative whole number");
            }
            o.seed = seed;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a directory");
            std::error_code ec;
            if (!std::filesystem::is_directory(v, ec)) return fail("--data-dir: '" + v + "' is not a directory");
            o.dataDir = v;
        } else if (a == "--csv") {
            if (!value() || v.empty()) return fail("--csv needs a file name");
            o.csvPath = v;
        } else if (a == "--plot") {
            if (!value() || v.empty()) return fail("--plot needs a file name");
            o.plotPath = v;
        } else if (a == "--jobs") {
            if (!value()) return fail("--jobs needs a number of processes");
            if (!ParseWhole(v, n) || n <= 0 || n > kMaxJobs) {
                return fail("--jobs: '" + v + "' is not a whole number of processes from 1 to " +
                            std::to_string(kMaxJobs));
            }
            o.jobs = static_cast<int>(n);
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Help excuses the missing required options, but a bad option anywhere on the line has already
    // failed inside the loop.
    if (o.help) return r;
    if (o.rounds == 0) return fail("--rounds N is needed");
    if (!havePolicy) return fail("--policy P is needed");
    // The last seed is seed + jobs - 1. With --jobs 4 the highest first seed allowed is UINT64_MAX
    // - 3, whose fourth seed is exactly UINT64_MAX. Subtracting on the right keeps the test itself
    // from overflowing.
    if (o.seed > UINT64_MAX - static_cast<uint64_t>(o.jobs - 1))
        return fail("--seed: the seeds of --jobs run past 2^64");
    return r;
}
