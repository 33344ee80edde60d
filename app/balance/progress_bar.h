#pragma once
// The balance simulator's progress on the terminal: a bar redrawn in place when the
// stream is a terminal, otherwise a plain line at every tenth of the way (and the end),
// so a log file stays readable.
#include <chrono>
#include <cstdio>
#include <string>

class ProgressBar {
public:
    static constexpr int kBarWidth = 30;

    ProgressBar(int total, std::FILE* out, bool terminal);

    void Advance(int done = 1);
    // Ends the bar's line (a terminal's), once.
    void Finish();

    int done() const { return m_done; }
    // The text shown for done of total after seconds (without the terminal's return).
    static std::string Line(int done, int total, double seconds, bool terminal);

private:
    double Seconds() const;

    int m_total;
    int m_done = 0;
    int m_lastTenth = 0;
    std::FILE* m_out;
    bool m_terminal;
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_start;
};
