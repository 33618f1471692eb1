#include "platform/qt/qt_util.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velta::qt {

QRect screen_area() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void place_on_screen(QWidget* w, double x, double y, double width, double height, const QRect& area,
                     QSize minimum) {
    if (area.isEmpty()) return;
    if (width > 0 && height > 0) {
        QSize size(std::max(40, static_cast<int>(std::lround(width * area.width()))),
                   std::max(30, static_cast<int>(std::lround(height * area.height()))));
        w->resize(size.expandedTo(minimum.boundedTo(area.size())));
    }
    if (x < 0 || y < 0) return;
    QSize size = w->size();
    int px = area.left() + static_cast<int>(std::lround(x * area.width()));
    int py = area.top() + static_cast<int>(std::lround(y * area.height()));
    // "x 0.98" means the right edge: keep the whole window visible.
    px = std::clamp(px, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    py = std::clamp(py, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    w->move(px, py);
}

void keep_on_screen(QWidget* w, const QRect& area) {
    if (area.isEmpty()) return;
    const QRect frame = w->frameGeometry();
    const QSize extra = frame.size() - w->size();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize fit(std::min(frame.width(), area.width()) - extra.width(),
                        std::min(frame.height(), area.height()) - extra.height());
        if (w->minimumSize() == w->maximumSize()) return;  // a fixed-size dialog keeps its size
        w->resize(fit);
    }
    const QSize size = w->frameGeometry().size();
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    if (x != frame.left() || y != frame.top()) w->move(x, y);
}

}  // namespace velta::qt
