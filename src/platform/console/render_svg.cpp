/*
 * Writes the laid-out drawing as SVG text: a header sized in px or pt, a white background, then
 * one path or text element per item from lay_out in list order, inside a group whose no-fill and
 * round cap and join defaults apply to every path. Texts go from Latin-1 to UTF-8 and are then
 * XML-escaped; names_svg_file decides by extension alone.
 */
#include "platform/console/render_svg.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace velta {
namespace {

// Works byte by byte; no byte of a UTF-8 multi-byte sequence is one of these ASCII characters, so
// those sequences pass through unchanged.
std::string xml_escaped(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string hex(const Rgb& c) {
    char buf[8];
    // Masking keeps each component to two hex digits, so the result fits the buffer: r 255, g 128,
    // b 0 gives #ff8000.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return buf;
}

std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

void write_stroke(std::string& out, const Stroke& s) {
    out += "<path d=\"";
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        out += i == 0 ? "M" : " L";
        out += page_number(s.points[i].first) + " " + page_number(s.points[i].second);
    }
    out += "\"";
    out += attr("stroke", hex(s.colour)) + attr("stroke-width", page_number(s.width));
    if (!s.dashes.empty()) {
        std::string d;
        for (double v : s.dashes) d += (d.empty() ? "" : " ") + page_number(v);
        out += attr("stroke-dasharray", d);
    }
    out += "/>\n";
}

void write_text(std::string& out, const TextRun& t) {
    // SVG's y is the baseline and text-anchor does the centring, so x stays the origin rather than
    // left().
    out += "<text" + attr("x", page_number(t.x)) + attr("y", page_number(t.baseline));
    out += attr("font-family", svg_font_family(t.font.family)) + attr("font-size", page_number(t.size));
    if (t.font.bold) out += attr("font-weight", "bold");
    if (t.font.italic) out += attr("font-style", "italic");
    if (t.centred) out += attr("text-anchor", "middle");
    if (t.underline || t.strikeout)
        out += attr("text-decoration", std::string(t.underline ? "underline" : "") +
                                           (t.underline && t.strikeout ? " " : "") +
                                           (t.strikeout ? "line-through" : ""));
    out += attr("fill", hex(t.colour)) + ">" + xml_escaped(latin1_to_utf8(t.latin1)) + "</text>\n";
}

}  // namespace

std::string render_svg(const DisplayList& list, const Page& page, const std::string& title) {
    const char* unit = page.in_points ? "pt" : "px";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    out += attr("width", page_number(page.width) + unit) + attr("height", page_number(page.height) + unit);
    // Canvas units map one to one onto the declared px or pt.
    out += attr("viewBox", "0 0 " + page_number(page.width) + " " + page_number(page.height));
    out += " xml:space=\"preserve\">\n";
    out += "<title>" + xml_escaped(latin1_to_utf8(to_latin1(title))) + "</title>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out += "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const PageItem& item : lay_out(list, page)) {
        if (const auto* s = std::get_if<Stroke>(&item)) write_stroke(out, *s);
        else write_text(out, std::get<TextRun>(item));
    }
    out += "</g>\n</svg>\n";
    return out;
}

bool names_svg_file(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    // Lowercased, so PLOT.SVG matches; a bare name .svg has no extension and is printed as PDF.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

}  // namespace velta
