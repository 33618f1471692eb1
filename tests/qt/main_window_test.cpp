// The main window and the message loop: menus with greyed items and status texts,
// the status bar fields, commands reaching the handler (never a greyed one), the wait
// cursor while a command runs, closing the main window, the banner and picture box,
// a progress window sized to its text, text windows that stay usable while a close
// prompt waits, and the focus handed back to a waiting dialog from a window it blocks.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>

#include <filesystem>
#include <fstream>

#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/main_window.hpp"
#include "platform/qt/qt_kit.hpp"
#include "widgets.hpp"

namespace velta {
namespace {

using qt::MainWindow;
using testing::button;
using testing::click;
using testing::Driver;
using testing::item;
using testing::near;

using Kit = testing::TestKit;

MenuItem menu_item(std::string text, std::string status, int id, int state, std::vector<MenuItem> sub = {}) {
    MenuItem m;
    set_menu_item(m, std::move(text), std::move(status), std::move(sub), id, state);
    return m;
}

// Part of the program's menu: a sub-menu, greyed items on the bar and in a sub-menu.
struct Program {
    std::vector<MenuItem> menu = {
        menu_item("&Data", "Analyse and Transform data", 0, 0,
                  {menu_item("&Read data", "Read raw data file", 20, 0), menu_item("&Graph", "Graph Data", 24, 0)}),
        menu_item("&Var  ", "Single Variable Analysis", 27, 1),
        menu_item("&Bvar  ", "Bivariate correlation analysis", 0, 0,
                  {menu_item("&Equal dist.", "Correlation assuming the same distribution", 28, 1)}),
        menu_item("&Mat   ", "Matrix Manipulation", 35, 0),
    };
    std::vector<StatusItem> status = std::vector<StatusItem>(6);
    WindowId main = 0;
    MainWindow* window = nullptr;

    explicit Program(QtKit& kit) {
        SET_STATUS_ITEM(status[0], STATUS_DATE, 0.0, "");
        SET_STATUS_ITEM(status[1], STATUS_TIME, 0.0, "");
        SET_STATUS_ITEM(status[2], STATUS_CAPS, 0.0, "");
        SET_STATUS_ITEM(status[3], STATUS_TEXT, 0.5, "VELTA by T R VOSK");
        main = kit.create_main_window("VELTA   by   T.R.Vosk", &menu, &status, 1.0, 1.0);
        window = dynamic_cast<MainWindow*>(kit.widget(main));
    }
    QAction* action(const MenuItem& m) const { return window->action_of(m); }
};

TEST(QtMainWindow, MenusFollowTheItemsAndTheirGreyedState) {
    Kit k;
    Program p(k.kit);
    ASSERT_NE(p.window, nullptr);
    EXPECT_EQ(p.window->windowTitle(), "VELTA   by   T.R.Vosk");
    const auto bar = p.window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->text(), "&Data");
    ASSERT_NE(bar[0]->menu(), nullptr);
    EXPECT_EQ(bar[0]->menu()->actions().size(), 2);
    EXPECT_EQ(bar[1]->text(), "&Var  ");
    EXPECT_EQ(bar[1]->menu(), nullptr) << "an item with an identifier sits on the bar itself";

    EXPECT_TRUE(p.action(p.menu[0].sub[0])->isEnabled());
    EXPECT_FALSE(p.action(p.menu[1])->isEnabled());
    EXPECT_FALSE(p.action(p.menu[2].sub[0])->isEnabled());
    EXPECT_EQ(p.action(p.menu[2].sub[0])->statusTip(), "Correlation assuming the same distribution");

