#pragma once
// aislemob-balance's command line. Parsing never exits: it returns what was wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "upgrade_policy.h"

struct BalanceCommandLine {
    int rounds = 0;
    UpgradePolicy policy;
    uint64_t seed = 1;
    std::string dataDir;  // a save to start from (copied); empty: a fresh one
    std::string csvPath = "balance.csv";
    std::string plotPath = "balance.png";
    int jobs = 1;  // seeds seed .. seed + jobs - 1, played at once
    bool help = false;
};

struct BalanceParseResult {
    BalanceCommandLine options;
    std::string error;
    bool ok() const { return error.empty(); }
};

BalanceParseResult ParseBalanceCommandLine(const std::vector<std::string>& args);
const char* BalanceUsageText();
