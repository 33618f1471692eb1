// Every kind of window the shell opens, under a real window manager (these tests run
// from under_window_manager.sh, on a private X display with openbox, and are skipped
// elsewhere): each stays above the main window, also once the small dialog that
// holds it on screen has come up, and lies, frame and all, inside the screen's work
// area below the main window's menu bar. The progress window is sized to its text.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMessageBox>

#include <filesystem>

#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/qt_kit.hpp"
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

}  // namespace
}  // namespace velta
