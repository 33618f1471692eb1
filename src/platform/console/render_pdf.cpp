/*
 * Turns a recorded drawing into a single-page PDF held in a string. render_pdf lays the list out
 * and feeds each stroke and text to a Content, which appends operators to one content stream and
 * numbers each base font on first use. Five fixed objects and one font object per number then go
 * through PdfFile, which records each object's byte offset as it is appended, so finish can build
 * the cross-reference table only after every object is written in number order.
 */
#include "platform/console/render_pdf.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace velta {
namespace {

// A PDF literal string: ( ) and \ escaped, bytes outside printable ASCII in octal.
std::string pdf_string(std::string_view latin1) {
    // Bytes are escaped one by one: a Latin-1 byte 233 becomes \351 and ( becomes \(, so an
    // unbalanced parenthesis never ends the string early.
    std::string out = "(";
    for (char ch : latin1) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + ")";
}

// Components become fractions of 1 with at most three decimals, so 128 gives 0.502; op is RG for
// the stroking colour or rg for the fill colour that text is painted with.
std::string colour_op(const Rgb& c, const char* op) {
    return page_number(c.r / 255.0) + " " + page_number(c.g / 255.0) + " " + page_number(c.b / 255.0) + " " +
           op + "\n";
}

// PDF's y runs up from the bottom of the page.
struct Content {
    const Page& page;
    std::map<std::string, int> fonts;  // base font -> resource number
    std::string ops;

    std::string xy(double x, double y) const { return page_number(x) + " " + page_number(page.height - y); }

    void stroke(const Stroke& s) {
        // Colour, width and dash are set anew for every stroke because they persist in the
        // graphics state; an empty dash array clears any earlier pattern.
        ops += colour_op(s.colour, "RG") + page_number(s.width) + " w\n[";
        for (std::size_t i = 0; i < s.dashes.size(); ++i) ops += (i ? " " : "") + page_number(s.dashes[i]);
        ops += "] 0 d\n";
        for (std::size_t i = 0; i < s.points.size(); ++i)
            ops += xy(s.points[i].first, s.points[i].second) + (i == 0 ? " m\n" : " l\n");
        ops += "S\n";
    }

    void text(const TextRun& t) {
        std::string base = pdf_base_font(t.font);
        // emplace leaves an existing entry alone, so a base font keeps the number of its first use
        // and numbers run 1, 2, 3 in order of appearance.
        auto [it, added] = fonts.emplace(base, static_cast<int>(fonts.size()) + 1);
        const std::string name = "/F" + std::to_string(it->second);
        ops += "BT\n" + name + " " + page_number(t.size) + " Tf\n" + colour_op(t.colour, "rg");
        // PDF has no centring anchor, so the run starts at left(), which subtracts half the width
        // from a centred text's middle.
        ops += xy(t.left(), t.baseline) + " Td\n" + pdf_string(t.latin1) + " Tj\nET\n";
        // Decorations as lines in the text colour, a twentieth of the size thick.
        auto rule = [&](double y) {
            ops += colour_op(t.colour, "RG") + page_number(t.size / 20) + " w\n[] 0 d\n";
            ops += xy(t.left(), y) + " m\n" + xy(t.left() + t.width, y) + " l\nS\n";
        };
        // Canvas y runs down, so the underline lies below the baseline and the strikeout above it:
        // at size 16 they sit 1.6 below and 4.8 above, 0.8 thick.
        if (t.underline) rule(t.baseline + 0.1 * t.size);
        if (t.strikeout) rule(t.baseline - 0.3 * t.size);
    }
};

class PdfFile {
public:
    // Adds object n (numbered in order from 1) with its body.
    void object(const std::string& body) {
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::string finish(int root, int info) {
        const std::size_t xref = out_.size();
        out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t off : offsets_) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);  // 20 bytes each
            out_ += buf;
        }
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
                " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets_;
};

}  // namespace

std::string render_pdf(const DisplayList& list, const Page& page, const std::string& title) {
    Content c{page, {}, "1 J 1 j\n"};  // round caps and joins, as the SVG
    for (const PageItem& item : lay_out(list, page)) {
        if (const auto* s = std::get_if<Stroke>(&item)) c.stroke(*s);
        else c.text(std::get<TextRun>(item));
    }

    // Objects: 1 catalog, 2 pages, 3 page, 4 contents, 5 info, then one per font.
    std::string font_refs;
    for (const auto& [base, n] : c.fonts)
        font_refs += " /F" + std::to_string(n) + " " + std::to_string(5 + n) + " 0 R";
    PdfFile pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + page_number(page.width) + " " +
               page_number(page.height) + "] /Resources << /Font <<" + font_refs + " >> >> /Contents 4 0 R >>");
    pdf.object("<< /Length " + std::to_string(c.ops.size()) + " >>\nstream\n" + c.ops + "\nendstream");
    pdf.object("<< /Title " + pdf_string(to_latin1(title)) + " /Producer (VELTA) >>");
    // The map iterates by font name, but font objects must follow in resource-number order so that
    // /Fn is object 5 + n: with Times used before Courier, Times is 1 and object 6, Courier 2 and
    // object 7.
    std::vector<std::pair<int, std::string>> by_number;
    for (const auto& [base, n] : c.fonts) by_number.emplace_back(n, base);
    std::sort(by_number.begin(), by_number.end());
    for (const auto& [n, base] : by_number)
        pdf.object("<< /Type /Font /Subtype /Type1 /BaseFont /" + base + " /Encoding /WinAnsiEncoding >>");
    return pdf.finish(1, 5);
}

}  // namespace velta
