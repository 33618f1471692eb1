// A recorded drawing as a one-page PDF 1.4 document. Texts use the standard Type 1
// fonts (Times, Helvetica, Courier) unembedded with WinAnsi encoding; strokes keep the
// pen's colour, width and dash pattern. The content stream is uncompressed, so the
// file needs no library and can be read as text.
#pragma once

#include <string>

#include "platform/console/render_page.hpp"

namespace velta {

std::string render_pdf(const DisplayList& list, const Page& page, const std::string& title);

}  // namespace velta
