#include "platform/qt/drawing_view.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_util.hpp"

namespace velta::qt {
namespace {

// A drawing is laid out for an area of 960 x 760 pixels (at 96 dots per inch), where
// texts take their nominal sizes, as in the console's pictures: without a NEW_FONT a
// fixed-pitch 12 points, about 100 columns across. Texts grow no larger than that in
// a larger area and shrink with a smaller one, never below 6 points.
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
                   const QPaintDevice* device) {
    const double sx = area.width() / (kRefWidth * px_scale), sy = area.height() / (kRefHeight * px_scale);
    nominal.setPointSizeF(points);
    TextFont t;
    t.pitch = fixed ? QFontMetricsF(nominal, device).horizontalAdvance(QLatin1Char(' ')) * sx : 0.0;
    t.font = nominal;
    t.font.setPointSizeF(std::min(points, std::max(points * std::min(sx, sy), kMinPoints)));
    return t;
}

TextFont default_text_font(const QRectF& area, double px_scale, const QPaintDevice* device) {
    return text_font(QFontDatabase::systemFont(QFontDatabase::FixedFont), kDefaultPoints, true, area, px_scale,
                     device);
}

TextFont text_font_of(const DrawOp& op, const QRectF& area, double px_scale, const QPaintDevice* device) {
    const QFont face = face_of(op);
    return text_font(face, op.points > 0 ? op.points : kDefaultPoints, QFontInfo(face).fixedPitch(), area, px_scale,
                     device);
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

}  // namespace

void paint_display_list(QPainter& p, const DisplayList& ops, const QRectF& area, double px_scale,
                        const QColor& background) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    TextFont font = default_text_font(area, px_scale, p.device());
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

    double next_line_y = area.top();  // top of the line below the last text
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawOp::font:
            flush();
            font = text_font_of(op, area, px_scale, p.device());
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
            for (const TextPiece& piece : lay_out_text(op, font, fm, area, at(op.x2, op.y2), next_line_y)) {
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
    paint_display_list(p, ops_, area, 1.0, palette().color(QPalette::Window));
}

}  // namespace velta::qt
