#include "platform/qt/drawing_view.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/qt/qt_util.hpp"

namespace velta::qt {
namespace {

// A drawing is laid out for an area of 960 x 760 pixels (at 96 dots per inch), where
// texts take their nominal sizes, as in the console's pictures: without a NEW_FONT a
// fixed-pitch 12 points, about 100 columns across. Texts grow no larger than that in
// a larger area and shrink with a smaller one, never below 6 points; laid out in rows
// they keep their nominal sizes in any area.
constexpr double kRefWidth = 960, kRefHeight = 760;
constexpr double kDefaultPoints = 12, kMinPoints = 6;

QFont face_of(const DrawOp& op) {
    QFont f(qs(op.face));
    const QString face = qs(op.face).toLower();
    if (face.contains("courier") || face.contains("mono")) f.setStyleHint(QFont::TypeWriter);
    else if (face.contains("times") || face.contains("roman") || face.contains("serif")) f.setStyleHint(QFont::Serif);
    else f.setStyleHint(QFont::SansSerif);
    f.setItalic(op.italic);
    f.setBold(op.bold);
    f.setUnderline(op.underline);
    f.setStrikeOut(op.strikeout);
    return f;
}

// The font texts are drawn in, and for a fixed-pitch font the width of one column as
// the drawing's coordinates count it: the nominal advance scaled with the width of
// the area, whatever size the letters are drawn at. 0 for a proportional font.
struct TextFont {
    QFont font;
    double pitch = 0;
};

TextFont text_font(QFont nominal, double points, bool fixed, const QRectF& area, double px_scale,
                   const QPaintDevice* device, TextLayout layout) {
    const bool keep = layout == TextLayout::rows;
    const double sx = keep ? 1.0 : area.width() / (kRefWidth * px_scale);
    const double sy = keep ? 1.0 : area.height() / (kRefHeight * px_scale);
    nominal.setPointSizeF(points);
    TextFont t;
    t.pitch = fixed ? QFontMetricsF(nominal, device).horizontalAdvance(QLatin1Char(' ')) * sx : 0.0;
    t.font = nominal;
    t.font.setPointSizeF(std::min(points, std::max(points * std::min(sx, sy), kMinPoints)));
    return t;
}

TextFont default_text_font(const QRectF& area, double px_scale, const QPaintDevice* device, TextLayout layout) {
    return text_font(QFontDatabase::systemFont(QFontDatabase::FixedFont), kDefaultPoints, true, area, px_scale,
                     device, layout);
}

TextFont text_font_of(const DrawOp& op, const QRectF& area, double px_scale, const QPaintDevice* device,
                      TextLayout layout) {
    const QFont face = face_of(op);
    return text_font(face, op.points > 0 ? op.points : kDefaultPoints, QFontInfo(face).fixedPitch(), area, px_scale,
                     device, layout);
}

// The parts of a text that stand apart: runs of characters separated by two blanks
// or more, each with the column it starts at.
struct Segment {
    int column = 0;
    QString text;
};

std::vector<Segment> segments_of(const QString& s) {
    std::vector<Segment> out;
    const int n = static_cast<int>(s.size());
    auto blank = [&](int i) { return i >= n || s[i] == QLatin1Char(' '); };
    for (int i = 0; i < n;) {
        while (i < n && blank(i)) ++i;
        if (i >= n) break;
        int end = i;
        while (end < n && !(blank(end) && blank(end + 1))) ++end;
        out.push_back({i, s.mid(i, end - i)});
        i = end;
    }
    return out;
}

QPen pen_of(const DrawOp& op, double px_scale) {
    QPen pen(kit_colour(op.colour));
    pen.setWidthF(std::max(1, op.width) * px_scale);
    pen.setStyle(op.style == PEN_DASHED ? Qt::DashLine : op.style == PEN_DOTTED ? Qt::DotLine : Qt::SolidLine);
    // Flat caps keep the gaps of dashed and dotted pens open at every width.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Where the parts of a text go. The origin is the top of the text's cell, at its left
// or (centred) its middle; y < 0 puts it on the line below the previous text. In a
// fixed-pitch font a text padded with blanks is a row of columns: its first part
// starts at the origin, every other part stands centred over the columns it fills, so
// labels stay under the ticks they were padded to at any size of the area. No part
// runs off the area. The first piece returned covers the text's whole extent, which
// is cleared before the parts are drawn.
struct TextPiece {
    QRectF box;
    QString text;
    bool cover = false;
};

std::vector<TextPiece> lay_out_text(const DrawOp& op, const TextFont& font, const QFontMetricsF& fm,
                                    const QRectF& area, QPointF origin, double next_line_y) {
    if (op.y2 < 0) origin.setY(next_line_y);
    const QString text = qs(op.str);
    const bool centred = op.format == TEXT_CENTRED;
    const double h = fm.height();
    std::vector<TextPiece> pieces(1);
    auto place = [&](double x, const QString& part) {
        const double advance = fm.horizontalAdvance(part);
        x = std::max(area.left(), std::min(x, area.right() - advance));
        pieces.push_back({QRectF(x, origin.y(), advance, h), part, false});
    };
    if (font.pitch <= 0) {
        const double advance = fm.horizontalAdvance(text);
        place(centred ? origin.x() - advance / 2 : origin.x(), text);
        pieces[0].box = pieces.back().box;
    } else {
        const double left = centred ? origin.x() - text.size() * font.pitch / 2 : origin.x();
        for (const Segment& seg : segments_of(text)) {
            if (seg.column == 0 && !centred) place(left, seg.text);
            else place(left + (seg.column + seg.text.size() / 2.0) * font.pitch - fm.horizontalAdvance(seg.text) / 2, seg.text);
        }
        QRectF span(left, origin.y(), text.size() * font.pitch, h);
        for (std::size_t i = 1; i < pieces.size(); ++i) span = span.united(pieces[i].box);
        pieces[0].box = span.intersected(area);
        if (pieces.size() == 1) pieces.push_back({QRectF(left, origin.y(), 0, h), QString(), false});
    }
    pieces[0].cover = true;
    return pieces;
}

// Texts laid out in rows (TextLayout::rows): the top of each block, by the height it
// was placed at, from the top of the area, and the height the blocks take with the
// margins. A text on the next line before any placed one starts a block at height 0,
// where the painting puts it.
constexpr double kRowMargin = 4;  // pixels clear around the rows

struct TextRows {
    std::map<double, double> top;
    double height = 0;
};

TextRows text_rows(const DisplayList& ops, const QPaintDevice* device) {
    const QRectF ref(0, 0, kRefWidth, kRefHeight);
    TextFont font = default_text_font(ref, 1.0, device, TextLayout::rows);
    std::map<double, double> extent;  // of each block: the bottom of its lowest line
    double block = 0, line_top = 0, blank = QFontMetricsF(font.font, device).lineSpacing();
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::font) font = text_font_of(op, ref, 1.0, device, TextLayout::rows);
        if (op.kind != DrawOp::text) continue;
        const QFontMetricsF fm(font.font, device);
        if (op.y2 >= 0) {
            block = op.y2;
            line_top = 0;
        }
        extent[block] = std::max(extent[block], line_top + fm.height());
        line_top += fm.lineSpacing();
    }
    TextRows rows;
    double y = kRowMargin;
    for (const auto& [at, size] : extent) {
        rows.top[at] = y;
        y += size + blank;
    }
    rows.height = extent.empty() ? 0 : y - blank + kRowMargin;
    return rows;
}

}  // namespace

