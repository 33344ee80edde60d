/*
 * Writes progress text to the caller's stream in one of two styles fixed at construction. Advance
 * adds to a running count and passes it, with the time since construction, to Line, which builds
 * the text from its arguments alone. Finish comes last and moves a terminal past the bar.
 */
#include "progress_bar.h"

#include <algorithm>

// The total is raised to at least 1 because Advance divides by it.
ProgressBar::ProgressBar(int total, std::FILE* out, bool terminal)
    : m_total(std::max(1, total)), m_out(out), m_terminal(terminal), m_start(std::chrono::steady_clock::now()) {
    if (m_terminal) {
        std::fprintf(m_out, "\r%s", Line(0, m_total, 0.0, true).c_str());
        std::fflush(m_out);
    }
}

double ProgressBar::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

std::string ProgressBar::Line(int done, int total, double seconds, bool terminal) {
    char text[160];
    if (!terminal) {
        std::snprintf(text, sizeof text, "aislemob-balance: %d/%d rounds, %.1f s", done, total, seconds);
        return text;
    }
    const int filled = total > 0 ? std::clamp(done * kBarWidth / total, 0, kBarWidth) : 0;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), '-');
    // Assumes the rest goes at the average pace so far: 4 of 20 done in 12 s gives 3 s each, so 48
    // s left.
    const double left = done > 0 ? seconds / done * (total - done) : 0.0;
    std::snprintf(text, sizeof text, "[%s] %d/%d rounds  %.1f s  (%.0f s left)", bar.c_str(), done, total, seconds,
                  left);
    return text;
}

void ProgressBar::Advance(int done) {
    m_done = std::min(m_total, m_done + done);
    if (m_terminal) {
        std::fprintf(m_out, "\r%s", Line(m_done, m_total, Seconds(), true).c_str());
        std::fflush(m_out);
        return;
    }
    // Whole tenths, rounded down: with 25 rounds, 2 done gives 0 and prints nothing, while 3 done
    // gives 1 and prints.
    const int tenth = m_done * 10 / m_total;
    if (tenth > m_lastTenth) {
        m_lastTenth = tenth;
        std::fprintf(m_out, "%s\n", Line(m_done, m_total, Seconds(), false).c_str());
        std::fflush(m_out);
    }
}

void ProgressBar::Finish() {
    if (m_finished) return;
    m_finished = true;
    if (m_terminal) std::fprintf(m_out, "\n");
    std::fflush(m_out);
}
