// Lays a recorded drawing (a DisplayList) out on a page, for the SVG and PDF writers.
// Positions in the list are portions of the drawing area, y down from the top; the
// area is the page less its margin. Font sizes and pen widths are those of a window
// whose drawing area is 960 pixels wide (a point is 4/3 pixel there) and scale with
// the area, so a window and its print show the same picture.
//
// Text origin is the top of the text's cell: at its left, or its middle when centred.
// Without a NEW_FONT the font is Courier 12 pt, so texts laid out in columns line up.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/console/render_fonts.hpp"
#include "platform/kit.hpp"

namespace velta {

struct Page {
    double width = 960, height = 760;  // canvas, in pixels (SVG) or points
    double margin = 0;                 // blank border around the drawing area
    bool in_points = false;            // units are points rather than pixels

    double area_width() const { return width - 2 * margin; }
    double area_height() const { return height - 2 * margin; }
    // Canvas units per pixel of the 960-pixel reference area.
    double scale() const { return area_width() / 960.0; }
};

// A graph window: 960 x 760 pixels, drawn edge to edge.
inline constexpr Page window_page{960, 760, 0, false};
// A printed page: A4 landscape, 842 x 595 points, with a half-inch margin.
inline constexpr Page print_page{842, 595, 36, true};

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// 0x00BBGGRR as the kit gives colours.
inline Rgb rgb_of(unsigned colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

// A connected run of lines drawn with one pen, in canvas units, y down.
struct Stroke {
    std::vector<std::pair<double, double>> points;  // at least two
    Rgb colour;
    double width = 1;            // canvas units
    std::vector<double> dashes;  // on, off, ... in canvas units; empty = solid
};

struct TextRun {
    std::string latin1;
    double x = 0;         // left end, or middle when centred
    double top = 0;       // top of the cell
    double baseline = 0;
    double size = 16;     // em, canvas units
    double width = 0;     // advance width from the font's metrics, canvas units
    FontChoice font;
    Rgb colour;
    bool centred = false, underline = false, strikeout = false;

    double left() const { return centred ? x - width / 2 : x; }
};

using PageItem = std::variant<Stroke, TextRun>;

std::vector<PageItem> lay_out(const DisplayList& list, const Page& page);

// A number for SVG or PDF: at most 3 decimals, no trailing zeros, never exponent form.
std::string page_number(double v);

}  // namespace velta