void paint_display_list(QPainter& p, const DisplayList& ops, const QRectF& area, double px_scale,
                        const QColor& background, TextLayout layout) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    TextFont font = default_text_font(area, px_scale, p.device(), layout);
    const TextRows rows = layout == TextLayout::rows ? text_rows(ops, p.device()) : TextRows();
    QPen pen(Qt::black);
    pen.setWidthF(px_scale);
    auto at = [&](double x, double y) {
        return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
    };

    // Consecutive lines that continue one another are drawn as one polyline, so that
    // a dash pattern runs on along a series instead of restarting at every point.
    QPolygonF run;
    auto flush = [&] {
        if (run.size() >= 2) {
            p.setPen(pen);
            p.drawPolyline(run);
        }
        run.clear();
    };

    double next_line_y = area.top() + (layout == TextLayout::rows ? kRowMargin : 0);  // below the last text
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawOp::font:
            flush();
            font = text_font_of(op, area, px_scale, p.device(), layout);
            break;
        case DrawOp::pen:
            flush();
            pen = pen_of(op, px_scale);
            break;
        case DrawOp::line: {
            QPointF from = at(op.x1, op.y1), to = at(op.x2, op.y2);
            if (!run.isEmpty() && (op.continued || from == run.back())) {
                run << to;
            } else {
                flush();
                run << from << to;
            }
            break;
        }
        case DrawOp::text: {
            flush();
            p.setFont(font.font);
            const QFontMetricsF fm(font.font, p.device());
            QPointF origin = at(op.x2, op.y2);
            if (layout == TextLayout::rows && op.y2 >= 0) origin.setY(area.top() + rows.top.at(op.y2));
            for (const TextPiece& piece : lay_out_text(op, font, fm, area, origin, next_line_y)) {
                if (piece.cover) {
                    p.fillRect(piece.box, background);
                    continue;
                }
                p.setPen(kit_colour(op.colour));
                p.drawText(QPointF(piece.box.left(), piece.box.top() + fm.ascent()), piece.text);
                next_line_y = piece.box.top() + fm.lineSpacing();
            }
            break;
        }
        }
    }
    flush();
    p.restore();
}

