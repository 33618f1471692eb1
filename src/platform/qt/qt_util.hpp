// Small conversions shared by the Qt backend: texts, kit colours, and placing a window
// by portions of the screen. Only the Qt backend includes this header.
#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QWidget;

namespace velta::qt {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline std::string ss(const QString& s) { return s.toStdString(); }

// Kit colours are 0x00BBGGRR: red in the low byte.
inline QColor kit_colour(unsigned c) { return QColor(c & 0xffu, (c >> 8) & 0xffu, (c >> 16) & 0xffu); }

// The primary screen's available area (less task bars and docks); empty without a screen.
QRect screen_area();

// Moves and sizes a top-level window by portions (0..1) of `area`. Portions measure the
// window with its frame, which a window manager puts around it: `frame` is what it adds
// on each side, as far as it is known before the window is shown. A negative x or y
// centres the window in the area; a size of 0 keeps the widget's own size. The window
// itself is never less than `minimum`, as far as the area allows. The window is kept
// within the area where it would stick out of it.
void place_on_screen(QWidget* w, double x, double y, double width, double height, const QRect& area,
                     QSize minimum = {}, QMargins frame = {});

// What the window manager adds around a shown top-level window (title bar, borders).
QMargins frame_margins(const QWidget* w);

// Waits, a second at most, until the window system shows a window that was just asked
// to show, so that its frame is known (a window manager maps it some time later).
void wait_until_exposed(QWidget* w);

// After a window is shown, when its frame is known: shrinks and moves it so that the
// frame lies within `area`.
void keep_on_screen(QWidget* w, const QRect& area);

}  // namespace velta::qt
