#pragma once
// The balance simulator's picture: money earned per round (bars) with the money held
// (a line) above, each upgrade's level over the rounds below. Several seeds are drawn
// as their mean per round.
#include <string>
#include <vector>

#include "plot_canvas.h"
#include "round_row.h"

// The plot of rows, titled; an empty list draws the axes alone.
PlotCanvas DrawBalancePlot(const std::vector<RoundRow>& rows, const std::string& title);
// Draws and writes it as a PNG; false with error naming the file.
bool WriteBalancePlot(const std::vector<RoundRow>& rows, const std::string& title, const std::string& path,
                      std::string& error);