QSize text_rows_size(const DisplayList& ops, const QPaintDevice* device) {
    const QRectF ref(0, 0, kRefWidth, kRefHeight);
    TextFont font = default_text_font(ref, 1.0, device, TextLayout::rows);
    double width = 0;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::font) font = text_font_of(op, ref, 1.0, device, TextLayout::rows);
        if (op.kind != DrawOp::text) continue;
        const QString text = qs(op.str);
        const double advance =
            font.pitch > 0 ? text.size() * font.pitch : QFontMetricsF(font.font, device).horizontalAdvance(text);
        // x * W + advance <= W - margin; a centred text takes half of it on each side.
        const double x = std::clamp(op.x2, 0.0, 0.99);
        if (op.format == TEXT_CENTRED)
            width = std::max({width, (advance / 2 + kRowMargin) / (1 - x), (advance / 2 + kRowMargin) / std::max(x, 0.01)});
        else
            width = std::max(width, (advance + kRowMargin) / (1 - x));
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(text_rows(ops, device).height))};
}

void record_op(DisplayList& ops, DrawOp op) {
    if (op.kind == DrawOp::text && op.y2 >= 0 && !ops.empty()) {
        DrawOp& last = ops.back();
        if (last.kind == DrawOp::text && last.x2 == op.x2 && last.y2 == op.y2 && last.format == op.format &&
            last.str.size() == op.str.size()) {
            last = std::move(op);
            return;
        }
    }
    ops.push_back(std::move(op));
}

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(40, 30);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = rect();
    for (const PictureBox& b : boxes_) {
        QRectF r(area.left() + b.x1 * area.width(), area.top() + b.y1 * area.height(),
                 (b.x2 - b.x1) * area.width(), (b.y2 - b.y1) * area.height());
        if (b.fill) p.fillRect(r, *b.fill);
        if (!b.picture.isNull()) {
            QSizeF s = QSizeF(b.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            QRectF target(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(target, b.picture);
        }
    }
    paint_display_list(p, ops_, area, 1.0, palette().color(QPalette::Window),
                       sized_to_text_ ? TextLayout::rows : TextLayout::scaled);
}

QSize DrawingView::text_size() const { return text_rows_size(ops_, this).expandedTo(minimumSize()); }

}  // namespace velta::qt
