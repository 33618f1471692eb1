/*
 * Queries the X server about window stacking, the work area and window geometry by running xprop
 * and xwininfo and parsing their text, and sends clicks and keys through xdotool. Every tool runs
 * through finished, which allows it five seconds and counts a nonzero exit as failure; run keeps
 * the tool's output and succeeds keeps only the outcome. numbers_of turns an xprop line into the
 * numbers that stacking_order, work_area and frame_on_screen return. settled_stacking polls the
 * stacking list until it holds still. expect_above_main_and_inside then checks each window's level
 * and frame against that list with gtest assertions.
 */
#include "x_screen.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace velta::testing {
namespace {

// Runs a tool, 5 seconds at most; false when it fails or takes longer.
bool finished(QProcess& p, const QString& tool, const QStringList& args) {
    p.start(tool, args);
    // A nonzero exit code counts as failure, as does a crash or a run past 5000 ms.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return true;
}

// The standard output of a tool, "" when it fails or takes more than 5 seconds.
QString run(const QString& tool, const QStringList& args) {
    QProcess p;
    return finished(p, tool, args) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Whether a tool ran and succeeded within 5 seconds.
bool succeeds(const QString& tool, const QStringList& args) {
    QProcess p;
    return finished(p, tool, args);
}

// The numbers after the "=" of an xprop line ("_NET_WORKAREA(CARDINAL) = 0, 0, 1280, 800"),
// hexadecimal window ids included.
std::vector<unsigned long> numbers_of(const QString& xprop_line) {
    std::vector<unsigned long> out;
    // Only the text from the first "=" or "#" on is scanned, so digits in the property name are
    // skipped; a line with neither gives an empty vector.
    const int eq = xprop_line.indexOf(QRegularExpression("[=#]"));
    if (eq < 0) return out;
    // The hexadecimal form comes first so that "0x1a" is one match rather than "0" and then "1".
    static const QRegularExpression number("0x[0-9a-fA-F]+|\\d+");
    for (auto it = number.globalMatch(xprop_line.mid(eq)); it.hasNext();) {
        bool ok = false;
        // Base 0 makes toULong read a "0x" prefix as hexadecimal and bare digits as decimal:
        // "0x1a" gives 26, "800" gives 800.
        const unsigned long v = it.next().captured().toULong(&ok, 0);
        if (ok) out.push_back(v);
    }
    return out;
}

QString root_property(const char* name) { return run("xprop", {"-root", name}); }

int xwininfo_field(const QString& info, const QString& label) {
    // The label is escaped to match literally, the sign lets a window partly off the left or top
    // edge read negative, and a missing label reads as 0.
    const auto m = QRegularExpression(QRegularExpression::escape(label) + ":\\s*(-?\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A window's own area on the screen, without its frame; empty when xwininfo fails.
QRect area_on_screen(unsigned long window) {
    const QString info = run("xwininfo", {"-id", QString::number(window)});
    if (info.isEmpty()) return {};
    return QRect(xwininfo_field(info, "Absolute upper-left X"), xwininfo_field(info, "Absolute upper-left Y"),
                 xwininfo_field(info, "Width"), xwininfo_field(info, "Height"));
}

std::string text(const QRect& r) {
    return QString("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

}  // namespace

QString no_window_manager() {
    if (QGuiApplication::platformName() != "xcb") return "not on the X platform (QT_QPA_PLATFORM=xcb)";
    for (const char* tool : {"xprop", "xwininfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) return QString("%1 is not installed (x11-utils)").arg(tool);
    if (numbers_of(root_property("_NET_SUPPORTING_WM_CHECK")).empty()) return "no window manager runs on the display";
    return {};
}

std::vector<unsigned long> stacking_order() { return numbers_of(root_property("_NET_CLIENT_LIST_STACKING")); }

QRect work_area() {
    const auto v = numbers_of(root_property("_NET_WORKAREA"));
    // Fewer than four numbers give an empty rectangle; only the first desktop's four are used.
    if (v.size() < 4) return {};
    return QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
}

QRect frame_on_screen(unsigned long window) {
    QRect r = area_on_screen(window);
    // A failed xwininfo stays empty rather than being grown into a frame by the extents.
    if (r.isEmpty()) return r;
    // The extents come left, right, top, bottom, while adjust takes left, top, right, bottom
    // deltas; e.g. a 400x300 area at (100, 50) with extents 2, 2, 20, 2 becomes 404x322 at (98,
    // 30).
    const auto extents = numbers_of(run("xprop", {"-id", QString::number(window), "_NET_FRAME_EXTENTS"}));
    // left, right, top, bottom
    if (extents.size() == 4)
        r.adjust(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                 static_cast<int>(extents[3]));
    return r;
}

std::vector<unsigned long> settled_stacking(const std::vector<const QWidget*>& windows) {
    std::vector<unsigned long> last;
    int same = 0;
    for (int waited = 0; waited < 5000; waited += 50) {
        std::vector<unsigned long> now = stacking_order();
        const bool all = std::all_of(windows.begin(), windows.end(), [&](const QWidget* w) {
            return std::find(now.begin(), now.end(), static_cast<unsigned long>(w->winId())) != now.end();
        });
        // The count restarts whenever a window is missing or the list changed, so a return needs
        // four equal reads in a row with all windows present.
        same = all && now == last ? same + 1 : 0;
        if (same >= 3) return now;
        last = std::move(now);
        QTest::qWait(50);
    }
    // On timeout the last read is returned unsettled, and the caller's level checks then fail on
    // any missing window.
    return last;
}

void expect_above_main_and_inside(const QMainWindow* main, const std::vector<const QWidget*>& windows) {
    for (const QWidget* w : windows) ASSERT_NE(w, nullptr) << "the window is open";
    std::vector<const QWidget*> all{main};
    all.insert(all.end(), windows.begin(), windows.end());
    const std::vector<unsigned long> order = settled_stacking(all);
    auto level = [&](const QWidget* w) {
        // The index counts from the bottom of the stack; a window not in the list gets
        // order.size(), which the ASSERT_LT checks reject.
        return std::find(order.begin(), order.end(), static_cast<unsigned long>(w->winId())) - order.begin();
    };
    const QRect work = work_area();
    ASSERT_FALSE(work.isEmpty()) << "the work area is known";
    ASSERT_LT(static_cast<std::size_t>(level(main)), order.size()) << "the main window is managed";
    const QRect main_frame = frame_on_screen(main->winId());
    EXPECT_TRUE(work.contains(main_frame)) << "the main window, " << text(main_frame) << ", inside " << text(work);
    // The first screen row below the menu bar is the client area's top plus the bar's bottom row
    // in window coordinates, plus 1; e.g. a top of 60 and a 25-pixel bar at y 0 give 60 + 24 + 1 =
    // 85.
    const int menu_bottom = area_on_screen(main->winId()).top() + main->menuBar()->geometry().bottom() + 1;
    for (const QWidget* w : windows) {
        SCOPED_TRACE("window \"" + w->windowTitle().toStdString() + "\"");
        ASSERT_LT(static_cast<std::size_t>(level(w)), order.size()) << "managed by the window manager";
        EXPECT_GT(level(w), level(main)) << "above the main window";
        const QRect frame = frame_on_screen(w->winId());
        EXPECT_TRUE(work.contains(frame)) << text(frame) << " inside " << text(work);
        EXPECT_GE(frame.top(), menu_bottom) << "clear of the menus";
    }
}

QString no_input_tool() {
    return QStandardPaths::findExecutable("xdotool").isEmpty() ? "xdotool is not installed" : QString();
}

bool click_on_screen(QPoint point) {
    // The server takes the move before the button (no --sync: that waits for a motion
    // forever when the pointer is already there).
    return succeeds("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

bool type_on_screen(const QString& text) { return succeeds("xdotool", {"type", "--delay", "20", text}); }

bool key_on_screen(const QString& key) { return succeeds("xdotool", {"key", key}); }

bool save_screen(const QString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // Window 0 grabs the whole screen, including frames and other programs' windows.
    const QPixmap shot = screen->grabWindow(0);
    return !shot.isNull() && shot.save(path, "PNG");
}

}  // namespace velta::testing
