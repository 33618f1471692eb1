// Replays recorded drawing (a DisplayList) with QPainter, on a window or a printed
// page. Positions are portions of the drawing area, so the drawing follows the area
// when a window is resized; texts take their nominal sizes in an area of 960 x 760
// pixels and shrink with a smaller one (never below 6 points), and a text padded with
// blanks in a fixed-pitch font keeps each part at its columns, counted across the
// area, so labels stay under their ticks at any size. DrawingView is the widget of
// every window that takes drawing: the main window's banner, message, progress and
// graph windows. A view sized to its text (the progress window) lays its texts out in
// rows at their nominal sizes and says what size they need.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/kit.hpp"

class QPainter;

namespace velta::qt {

// How texts are laid out. `scaled`: at portions of the area, growing and shrinking
// with it. `rows`: at their nominal sizes, in rows down the area; a text placed at a
// height of its own starts a block, the texts written on the lines below it (y < 0)
// follow in it, and the blocks stand one below the other, a blank line apart, in the
// order of their heights. Across, positions stay portions of the area.
enum class TextLayout { scaled, rows };

// Paints `ops` into `area` (device pixels). `px_scale` converts the kit's pixel widths
// to the device: 1 on a screen, dots-per-inch / 96 on a printer. Text is drawn on an
// opaque `background`, so a text written again at the same place covers the old one.
void paint_display_list(QPainter& p, const DisplayList& ops, const QRectF& area, double px_scale,
                        const QColor& background = Qt::white, TextLayout layout = TextLayout::scaled);

// The smallest area (pixels of `device`) that shows every text of `ops` laid out in
// rows, with a small margin all round.
QSize text_rows_size(const DisplayList& ops, const QPaintDevice* device);

// Appends an op to a recording. A text written at the same fixed place, with the same
// length, right after the previous one replaces it: it would cover it exactly, and a
// progress bar turning thousands of times must not grow the list.
void record_op(DisplayList& ops, DrawOp op);

// A box of a window (define_box): filled with a brush colour, showing a picture scaled
// to fit with its proportions kept. Portions of the drawing area.
struct PictureBox {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::optional<QColor> fill;
    QImage picture;
};

class DrawingView : public QWidget {
public:
    explicit DrawingView(QWidget* parent = nullptr);

    void set_sized_to_text(bool on) { sized_to_text_ = on; }
    bool sized_to_text() const { return sized_to_text_; }
    // What its texts need (text_rows_size), at least the view's minimum size.
    QSize text_size() const;

    DisplayList& ops() { return ops_; }
    const DisplayList& ops() const { return ops_; }
    std::vector<PictureBox>& boxes() { return boxes_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DisplayList ops_;
    std::vector<PictureBox> boxes_;
    bool sized_to_text_ = false;
};

}  // namespace velta::qt
