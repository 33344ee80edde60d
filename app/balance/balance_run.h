#pragma once
// The whole of aislemob-balance after its command line: a save per seed (fresh, or a
// copy of the one given), the seeds played (at once in child processes with --jobs),
// their rows merged in seed order, the CSV and the plot written.
#include <cstdio>
#include <string>
#include <vector>

#include "balance_command_line.h"
#include "round_row.h"

struct BalanceRunResult {
    std::vector<RoundRow> rows;  // every seed's, in seed order
    std::vector<std::string> errors;
    int exitStatus = 0;  // 0, or 1 when a seed failed or an output could not be written
};

// progress: where the bar goes (stderr in the tool); terminal: whether it is one.
BalanceRunResult RunBalance(const BalanceCommandLine& options, std::FILE* progress, bool terminal);
