// Every kind of window the shell opens, under a real window manager (these tests run
// from under_window_manager.sh, on a private X display with openbox, and are skipped
// elsewhere): each stays above the main window, also once the small dialog that
// holds it on screen has come up, and lies, frame and all, inside the screen's work
// area below the main window's menu bar. The progress window is sized to its text.
// Keys typed after a click on the main window reach the dialog that waits.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>

#include <filesystem>

#include "../support/file_targets.hpp"
#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/qt_kit.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"
#include "widgets.hpp"
#include "x_screen.hpp"

namespace velta {
namespace {

using testing::button;
using testing::click;
using testing::Driver;
using testing::expect_above_main_and_inside;
using testing::find_window;

// A session on the Qt kit with its main window, as the program has it once started.
struct Shell {
    testing::TestKit k;
    Session s{k.kit};
    std::vector<MenuItem> menu;
    std::vector<StatusItem> status = std::vector<StatusItem>(2);
    QMainWindow* main = nullptr;
    std::filesystem::path dir = testing::temp_path("wm");

    Shell() {
        MenuItem data;
        set_menu_item(data, "&Data", "Analyse and Transform data", {}, 20, 0);
        menu.push_back(data);
        SET_STATUS_ITEM(status[0], STATUS_DATE, 0.0, "");
        SET_STATUS_ITEM(status[1], STATUS_TEXT, 0.5, "VELTA by T R VOSK");
        main = dynamic_cast<QMainWindow*>(k.kit.widget(k.kit.create_main_window("VELTA", &menu, &status, 1.0, 1.0)));
        std::filesystem::create_directories(dir);
        s.DUMP_DIR = dir.string();
        s.NVAR = 2;
        s.VAR_NAMES(1) = "LRM";
        s.VAR_NAMES(2) = "LRY";
    }
    ~Shell() { std::filesystem::remove_all(dir); }
    void prompts(std::initializer_list<const char*> lines) {
        int i = 0;
        for (const char* l : lines) s.PROMPT_LINES(++i) = l;
    }
};


// Windows that wait for the user: each is checked, with the dialog that holds it, when
// that dialog has come up, and then closed by the dialog's OK.
TEST(QtUnderWindowManager, WindowsHeldByAClosePromptStayAboveTheMainWindow) {
    SKIP_WITHOUT_A_WINDOW_MANAGER();
    struct Case {
        const char* window;
        const char* prompt;
        std::function<void(Shell&)> open;
    };
    const Case cases[] = {
        {"OOOOPS", "close results window",
         [](Shell& sh) {
             sh.prompts({"VARIABLE NAME NOT FOUND IN VARIABLE LIST"});
             SHOW_MESSAGE(sh.s, "OOOOPS", 1);
         }},
        {"REGRESSION RESULTS", "close results window",
         [](Shell& sh) {
             OPEN_RESULTS_FILE(sh.s);
             sh.s.results.write_record(" DEPENDENT VARIABLE IS LRM");
             SHOW_RESULTS(sh.s, "REGRESSION RESULTS");
         }},
        {"VELTA help", "close help window", [](Shell& sh) { SHOW_HELP(sh.s); }},
        {"sequential data entry", "close message window",
         [](Shell& sh) {
             OPEN_MESSAGE_WINDOW(sh.s, "sequential data entry");
             sh.prompts({"reading variable 1"});
             WRITE_MESSAGE_LINES(sh.s, 1);
             CLOSE_MESSAGE_WINDOW(sh.s);
         }},
    };
    Shell sh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Driver d(20000);
        const QString window = c.window;
        d.then<qt::DialogForm>(c.prompt, [&sh, window](qt::DialogForm* f) {
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == window) shown = w;
            ASSERT_NE(shown, nullptr);
            expect_above_main_and_inside(sh.main, {shown, f});
            click(button(f, "OK"));
        });
        c.open(sh);
        EXPECT_EQ(d.failure(), "");
        EXPECT_TRUE(d.done());
    }
}

// The variable and matrix lists stay open beside what comes next (a message box here).
TEST(QtUnderWindowManager, ListWindowsStayAboveTheMainWindowWhileAQuestionWaits) {
    SKIP_WITHOUT_A_WINDOW_MANAGER();
    Shell sh;
    SHOW_VAR_LIST(sh.s);
    Array1<VarName> matrices(2);
    matrices(1) = "A";
    matrices(2) = "B";
    SHOW_MATRIX_LIST(sh.s, matrices.view(), 2);
    Driver d(20000);
    d.then<QMessageBox>("VELTA", [&sh](QMessageBox* box) {
        expect_above_main_and_inside(sh.main, {find_window<qt::DialogForm>("existing vars."),
                                               find_window<qt::DialogForm>("existing matricies"), box});
        click(button(box, "OK"));
    });
    sh.k.kit.MESSAGE_BOX("Command not implemented", "VELTA");
    EXPECT_EQ(d.failure(), "");
}

