#pragma once
// One seed's rounds: the game's own headless run (GameRunner, its frame loop) with the
// autopilot playing, watched after every frame. At the start screen, before the
// autopilot presses play, the policy spends the bank's money through the screen's
// upgrade buttons; in a round the autopilot uses the upgrade area with the same
// policy. Each round's end makes a row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "round_row.h"
#include "upgrade_policy.h"

struct BalanceSessionOptions {
    uint64_t seed = 1;
    int rounds = 1;
    std::string dataDir;  // the save to play on (the caller makes it fresh or copies one)
    UpgradePolicy policy;
    // A round that has not ended after this much game time stops the session.
    double maxRoundSeconds = 300.0;
    std::function<void(const RoundRow&)> onRound;  // after each row
};

struct BalanceSessionResult {
    std::vector<RoundRow> rows;
    std::string error;  // empty when every round was played and the run shut down cleanly
    bool ok() const { return error.empty(); }
};

BalanceSessionResult PlayBalanceSession(const BalanceSessionOptions& options);
