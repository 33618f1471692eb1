/*
 * Places top-level windows within the primary screen's available area. Before a window is shown,
 * place_on_screen sizes and moves it using frame margins passed in by the caller. After the window
 * is shown, wait_until_exposed lets the window manager map it, so that frame_margins and
 * keep_on_screen can read the real frame and pull the window back inside the area.
 */
#include "platform/qt/qt_util.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace velta::qt {

QRect screen_area() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void place_on_screen(QWidget* w, double x, double y, double width, double height, const QRect& area,
                     QSize minimum, QMargins frame) {
    if (area.isEmpty()) return;
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (width > 0 && height > 0) {
        // Example: width 0.5 on an area 1920 wide with 1-pixel side borders gives lround(960) - 2
        // = 958. The floors of 40 x 30 keep a tiny portion from producing an unusable window.
        QSize size(std::max(40, static_cast<int>(std::lround(width * area.width())) - extra.width()),
                   std::max(30, static_cast<int>(std::lround(height * area.height())) - extra.height()));
        // The minimum is first capped to the area less the frame, so a 720 x 570 minimum on a
        // smaller screen fits the screen instead of overflowing it.
        w->resize(size.expandedTo(minimum.boundedTo(area.size() - extra)));
    }
    // The position is the frame's top-left corner.
    const QSize size = w->size() + extra;
    int px = 0, py = 0;
    if (x < 0 || y < 0) {
        // When the frame is larger than the area, the offset goes negative; the clamps below then
        // put the window at the area's top-left corner.
        px = area.left() + (area.width() - size.width()) / 2;
        py = area.top() + (area.height() - size.height()) / 2;
    } else {
        px = area.left() + static_cast<int>(std::lround(x * area.width()));
        py = area.top() + static_cast<int>(std::lround(y * area.height()));
    }
    // "x 0.98" means the right edge: keep the whole window visible.
    px = std::clamp(px, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    py = std::clamp(py, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    w->move(px, py);
}

QMargins frame_margins(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

void wait_until_exposed(QWidget* w) {
    QWindow* win = w->windowHandle();
    if (!win) return;
    QElapsedTimer waited;
    waited.start();
    QTimer tick;  // wakes the wait below at least this often
    tick.start(10);
    // WaitForMoreEvents blocks until some event arrives; the 10 ms timer supplies one, so the
    // exposure and the one-second limit are rechecked. Excluding user input keeps clicks from
    // acting during the wait.
    while (!win->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // The frame's extents come with the mapping; let them be read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void keep_on_screen(QWidget* w, const QRect& area) {
    if (area.isEmpty()) return;
    const QRect frame = w->frameGeometry();
    const QSize extra = frame.size() - w->size();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize fit(std::min(frame.width(), area.width()) - extra.width(),
                        std::min(frame.height(), area.height()) - extra.height());
        // A fixed-size window returns here before the move as well, so it is left where the window
        // manager put it.
        if (w->minimumSize() == w->maximumSize()) return;  // a fixed-size dialog keeps its size
        w->resize(fit);
    }
    const QSize size = w->frameGeometry().size();
    // The upper bound is never below the area's left edge, so a frame still wider than the area
    // sits at that edge.
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    if (x != frame.left() || y != frame.top()) w->move(x, y);
}

}  // namespace velta::qt
