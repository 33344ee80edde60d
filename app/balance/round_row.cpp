/*
 * Turns round rows into CSV text and back. The header, the print format and the numbered cells
 * read by the parser all rely on one column order, so a new column has to be added to each of them
 * in the same place. Writing cannot fail; reading stops at the first bad line and describes it.
 */
#include "round_row.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kHeader =
    "seed,round,level,stage,seconds,items_delivered,coins,money_earned,money_spent,money,capacity,speed,workers,"
    "crowd,falls,errors";
// Has to equal the number of names in kHeader: it sizes the parsed values and decides whether a
// line is complete.
constexpr size_t kColumns = 16;

}  // namespace

std::string RoundsCsv(const std::vector<RoundRow>& rows) {
    std::string out = std::string(kHeader) + "\n";
    char line[512];
    for (const RoundRow& r : rows) {
        // The casts match each argument to its format on platforms where the 64-bit types are not
        // long long. Seconds keep two decimals, so 12.3456 reads back as 12.35.
        std::snprintf(line, sizeof line, "%llu,%d,%d,%d,%.2f,%lld,%lld,%lld,%lld,%lld,%d,%d,%d,%d,%lld,%lld\n",
                      static_cast<unsigned long long>(r.seed), r.round, r.level, r.stage, r.seconds,
                      static_cast<long long>(r.itemsDelivered), static_cast<long long>(r.coins),
                      static_cast<long long>(r.moneyEarned), static_cast<long long>(r.moneySpent),
                      static_cast<long long>(r.money), r.capacity, r.speed, r.workers, r.crowd,
                      static_cast<long long>(r.falls), static_cast<long long>(r.errors));
        out += line;
    }
    return out;
}

// Rows are appended as they are read, so after a failure the ones before the bad line are still in
// rows.
bool ParseRoundsCsv(const std::string& text, std::vector<RoundRow>& rows, std::string& error) {
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kHeader) {
                error = "line 1 is not the rounds header";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream fields(line);
        // No cell comes out after a final comma, so a row missing only its last value has 15 cells
        // and fails the count below.
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        if (cells.size() != kColumns) {
            error = "line " + std::to_string(number) + " has " + std::to_string(cells.size()) + " columns, not " +
                    std::to_string(kColumns);
            return false;
        }
        std::vector<long long> v(kColumns);
        unsigned long long seed = 0;
        double seconds = 0.0;
        for (size_t i = 0; i < kColumns; ++i) {
            char* end = nullptr;
            // The strto functions set errno on overflow but never clear it, so an old value would
            // be taken for this cell's failure.
            errno = 0;
            if (i == 0) {
                seed = std::strtoull(cells[i].c_str(), &end, 10);
            } else if (i == 4) {
                seconds = std::strtod(cells[i].c_str(), &end);
            } else {
                v[i] = std::strtoll(cells[i].c_str(), &end, 10);
            }
            // An empty cell needs its own test: nothing is converted, yet end already points at
            // the terminator, as after a good number.
            if (errno != 0 || cells[i].empty() || *end != '\0') {
                error = "line " + std::to_string(number) + ", column " + std::to_string(i + 1) + ": '" + cells[i] +
                        "' is not a number";
                return false;
            }
        }
        RoundRow r;
        r.seed = static_cast<uint64_t>(seed);
        r.round = static_cast<int>(v[1]);
        r.level = static_cast<int>(v[2]);
        r.stage = static_cast<int>(v[3]);
        r.seconds = seconds;
        r.itemsDelivered = v[5];
        r.coins = v[6];
        r.moneyEarned = v[7];
        r.moneySpent = v[8];
        r.money = v[9];
        r.capacity = static_cast<int>(v[10]);
        r.speed = static_cast<int>(v[11]);
        r.workers = static_cast<int>(v[12]);
        r.crowd = static_cast<int>(v[13]);
        r.falls = v[14];
        r.errors = v[15];
        rows.push_back(r);
    }
    return true;
}