    k.kit.update_menu_item(p.menu[1], 0);
    k.kit.update_menu_item(p.menu[2].sub[0], 0);
    EXPECT_TRUE(p.action(p.menu[1])->isEnabled());
    EXPECT_TRUE(p.action(p.menu[2].sub[0])->isEnabled());
    EXPECT_FALSE(p.menu[1].greyed);
    k.kit.update_menu_item(p.menu[3], 1);
    EXPECT_FALSE(p.action(p.menu[3])->isEnabled());
    EXPECT_TRUE(p.menu[3].greyed);
}

TEST(QtMainWindow, StatusBarFieldsAndStatusTextOfTheHighlightedItem) {
    Kit k;
    Program p(k.kit);
    QStringList texts;
    for (QLabel* l : p.window->statusBar()->findChildren<QLabel*>()) texts << l->text();
    EXPECT_EQ(texts.filter(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$")).size(), 1) << "date month-day-year";
    EXPECT_EQ(texts.filter(QRegularExpression("^\\d{1,2}:\\d\\d (AM|PM)$")).size(), 1) << "12-hour time";
    EXPECT_TRUE(texts.contains("VELTA by T R VOSK"));
    EXPECT_TRUE(texts.contains("")) << "the CAPS field is empty while Caps Lock is off";

    // Caps Lock, as far as typing shows it: its own key, and letters whose case
    // disagrees with Shift.
    auto caps_shown = [&] {
        for (QLabel* l : p.window->statusBar()->findChildren<QLabel*>())
            if (l->text() == "CAPS") return true;
        return false;
    };
    QWindow* win = p.window->windowHandle();
    QTest::keyClick(win, 'A');
    EXPECT_TRUE(caps_shown()) << "capital without Shift";
    QTest::keyClick(win, 'A', Qt::ShiftModifier);
    EXPECT_FALSE(caps_shown()) << "capital with Shift";
    QTest::keyClick(win, Qt::Key_CapsLock);
    EXPECT_TRUE(caps_shown());
    QTest::keyClick(win, Qt::Key_CapsLock);
    EXPECT_FALSE(caps_shown());

    // Highlighting an item shows its status text: on the bar, and in a menu opened from it.
    QMenuBar* bar = p.window->menuBar();
    bar->setActiveAction(p.action(p.menu[3]));
    EXPECT_EQ(p.window->statusBar()->currentMessage(), "Matrix Manipulation");
    bar->setActiveAction(p.action(p.menu[0]));
    QMenu* data = p.action(p.menu[0])->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(data));
    data->setActiveAction(p.action(p.menu[0].sub[1]));
    EXPECT_EQ(p.window->statusBar()->currentMessage(), "Graph Data");
    data->hide();
    EXPECT_EQ(p.window->statusBar()->currentMessage(), "");
}

TEST(QtMainWindow, CommandsReachTheHandlerUntilTheMainWindowCloses) {
    Kit k;
    Program p(k.kit);
    WindowId graph = k.kit.create_window("graph", 0.75, 0.75, 0.25, 0.25);
    std::vector<int> ids;
    Qt::CursorShape during_command = Qt::ArrowCursor, during_dialog = Qt::WaitCursor;
    bool handle_close = true;
    auto handler = [&](int id) {
        ids.push_back(id);
        if (id == CMD_CLOSE_MAIN) {
            // The first close is kept by the program; the second is left to the kit.
            bool keep = handle_close;
            handle_close = false;
            return keep ? 1 : 0;
        }
        if (QGuiApplication::overrideCursor()) during_command = QGuiApplication::overrideCursor()->shape();
        if (id == 35) {
            Driver d;
            d.then<QMessageBox>("default", [&](QMessageBox* m) {
                if (QGuiApplication::overrideCursor()) during_dialog = QGuiApplication::overrideCursor()->shape();
                click(m->button(QMessageBox::Ok));
            });
            k.kit.MESSAGE_BOX("Command not implemented", "default");
        }
        return 1;
    };
    Driver d;
    auto at_main = [&] { return static_cast<QWidget*>(p.window); };
    d.then("read data", at_main, [&](QWidget*) { p.action(p.menu[0].sub[0])->trigger(); });
    d.then("greyed Var", at_main, [&](QWidget*) { p.action(p.menu[1])->trigger(); });
    d.then("Mat", at_main, [&](QWidget*) { p.action(p.menu[3])->trigger(); });
    d.then("close, kept", at_main, [&](QWidget* w) { w->close(); });
    d.then("close", [&]() -> QWidget* { return ids.size() == 3 ? p.window : nullptr; },
           [&](QWidget* w) {
               EXPECT_TRUE(w->isVisible()) << "a close the program handles leaves the window";
               w->close();
           });
    k.kit.MESSAGE_LOOP(handler);
    EXPECT_EQ(d.failure(), "");
    EXPECT_EQ(ids, (std::vector<int>{20, 35, CMD_CLOSE_MAIN, CMD_CLOSE_MAIN})) << "the greyed item never arrives";
    EXPECT_EQ(during_command, Qt::WaitCursor);
    EXPECT_EQ(during_dialog, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(p.main));
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(graph)) << "closing the main window closes the others";
    k.kit.MESSAGE_LOOP(handler);  // the main window is gone: returns at once
}

TEST(QtMainWindow, BannerAndPictureBox) {
    Kit k;
    Program p(k.kit);
    const std::filesystem::path bmp = testing::temp_path("new.bmp");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(bmp.string()), "BMP"));
    k.kit.START_AUTOPAINT(p.main);
    k.kit.NEW_FONT(p.main, "Times Roman", 40, true, false, false, true);
    k.kit.WRITE_TEXT(p.main, "VELTA by T.R.Vosk", 0.5, 0.3, 255, TEXT_CENTRED);
    k.kit.END_AUTOPAINT(p.main);
    int bitmap = k.kit.LOAD_BITMAP(bmp.string());
    EXPECT_NE(bitmap, 0);
    EXPECT_EQ(k.kit.LOAD_BITMAP((bmp.parent_path() / "no-such-picture.bmp").string()), 0);
    k.kit.define_box(p.main, 0.3, 0.7, 0.6, 0.95, k.kit.CREATE_BRUSH(16777215), bitmap);
    std::filesystem::remove(bmp);

    QWidget* view = p.window->centralWidget();
    const QImage img = view->grab().toImage();
    const int W = img.width(), H = img.height();
    int red_rows = 0;
    for (int y = 0; y < H; ++y)
        if (near(img.pixel(W / 2, y), Qt::red, 90) || near(img.pixel(W / 2 + 3, y), Qt::red, 90)) ++red_rows;
    EXPECT_GT(red_rows, 5) << "the banner is drawn across the middle";
    EXPECT_TRUE(near(img.pixel(W / 2, static_cast<int>(0.775 * H)), QColor(0, 128, 255), 10)) << "the picture";
    EXPECT_TRUE(near(img.pixel(static_cast<int>(0.31 * W), static_cast<int>(0.61 * H)), Qt::white, 10))
        << "the picture keeps its proportions inside the white box";
}

