// Fonts of rendered drawings (SVG and PDF). A face name from NEW_FONT maps to one of the
// three families every PDF reader carries (Times, Helvetica, Courier); PDF text uses
// these standard Type 1 fonts unembedded, so centring needs their advance widths.
// Texts are taken as Latin-1 bytes (UTF-8 input is folded to Latin-1 first).
#pragma once

#include <string>
#include <string_view>

namespace velta {

enum class FontFamily { times, helvetica, courier };

struct FontChoice {
    FontFamily family = FontFamily::courier;
    bool bold = false;
    bool italic = false;
};

// "Times Roman", "Times New Roman", "Roman" -> times; "Courier", "Courier New", "Fixedsys",
// "Terminal", anything with "mono" -> courier; everything else -> helvetica.
FontFamily family_of_face(std::string_view face);

// The standard Type 1 name: "Times-BoldItalic", "Helvetica-Oblique", "Courier", ...
const char* pdf_base_font(const FontChoice& f);

// A CSS font-family list for SVG viewers, the family's generic name last.
const char* svg_font_family(FontFamily family);

// Advance width of a Latin-1 text in em (font size 1).
double text_width_em(std::string_view latin1, const FontChoice& f);

// UTF-8 text to Latin-1 bytes; characters outside Latin-1, stray bytes and control
// characters become '?' (a text that is not UTF-8 is taken as Latin-1 already).
std::string to_latin1(std::string_view text);
// Latin-1 bytes to UTF-8.
std::string latin1_to_utf8(std::string_view latin1);

}  // namespace velta
