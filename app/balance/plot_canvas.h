#pragma once
// A small RGBA raster for the balance plot: filled rectangles, thick lines and text in
// a 5 x 7 pixel font of its own (capitals, digits and a little punctuation), enough for
// axes, labels and a legend with no font library and no network.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PlotColour {
    uint8_t r = 0, g = 0, b = 0;
};

class PlotCanvas {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;

    PlotCanvas(int width, int height, PlotColour background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }
    PlotColour At(int x, int y) const;

    // Pixels from the top-left; anything off the canvas is clipped.
    void FillRect(int x, int y, int w, int h, PlotColour colour);
    void Line(double x0, double y0, double x1, double y1, PlotColour colour, int thickness = 1);
    // Text with its top-left at (x, y), each font pixel scale x scale; lower case is drawn
    // as capitals, characters the font lacks as a blank. Returns the width drawn.
    int Text(int x, int y, std::string_view text, PlotColour colour, int scale = 2);
    static int TextWidth(std::string_view text, int scale = 2);

private:
    void Put(int x, int y, PlotColour colour);

    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};