TEST(QtMainWindow, NewWindowsLeaveTheMenuBarInView) {
    // Results and help windows, graph and message windows and the variable list are
    // placed by portions of the screen, several at its top edge: all open below the
    // main window's menu bar, and graph windows at a readable size.
    Kit k;
    Program p(k.kit);
    const QMenuBar* bar = p.window->menuBar();
    const int below_menus = bar->mapToGlobal(QPoint(0, bar->height())).y();
    const std::filesystem::path file = testing::temp_path("results.txt");
    std::ofstream(file) << "RESULTS\n";
    DialogItem list = item(ITEM_LIST, "", {}, 0, NO_POS, NO_POS, 60, 100);
    list.lines = {"GDP"};
    std::vector<DialogItem> items = {list, item(ITEM_CANCEL, "")};
    const WindowId windows[] = {
        k.kit.open_text_window("REGRESSION RESULTS", file.string(), 0.0, 0.0, 0.9, 0.8),
        k.kit.create_window("VELTA help", 0.0, 0.0, 0.9, 0.8),
        k.kit.create_window("graph", 0.75, 0.75, 0.25, 0.25),
        k.kit.open_modeless_dialog(items, "existing vars.", 0.98, 0.0, 70),
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (WindowId w : windows) {
        QWidget* top = k.kit.widget(w);
        ASSERT_NE(top, nullptr);
        SCOPED_TRACE(top->windowTitle().toStdString());
        EXPECT_GE(top->frameGeometry().top(), below_menus);
        EXPECT_TRUE(screen.contains(top->frameGeometry())) << "on the screen";
    }
    EXPECT_GE(k.kit.widget(windows[2])->width(), 720);
    EXPECT_GE(k.kit.widget(windows[2])->height(), 570);
    std::filesystem::remove(file);
}

// A progress window holds a line and a turning bar: it opens at the size they need,
// texts at their full size, in the middle of the screen below the menus. (Sized as
// asked, 0.9 by 0.8 of the screen, it covered the menus.)
TEST(QtMainWindow, AProgressWindowIsSizedToItsText) {
    Kit k;
    Program p(k.kit);
    const QMenuBar* bar = p.window->menuBar();
    const int below_menus = bar->mapToGlobal(QPoint(0, bar->height())).y();
    const WindowId w = k.kit.create_window("GARCH-M", -1.0, -1.0, 0.9, 0.8, WindowPurpose::progress);
    k.kit.WRITE_TEXT(w, "MAXIMISING THE LIKELIHOOD", 0.02, 0.02, 0, TEXT_LEFT);
    k.kit.WRITE_TEXT(w, "", 0.02, 0.9, 0, TEXT_LEFT);
    k.kit.WRITE_TEXT(w, "                   |", 0.02, 0.9, 0, TEXT_LEFT);
    auto* view = dynamic_cast<qt::DrawingView*>(k.kit.widget(w));
    ASSERT_NE(view, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(view->size(), view->text_size());
    EXPECT_LE(view->height(), screen.height() / 3);
    EXPECT_LE(view->width(), screen.width() * 2 / 3);
    EXPECT_GE(view->frameGeometry().top(), below_menus);
    EXPECT_TRUE(screen.contains(view->frameGeometry()));

    // The line, whole and at its full size, and below it, apart, the bar: two bands of ink.
    const QImage img = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::pair<int, int>> bands;
    int right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!near(img.pixel(x, y), Qt::black, 110)) continue;
            right = std::max(right, x);
            if (!bands.empty() && bands.back().second >= y - 1) bands.back().second = y;
            else bands.emplace_back(y, y);
            break;
        }
    ASSERT_EQ(bands.size(), 2u) << "the line and the bar";
    EXPECT_GT(bands[0].second - bands[0].first, 8) << "a text of full size";
    EXPECT_GT(bands[1].first - bands[0].second, 8) << "the bar stands apart, below the line";
    EXPECT_LT(bands[1].second, img.height() - 2);
    EXPECT_LT(right, img.width() - 2) << "the line ends inside the window";
    k.kit.DESTROY_WINDOW(w);
}

