#include "platform/console/render_page.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velta {
namespace {

constexpr double px_per_point = 96.0 / 72.0;
constexpr double ascent_em = 0.85;       // cell top to baseline
constexpr double line_height_em = 1.2;   // a text "on the next line" goes this far below the last

struct Pen {
    unsigned colour = 0;
    int style = PEN_SOLID;
    int width = 1;
};

struct Font {
    FontChoice choice{FontFamily::courier, false, false};
    double points = 12;
    bool underline = false, strikeout = false;
};

std::vector<double> dash_pattern(int style, double width) {
    // With round caps a dash grows by a pen width, and a zero-length dash is a dot.
    if (style == PEN_DASHED) return {5 * width, 4 * width};
    if (style == PEN_DOTTED) return {0, 2.5 * width};
    return {};
}

}  // namespace

std::string page_number(double v) {
    if (!std::isfinite(v)) return "0";
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 3);
    std::string s(buf, ec == std::errc() ? end : buf);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::vector<PageItem> lay_out(const DisplayList& list, const Page& page) {
    const double k = page.scale();
    auto px = [&](double x) { return page.margin + x * page.area_width(); };
    auto py = [&](double y) { return page.margin + y * page.area_height(); };

    std::vector<PageItem> items;
    Pen pen;
    Font font;
    double last_top = page.margin;  // cell top of the previous text
    double last_height = 0;         // and its line height, in its own font
    bool open_stroke = false;       // items.back() is a stroke that a continued line extends

    for (const DrawOp& op : list) {
        switch (op.kind) {
        case DrawOp::pen:
            pen = Pen{op.colour, op.style, op.width};
            open_stroke = false;
            break;
        case DrawOp::font:
            font.choice = FontChoice{family_of_face(op.face), op.bold, op.italic};
            font.points = op.points > 0 ? op.points : 12;
            font.underline = op.underline;
            font.strikeout = op.strikeout;
            break;
        case DrawOp::line: {
            std::pair<double, double> from{px(op.x1), py(op.y1)}, to{px(op.x2), py(op.y2)};
            if (open_stroke && op.continued) {
                std::get<Stroke>(items.back()).points.push_back(to);
                break;
            }
            Stroke s;
            s.points = {from, to};
            s.colour = rgb_of(pen.colour);
            s.width = (pen.width > 0 ? pen.width : 1) * k;
            s.dashes = dash_pattern(pen.style, s.width);
            items.emplace_back(std::move(s));
            open_stroke = true;
            break;
        }
        case DrawOp::text: {
            TextRun t;
            t.latin1 = to_latin1(op.str);
            t.size = font.points * px_per_point * k;
            t.font = font.choice;
            t.x = px(op.x2);
            t.top = op.y2 < 0 ? last_top + last_height : py(op.y2);
            t.baseline = t.top + ascent_em * t.size;
            t.width = text_width_em(t.latin1, t.font) * t.size;
            t.colour = rgb_of(op.colour);
            t.centred = op.format == TEXT_CENTRED;
            t.underline = font.underline;
            t.strikeout = font.strikeout;
            last_top = t.top;
            last_height = line_height_em * t.size;
            items.emplace_back(std::move(t));
            open_stroke = false;
            break;
        }
        }
    }
    // A lone point (a line of no length) would hide under a frame line at pen width:
    // it is drawn as a solid dot three pen widths across.
    for (PageItem& item : items) {
        auto* s = std::get_if<Stroke>(&item);
        if (!s || std::any_of(s->points.begin(), s->points.end(), [&](const auto& p) { return p != s->points[0]; }))
            continue;
        s->width *= 3;
        s->dashes.clear();
    }
    return items;
}

}  // namespace velta
