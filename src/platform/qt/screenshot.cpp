#include "platform/qt/screenshot.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace velta::qt {

QImage grab_window(QWidget* top) {
    if (!top) return {};
    const QImage content = top->grab().toImage();
    const QFontMetrics fm(QApplication::font());
    const int caption = fm.height() + 10;

    QImage image(content.width(), content.height() + caption, QImage::Format_RGB32);
    image.fill(QColor(60, 60, 60));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, image.width() - 16, caption), Qt::AlignVCenter | Qt::AlignLeft, top->windowTitle());
    p.drawImage(0, caption, content);
    const QPoint origin = top->mapToGlobal(QPoint(0, 0)) - QPoint(0, caption);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible()) continue;
        p.drawPixmap(menu->pos() - origin, menu->grab());
    }
    return image;
}

bool save_screenshot(QWidget* top, const QString& path) {
    QImage image = grab_window(top);
    return !image.isNull() && image.save(path, "PNG");
}

}  // namespace velta::qt
