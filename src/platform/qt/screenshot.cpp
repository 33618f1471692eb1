/*
 * Builds documentation pictures of a top-level window: its rendered contents under a caption strip
 * sized from the application font, with every visible popup menu painted at its screen position.
 * save_screenshot encodes the picture as PNG in memory and writes it with write_whole_file, which
 * accepts only a regular file.
 */
#include "platform/qt/screenshot.hpp"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/files.hpp"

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
    // This is the global position of the image's top-left corner, caption included. Subtracting it
    // from a menu's global position gives the menu's place in the image.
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
    QBuffer png;
    if (image.isNull() || !png.open(QBuffer::WriteOnly) || !image.save(&png, "PNG")) return false;
    OpenError error = OpenError::none;
    return write_whole_file(path.toStdString(), png.data().toStdString(), {.regular_only = true}, error);
}

}  // namespace velta::qt
