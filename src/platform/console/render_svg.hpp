// A recorded drawing as a standalone SVG 1.1 document: white background, strokes with
// the pen's colour, width and dash pattern, texts in the font's family, size, weight
// and style. Blanks inside texts are kept, so columns laid out with blanks line up.
#pragma once

#include <string>

#include "platform/console/render_page.hpp"

namespace velta {

std::string render_svg(const DisplayList& list, const Page& page, const std::string& title);

// Whether a file to print to is written as SVG: its name ends in ".svg", in any case.
// Every other name is printed as PDF, by either kit.
bool names_svg_file(const std::string& name);

}  // namespace velta
