/*
 * Draws round rows as two stacked panels on a fixed-size canvas, and can write the result as a
 * PNG. The rows are first averaged per round over the seeds. The largest mean in each panel then
 * sets its scale, and Axes returns a Panel that maps rounds and values to pixels for the bars and
 * lines drawn after it. Later shapes paint over earlier ones, so the drawing order decides what
 * stays visible.
 */
#include "balance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/png_writer.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 860;
constexpr int kLeft = 110, kRight = 40;
constexpr PlotColour kBackground{250, 250, 247};
constexpr PlotColour kInk{40, 40, 48};
constexpr PlotColour kGrid{222, 222, 216};
constexpr PlotColour kEarned{92, 170, 92};
constexpr PlotColour kHeld{30, 60, 130};
constexpr PlotColour kCapacity{40, 110, 200};
constexpr PlotColour kSpeed{230, 130, 30};
constexpr PlotColour kWorkers{150, 60, 170};
constexpr PlotColour kCrowd{150, 150, 150};

// Per round (from 1): the mean over the seeds that played it.
struct RoundMeans {
    double earned = 0, held = 0, capacity = 0, speed = 0, workers = 0, crowd = 0;
    int seeds = 0;
};

// Sums per round first, then divides by the number of seeds that reached that round. If two seeds
// earned 100 and 300 in round 3 its mean is 200, and if only one of them played round 4 that
// seed's figures stand alone. The vector is as long as the highest round number, and a round
// without rows stays at zero.
std::vector<RoundMeans> Means(const std::vector<RoundRow>& rows) {
    int rounds = 0;
    for (const RoundRow& r : rows) rounds = std::max(rounds, r.round);
    std::vector<RoundMeans> m(static_cast<size_t>(rounds));
    for (const RoundRow& r : rows) {
        if (r.round < 1) continue;
        RoundMeans& x = m[static_cast<size_t>(r.round - 1)];
        x.earned += static_cast<double>(r.moneyEarned);
        x.held += static_cast<double>(r.money);
        x.capacity += r.capacity;
        x.speed += r.speed;
        x.workers += r.workers;
        x.crowd += r.crowd;
        ++x.seeds;
    }
    for (RoundMeans& x : m) {
        if (x.seeds == 0) continue;
        const double n = x.seeds;
        x.earned /= n, x.held /= n, x.capacity /= n, x.speed /= n, x.workers /= n, x.crowd /= n;
    }
    return m;
}

// 1, 2 or 5 times a power of ten, at least raw.
double NiceStep(double raw) {
    if (!(raw > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= raw) return f * power;
    }
    return 10 * power;
}

// Shortens axis labels to fit the left margin: 9999 stays "9999", 12345 becomes "12K" and 2500000
// becomes "2.5M".
std::string Number(double v) {
    char buffer[32];
    if (std::fabs(v) >= 1e6)
        std::snprintf(buffer, sizeof buffer, "%.1fM", v / 1e6);
    else if (std::fabs(v) >= 1e4)
        std::snprintf(buffer, sizeof buffer, "%.0fK", v / 1e3);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

// Maps round numbers and values to pixels for one panel. yMax must not be zero, which Axes ensures
// by scaling for a maximum of at least 1.
struct Panel {
    int top, height;
    double yMax;
    int rounds;
    // With 10 rounds the 1050 pixels between the margins give columns 105 wide, so round 1 is
    // centred at 162.5 and round 10 at 1107.5. The max with 1 avoids a division by zero when there
    // are no rounds.
    double X(double round) const {  // the middle of round's column
        const double w = kWidth - kLeft - kRight;
        return kLeft + (round - 0.5) * w / std::max(1, rounds);
    }
    // Pixel rows grow downwards, so 0 lands on top + height and yMax on top.
    double Y(double v) const { return top + height - v / yMax * height; }
    double ColumnWidth() const { return static_cast<double>(kWidth - kLeft - kRight) / std::max(1, rounds); }
};

// Draws the grid, the axes and the labels, and returns the mapping the data must be drawn with.
// The scale is rounded up to a whole number of steps: a maximum of 9300 asks for a step of at
// least 2325, gets 5000, and so yMax is 10000 with lines at 0, 5000 and 10000.
Panel Axes(PlotCanvas& canvas, int top, int height, double maxValue, int rounds, const std::string& label) {
    const double step = NiceStep(std::max(maxValue, 1.0) / 4.0);
    Panel p{top, height, step * std::ceil(std::max(maxValue, 1.0) / step), rounds};
    // The small allowance keeps the top line in if repeated adding lands slightly above yMax.
    for (double v = 0; v <= p.yMax + 1e-9; v += step) {
        const int y = static_cast<int>(std::lround(p.Y(v)));
        canvas.FillRect(kLeft, y, kWidth - kLeft - kRight, 1, kGrid);
        const std::string text = Number(v);
        canvas.Text(kLeft - 10 - PlotCanvas::TextWidth(text), y - 7, text, kInk);
    }
    canvas.FillRect(kLeft, top, 2, height + 1, kInk);
    canvas.FillRect(kLeft, top + height, kWidth - kLeft - kRight, 2, kInk);
    // Aims for about ten ticks: 30 rounds ask for a step of 3 and get 5. The lower limit of 1
    // matters for short runs, where 5 rounds would otherwise be ticked every half round.
    const double xStep = std::max(1.0, NiceStep(std::max(1, rounds) / 10.0));
    for (double r = xStep; r <= rounds + 1e-9; r += xStep) {
        const int x = static_cast<int>(std::lround(p.X(r)));
        canvas.FillRect(x, top + height, 1, 6, kInk);
        const std::string text = Number(r);
        canvas.Text(x - PlotCanvas::TextWidth(text) / 2, top + height + 10, text, kInk);
    }
    canvas.Text(kLeft, top - 24, label, kInk);
    return p;
}

// Joins the middles of neighbouring columns. Round i is held in m[i - 1], so each pass draws from
// round i to round i + 1. A single round has no segment to draw and is marked with a 5 by 5 square
// instead.
void Polyline(PlotCanvas& canvas, const Panel& p, const std::vector<RoundMeans>& m, double RoundMeans::*field,
              PlotColour colour) {
    for (size_t i = 1; i < m.size(); ++i) {
        canvas.Line(p.X(static_cast<double>(i)), p.Y(m[i - 1].*field), p.X(static_cast<double>(i + 1)),
                    p.Y(m[i].*field), colour, 3);
    }
    if (m.size() == 1)
        canvas.FillRect(static_cast<int>(p.X(1)) - 2, static_cast<int>(p.Y(m[0].*field)) - 2, 5, 5, colour);
}

// Returns the x at which the next entry starts, so entries can be chained along one line whatever
// the width of their texts.
int Legend(PlotCanvas& canvas, int x, int y, PlotColour colour, const std::string& text) {
    canvas.FillRect(x, y + 2, 18, 10, colour);
    return x + 26 + canvas.Text(x + 26, y, text, kInk) + 24;
}

}  // namespace

