// Pictures of windows for the documentation: a top-level window as it stands, with
// any menu that is open over it painted in place, under a plain caption bar showing
// its title (headless platforms draw no window frames of their own).
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace velta::qt {

// The window's contents with the open popup menus over them, under its caption.
QImage grab_window(QWidget* top);

// grab_window saved as a PNG file; false when it cannot be written.
bool save_screenshot(QWidget* top, const QString& path);

}  // namespace velta::qt
