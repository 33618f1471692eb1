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

// Text before any NEW_FONT: fixed pitch, so that labels padded with blanks line up.
// Its size follows the width of the area, so that a line of about 100 characters
// (a graph's date labels) spans it as the positions of the ticks assume; never
// smaller than 6 points nor larger than 9.
QFont default_drawing_font(const QRectF& area, const QPaintDevice* device) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const double dpi = device ? device->logicalDpiY() : 96.0;
    const double px = std::clamp(area.width() / 60.0, 6.0 / 72 * dpi, 9.0 / 72 * dpi);
    f.setPixelSize(std::max(1, static_cast<int>(px)));
    return f;
}

QFont font_of(const DrawOp& op) {
    QFont f(qs(op.face));
    const QString face = qs(op.face).toLower();
    if (face.contains("courier") || face.contains("mono")) f.setStyleHint(QFont::TypeWriter);
    else if (face.contains("times") || face.contains("roman") || face.contains("serif")) f.setStyleHint(QFont::Serif);
    else f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(op.points > 0 ? op.points : 9);
    f.setItalic(op.italic);
    f.setBold(op.bold);
    f.setUnderline(op.underline);
    f.setStrikeOut(op.strikeout);
    return f;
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

}  // namespace

void paint_display_list(QPainter& p, const DisplayList& ops, const QRectF& area, double px_scale,
                        const QColor& background) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = default_drawing_font(area, p.device());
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
            font = font_of(op);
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
            p.setFont(font);
            QFontMetricsF fm(font, p.device());
            const QString text = qs(op.str);
            const double advance = fm.horizontalAdvance(text);
            QPointF origin = at(op.x2, op.y2);
            if (op.y2 < 0) origin.setY(next_line_y);
            if (op.format == TEXT_CENTRED) origin.setX(origin.x() - advance / 2);
            p.fillRect(QRectF(origin.x(), origin.y(), advance, fm.height()), background);
            p.setPen(kit_colour(op.colour));
            p.drawText(QPointF(origin.x(), origin.y() + fm.ascent()), text);
            next_line_y = origin.y() + fm.lineSpacing();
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