TEST(QtMainWindow, TextWindowStaysUsableWhileItsClosePromptWaits) {
    Kit k;
    Program p(k.kit);
    const std::filesystem::path file = testing::temp_path("results.txt");
    {
        std::ofstream f(file, std::ios::binary);
        for (int i = 1; i <= 200; ++i) f << " line " << i << "\r\n";
    }
    WindowId results = k.kit.open_text_window("REGRESSION RESULTS", file.string(), 0, 0, 1.0, 0.8);
    auto* text = dynamic_cast<QPlainTextEdit*>(k.kit.widget(results));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->document()->blockCount(), 200);
    EXPECT_EQ(text->document()->findBlockByNumber(1).text(), " line 2") << "no CR is shown";

    std::vector<DialogItem> prompt = {item(ITEM_OK, "")};
    Driver d;
    d.then<qt::DialogForm>("close results window", [&](qt::DialogForm* f) {
        // A click into the scroll bar below its handle pages down. It goes through the
        // window system, as a user's click would; a window blocked by the prompt drops it.
        QScrollBar* bar = text->verticalScrollBar();
        const int before = bar->value();
        const QPoint below = bar->mapTo(text->window(), QPoint(bar->width() / 2, bar->height() - 25));
        QTest::mouseClick(text->window()->windowHandle(), Qt::LeftButton, {}, below);
        EXPECT_GT(bar->value(), before) << "the results window scrolls";
        click(button(f, "OK"));
    });
    EXPECT_EQ(k.kit.DIALOG_BOX(prompt, "close results window", 0.4, 0.9, 100, DialogPurpose::close_prompt),
              ID_OK);
    EXPECT_EQ(d.failure(), "");
    k.kit.DESTROY_WINDOW(results);
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(results));
    std::filesystem::remove(file);

    WindowId missing = k.kit.open_text_window("VELTA help", "/no/such/help.txt", 0, 0, 0.9, 0.8);
    EXPECT_TRUE(dynamic_cast<QPlainTextEdit*>(k.kit.widget(missing))->toPlainText().contains("cannot open"));
}