// The progress window: a line and a turning bar, in a window of that size, which
// stays put while the bar turns.
TEST(QtUnderWindowManager, TheProgressWindowIsSizedToItsText) {
    SKIP_WITHOUT_A_WINDOW_MANAGER();
    Shell sh;
    sh.prompts({"MAXIMISING THE LIKELIHOOD"});
    SHOW_PROGRESS(sh.s, "GARCH-M", 1, 0);
    auto* progress = find_window<qt::DrawingView>("GARCH-M");
    ASSERT_NE(progress, nullptr);
    expect_above_main_and_inside(sh.main, {progress});
    const QRect work = testing::work_area();
    EXPECT_LE(progress->height(), work.height() / 3);
    EXPECT_LE(progress->width(), work.width() / 2);
    EXPECT_EQ(progress->size(), progress->text_size()) << "no larger than its text needs";
    const QRect placed = testing::frame_on_screen(progress->winId());
    for (int state : {1, 2, 3, 4, 1}) SHOW_PROGRESS(sh.s, "GARCH-M", 1, state);
    EXPECT_EQ(testing::frame_on_screen(progress->winId()), placed) << "the window stays put while the bar turns";
    SHOW_PROGRESS(sh.s, "GARCH-M", 1, 5);
    EXPECT_EQ(find_window<qt::DrawingView>("GARCH-M"), nullptr);
}

// Typing goes to the question that waits. A click on the main window, made through the
// X server so that the window manager and Qt both take it as a user's, leaves the
// keyboard focus in the modal dialog: the keys typed next reach the dialog, whichever
// of the kit's modal dialogs it is, and it stays above the main window.
TEST(QtUnderWindowManager, KeysTypedAfterAClickOnTheMainWindowReachTheWaitingDialog) {
    SKIP_WITHOUT_A_WINDOW_MANAGER();
    if (const QString why = testing::no_input_tool(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    Shell sh;
    // Once `dialog` has the focus: clicks the main window beside it, waits until the
    // focus has settled, types `text` (which must reach `field`) and then `key`, which
    // must end the dialog. A dialog the keys missed is closed here, as a failure.
    auto click_main_then_type = [&sh](QDialog* dialog, QLineEdit* field, const QString& text, const QString& key) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, 3000)) << "the dialog has the focus as it comes up";
        if (field) field->setFocus();
        QWidget* view = sh.main->centralWidget();
        const QPoint beside = view->mapToGlobal(QPoint(20, view->height() - 20));
        ASSERT_FALSE(testing::frame_on_screen(dialog->winId()).contains(beside)) << "the click misses the dialog";
        bool main_activated = false;
        const auto watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* w) {
            if (w == sh.main->windowHandle()) main_activated = true;
        });
        ASSERT_TRUE(testing::click_on_screen(beside));
        (void)QTest::qWaitFor([&] { return main_activated; }, 1000);  // the click has reached the program
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 2000))
            << "the focus is back in the dialog";
        QObject::disconnect(watch);
        if (!text.isEmpty()) {
            ASSERT_TRUE(testing::type_on_screen(text));
            EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == text; }, 3000))
                << "typed \"" << text.toStdString() << "\", the dialog's field holds \"" << field->text().toStdString()
                << "\"";
        }
        expect_above_main_and_inside(sh.main, {dialog});
        ASSERT_TRUE(testing::key_on_screen(key));
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 3000)) {
            ADD_FAILURE() << "the key " << key.toStdString() << " did not reach the dialog";
            dialog->reject();
        }
    };

    {
        SCOPED_TRACE("a question");
        Driver d(20000);
        d.then<qt::DialogForm>("GRAPH VARIABLE", [&](qt::DialogForm* f) {
            click_main_then_type(f, f->findChild<QLineEdit*>(), "LRM", "Return");
        });
        sh.prompts({"IF YOU WANT TO GRAPH A VARIABLE ENTER ITS NAME", "up to three series may be graphed"});
        FixedText<30> line;
        ASK_TEXT(sh.s, "GRAPH VARIABLE", 2, line);
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(line.trimmed(), "LRM");
    }
    {
        SCOPED_TRACE("a message box");
        Driver d(20000);
        d.then<QMessageBox>("VELTA", [&](QMessageBox* box) { click_main_then_type(box, nullptr, "", "Return"); });
        sh.k.kit.MESSAGE_BOX("Command not implemented", "VELTA");
        EXPECT_EQ(d.failure(), "");
    }
    {
        SCOPED_TRACE("a file chooser");
        Driver d(20000);
        d.then<QFileDialog>("write data", [&](QFileDialog* f) {
            click_main_then_type(f, f->findChild<QLineEdit*>("fileNameEdit"), "typed-name.dat", "Return");
        });
        const auto name = sh.k.kit.get_save_file_name("write data", "", {{"All Files", "*.*"}});
        EXPECT_EQ(d.failure(), "");
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(std::filesystem::path(*name).filename(), "typed-name.dat");
    }
    {
        SCOPED_TRACE("the print dialog");
        Driver d(20000);
        d.then<QPrintDialog>("print last graph",
                             [&](QPrintDialog* p) { click_main_then_type(p, nullptr, "", "Escape"); });
        testing::TakeEveryFile files;
        EXPECT_EQ(sh.k.kit.START_PRINT("print last graph", files), 0) << "Escape cancels the print dialog";
        EXPECT_EQ(d.failure(), "");
    }
}

}  // namespace
}  // namespace velta
