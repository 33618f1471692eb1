// A recorded drawing as a standalone SVG 1.1 document: white background, strokes with
// the pen's colour, width and dash pattern, texts in the font's family, size, weight
// and style. Blanks inside texts are kept, so columns laid out with blanks line up.
#pragma once

#include <string>

#include "platform/console/render_page.hpp"

namespace velta {

std::string render_svg(const DisplayList& list, const Page& page, const std::string& title);

}  // namespace velta
