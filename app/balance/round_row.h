#pragma once
// One round the balance simulator played, as a row of its CSV.
#include <cstdint>
#include <string>
#include <vector>

struct RoundRow {
    uint64_t seed = 0;
    int round = 0;  // from 1, per seed
    int level = 0;  // the stage played
    int stage = 0;
    double seconds = 0.0;  // of game time, from the start of the round to its end
    int64_t itemsDelivered = 0;
    int64_t coins = 0;                         // coins collected
    int64_t moneyEarned = 0;                   // everything the bank received since the end of the round before
    int64_t moneySpent = 0;                    // everything it paid out (upgrades) in that time
    int64_t money = 0;                         // the bank at the end of the round
    int capacity = 0, speed = 0, workers = 0;  // upgrade levels at the end of the round
    int crowd = 0;                             // the crowd's size at the end, leader included
    int64_t falls = 0;                         // pawns that fell during the round
    int64_t errors = 0;                        // errors logged since the round before
};

// The CSV: a header line, then one line per row in the order given.
std::string RoundsCsv(const std::vector<RoundRow>& rows);
// Reads rows back from RoundsCsv's text; false with error naming the line.
bool ParseRoundsCsv(const std::string& text, std::vector<RoundRow>& rows, std::string& error);