// Activates `w` as the window system would (a click, say), and lets whatever that
// sets off settle.
void activate_and_settle(QWidget* w) {
    bool activated = QGuiApplication::focusWindow() == w->windowHandle();
    const auto watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged,
                                        [&](QWindow* f) { activated = activated || f == w->windowHandle(); });
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activated; }, 1000)) << "the window system activated the window";
    QObject::disconnect(watch);
    QTest::qWait(50);
}

// Typing goes to the question that waits: a window the dialog blocks hands the focus
// back to it when activated (the main window; with no main window, where dialogs are
// modal to the whole program, any other window). A window it does not block (a
// results window beside a dialog of the main window) keeps the focus.
TEST(QtMainWindow, AWindowThatAWaitingDialogBlocksHandsTheFocusBackToIt) {
    const std::filesystem::path file = testing::temp_path("focus.txt");
    std::ofstream(file, std::ios::binary) << " DEPENDENT VARIABLE IS LRM\r\n";
    for (const bool with_main : {true, false}) {
        SCOPED_TRACE(with_main ? "with the main window" : "without a main window");
        Kit k;
        std::unique_ptr<Program> p;
        if (with_main) p = std::make_unique<Program>(k.kit);
        auto* results = k.kit.widget(k.kit.open_text_window("REGRESSION RESULTS", file.string(), 0, 0, 0.9, 0.8));
        ASSERT_NE(results, nullptr);
        std::vector<DialogItem> items = {item(ITEM_STATIC, "GRAPH VARIABLE NAME"), item(ITEM_EDIT, ""),
                                         item(ITEM_OK, "")};
        Driver d;
        d.then<qt::DialogForm>("GRAPH VARIABLE", [&](qt::DialogForm* f) {
            activate_and_settle(f);
            ASSERT_TRUE(f->isActiveWindow());
            activate_and_settle(with_main ? static_cast<QWidget*>(p->window) : results);
            EXPECT_TRUE(f->isActiveWindow()) << "the blocked window handed the focus back";
            // Keys go to the focused widget of the active window.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClicks(QApplication::focusWidget(), "LRM");
            if (with_main) {
                activate_and_settle(results);
                EXPECT_TRUE(results->isActiveWindow()) << "the results window is not blocked: it keeps the focus";
            }
            click(button(f, "OK"));
        });
        EXPECT_EQ(k.kit.DIALOG_BOX(items, "GRAPH VARIABLE", 0.2, 0.2, 150), ID_OK);
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(items[1].text, "LRM");
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace velta
