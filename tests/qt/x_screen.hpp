// The screen as the X server and its window manager see it, asked through xprop and
// xwininfo (x11-utils), never through Qt: the order in which the window manager
// stacks the program's windows, where their frames are, and the work area; and a
// user's clicks and keys, given to the X server through xdotool. For the tests that
// run under a real window manager (tests/qt/under_window_manager.sh).
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace velta::testing {

// Why the tests under a window manager cannot run here ("" when they can): not the
// X platform, a tool missing, or no window manager running.
QString no_window_manager();

// The client windows the window manager manages, bottom to top
// (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> stacking_order();

// The root window's _NET_WORKAREA (of the first desktop): the screen less panels.
QRect work_area();

// A window's frame on the screen: its own area (xwininfo) with what the window
// manager puts around it (_NET_FRAME_EXTENTS).
QRect frame_on_screen(unsigned long window);

// Waits (5 s at most) until every window of `windows` is managed (in the stacking
// list) and the stacking has stopped changing; returns the order then.
std::vector<unsigned long> settled_stacking(const std::vector<const QWidget*>& windows);

// Skips the test, saying why, where no window manager can be asked.
#define SKIP_WITHOUT_A_WINDOW_MANAGER()                                                    \
    if (const QString why = ::velta::testing::no_window_manager(); !why.isEmpty()) {      \
        GTEST_SKIP() << "needs a window manager (tests/qt/under_window_manager.sh): "      \
                     << why.toStdString();                                                 \
    }

// Checks, once the window manager has settled, that every window of `windows` stands
// above `main` in its stacking order, and that each frame, the main window's too, lies
// inside the work area, the others' below the main window's menu bar.
void expect_above_main_and_inside(const QMainWindow* main, const std::vector<const QWidget*>& windows);

// Why the X server cannot be given input here ("" when it can): xdotool is missing.
QString no_input_tool();

// A click of the left button at `point` of the screen, and keys typed, as the X server
// takes them from a user: the window manager sees the click, and the keys go to the
// window that holds the X input focus. A key is named by its X keysym ("Return").
// False when xdotool fails.
bool click_on_screen(QPoint point);
bool type_on_screen(const QString& text);
bool key_on_screen(const QString& key);

// The whole screen as it is shown, window-manager frames included, saved as a PNG
// file; false when it cannot be written.
bool save_screen(const QString& path);

}  // namespace velta::testing
