/*
 * Converts text between UTF-8 and Latin-1 and measures it, so rendered drawings can place text set
 * in the three standard font families. A face name is mapped to a family by family_of_face, and a
 * FontChoice built on that family then selects both a PDF base-font name and a row of the
 * advance-width tables. to_latin1 has to run before text_width_em, because the width tables are
 * indexed by single Latin-1 bytes. latin1_to_utf8 turns measured Latin-1 text back into UTF-8 for
 * output that needs it.
 */
#include "platform/console/render_fonts.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace velta {
namespace {

// Advance widths in 1/1000 em of the characters 32..126 (WinAnsi encoding), as the
// metrics files of the standard Type 1 fonts give them: Times-Roman, -Bold, -Italic,
// -BoldItalic, then Helvetica and Helvetica-Bold, whose obliques are slanted copies with
// the same widths. Courier is 600 throughout.
constexpr short ascii_widths[6][95] = {
    // Times-Roman
    {
        250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
        921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
        556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 333, 500,
        333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
        500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 333,
    },
    // Times-Bold
    {
        250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278,
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,
        930, 722, 667, 722, 722, 667, 611, 778, 778, 389, 500, 778, 667, 944, 722, 778,
        611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333, 278, 333, 333, 500,
        333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,
        556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 333,
    },
    // Times-Italic
    {
        250, 333, 420, 500, 500, 833, 778, 214, 333, 333, 500, 675, 250, 333, 250, 278,
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 675, 675, 675, 500,
        920, 611, 611, 667, 722, 611, 611, 722, 722, 333, 444, 667, 556, 833, 667, 722,
        611, 722, 611, 500, 556, 722, 611, 833, 611, 556, 556, 389, 278, 389, 333, 500,
        333, 500, 500, 444, 500, 444, 278, 500, 500, 278, 278, 444, 278, 722, 500, 500,
        500, 500, 389, 389, 278, 500, 444, 667, 444, 444, 389, 400, 275, 400, 333,
    },
    // Times-BoldItalic
    {
        250, 389, 555, 500, 500, 833, 778, 278, 333, 333, 500, 570, 250, 333, 250, 278,
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,
        832, 667, 667, 667, 722, 667, 667, 722, 778, 389, 500, 667, 611, 889, 722, 722,
        611, 722, 667, 556, 611, 722, 667, 889, 667, 611, 611, 333, 278, 333, 333, 500,
        333, 500, 500, 444, 500, 444, 333, 500, 556, 278, 278, 500, 278, 778, 556, 500,
        500, 500, 389, 389, 278, 556, 444, 667, 500, 444, 389, 348, 220, 348, 333,
    },
    // Helvetica
    {
        278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
        556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
        1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
        667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 333, 556,
        333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
        556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 333,
    },
    // Helvetica-Bold
    {
        278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
        556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
        975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
        667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 333, 556,
        333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
        611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 333,
    },
};

// Width of characters outside 32..126: about a lower-case letter.
constexpr short other_width[6] = {500, 500, 500, 500, 556, 556};

int table_of(const FontChoice& f) {
    // Every non-Times family lands on a Helvetica row, and italic is ignored there because the
    // obliques share the upright widths. Courier also maps to a Helvetica row, so text_width_em
    // must handle Courier before it calls this.
    if (f.family != FontFamily::times) return f.bold ? 5 : 4;  // oblique or not
    if (f.bold && f.italic) return 3;
    if (f.italic) return 2;
    if (f.bold) return 1;
    return 0;
}

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    return r;
}

// Decodes UTF-8; nullopt when the text is not well-formed UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // extra is the number of continuation bytes the lead byte announces. A stray continuation
        // byte (10xxxxxx) or a lead byte of five or more bytes gives -1 and fails the decode.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The second test rejects a sequence cut off by the end of the text: it requires i + extra
        // to be a valid index.
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            // For example, C3 A9 starts as cp 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, which is
            // é.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (extra == 1 && cp < 0x80) return std::nullopt;  // overlong
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

char printable(char32_t cp) {
    if (cp == '\t') return ' ';
    // C0 controls, DEL, C1 controls and anything beyond Latin-1 become '?', so every kept code
    // point fits in a single byte.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp > 0xFF) return '?';
    return static_cast<char>(cp);
}

}  // namespace

FontFamily family_of_face(std::string_view face) {
    std::string f = lower(face);
    auto has = [&f](const char* w) { return f.find(w) != std::string::npos; };
    // Courier is tested first, so "DejaVu Sans Mono" comes out as Courier even though it contains
    // "sans". A "Sans Serif" face misses the Times test and falls through to Helvetica.
    if (has("courier") || has("mono") || has("fixed") || has("terminal")) return FontFamily::courier;
    if (has("times") || has("roman") || (has("serif") && !has("sans"))) return FontFamily::times;
    return FontFamily::helvetica;
}

const char* pdf_base_font(const FontChoice& f) {
    static const char* const names[3][4] = {
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    // Bold adds 1 and italic adds 2, which matches the column order. The row is the enum value, so
    // the rows follow the enum's order. For example, a bold italic Helvetica gives row 1, column
    // 3, "Helvetica-BoldOblique".
    int style = (f.bold ? 1 : 0) + (f.italic ? 2 : 0);
    return names[static_cast<int>(f.family)][style];
}

const char* svg_font_family(FontFamily family) {
    switch (family) {
    case FontFamily::times: return "'Times New Roman', Times, 'Liberation Serif', serif";
    case FontFamily::helvetica: return "Arial, Helvetica, 'Liberation Sans', sans-serif";
    case FontFamily::courier: break;
    }
    // Courier breaks out of the switch and reaches this line. Any other value outside the enum
    // ends here too.
    return "'Courier New', Courier, 'Liberation Mono', monospace";
}

double text_width_em(std::string_view latin1, const FontChoice& f) {
    // Courier advances 0.6 em for every byte, with no table lookup.
    if (f.family == FontFamily::courier) return 0.6 * static_cast<double>(latin1.size());
    const int t = table_of(f);
    long units = 0;
    for (char ch : latin1) {
        unsigned char c = static_cast<unsigned char>(ch);
        // For example, "Hi" in Helvetica is H 722 plus i 222, which is 944 units, or 0.944 em.
        units += c >= 32 && c <= 126 ? ascii_widths[t][c - 32] : other_width[t];
    }
    return static_cast<double>(units) / 1000.0;
}

std::string to_latin1(std::string_view text) {
    std::string out;
    // The output never has more bytes than the input, because each code point or byte gives
    // exactly one byte.
    out.reserve(text.size());
    if (auto cps = decode_utf8(text)) {
        for (char32_t cp : *cps) out.push_back(printable(cp));
    } else {
        // Text that is not valid UTF-8 is read byte by byte as Latin-1. In that case bytes 0x80 to
        // 0x9F become '?'.
        for (char c : text) out.push_back(printable(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    for (char ch : latin1) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Bytes 0x80 to 0xFF become two bytes with a lead byte of C2 or C3. For example, 0xE9
            // becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace velta