PlotCanvas DrawBalancePlot(const std::vector<RoundRow>& rows, const std::string& title) {
    PlotCanvas canvas(kWidth, kHeight, kBackground);
    const std::vector<RoundMeans> m = Means(rows);
    const int rounds = static_cast<int>(m.size());
    canvas.Text(kLeft, 16, title, kInk, 3);

    // Each panel has one scale for all its series, so the maximum is taken over all of them. The
    // means are used rather than the single rows, because only the means are drawn.
    double moneyMax = 0, levelMax = 0;
    for (const RoundMeans& x : m) {
        moneyMax = std::max({moneyMax, x.earned, x.held});
        levelMax = std::max({levelMax, x.capacity, x.speed, x.workers, x.crowd});
    }
    const Panel money = Axes(canvas, 110, 300, moneyMax, rounds, "MONEY PER ROUND");
    // Bars fill 70% of a column but stay at least one pixel wide, so they do not vanish when there
    // are more rounds than pixels.
    const double bar = std::max(1.0, money.ColumnWidth() * 0.7);
    for (int r = 1; r <= rounds; ++r) {
        const RoundMeans& x = m[static_cast<size_t>(r - 1)];
        const double top = money.Y(std::max(0.0, x.earned));
        canvas.FillRect(static_cast<int>(std::lround(money.X(r) - bar / 2)), static_cast<int>(std::lround(top)),
                        static_cast<int>(std::lround(bar)), static_cast<int>(std::lround(money.Y(0) - top)), kEarned);
    }
    // Drawn after the bars so that the line stays visible across them.
    Polyline(canvas, money, m, &RoundMeans::held, kHeld);
    int legend = Legend(canvas, kLeft + 260, money.top - 24, kEarned, "EARNED");
    Legend(canvas, legend, money.top - 24, kHeld, "HELD AT THE END");

    const Panel levels = Axes(canvas, 500, 290, levelMax, rounds, "UPGRADE LEVELS AND CROWD");
    // The crowd goes first, so the three upgrade lines lie on top of it where they meet.
    Polyline(canvas, levels, m, &RoundMeans::crowd, kCrowd);
    Polyline(canvas, levels, m, &RoundMeans::capacity, kCapacity);
    Polyline(canvas, levels, m, &RoundMeans::speed, kSpeed);
    Polyline(canvas, levels, m, &RoundMeans::workers, kWorkers);
    legend = Legend(canvas, kLeft + 360, levels.top - 24, kCapacity, "CAPACITY");
    legend = Legend(canvas, legend, levels.top - 24, kSpeed, "SPEED");
    legend = Legend(canvas, legend, levels.top - 24, kWorkers, "WORKERS");
    Legend(canvas, legend, levels.top - 24, kCrowd, "CROWD");
    canvas.Text(kWidth / 2 - PlotCanvas::TextWidth("ROUND") / 2, kHeight - 26, "ROUND", kInk);
    return canvas;
}

bool WriteBalancePlot(const std::vector<RoundRow>& rows, const std::string& title, const std::string& path,
                      std::string& error) {
    const PlotCanvas canvas = DrawBalancePlot(rows, title);
    return engine::WritePng(path, canvas.width(), canvas.height(), canvas.rgba(), error, "plot");
}
