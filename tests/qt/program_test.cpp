// The whole program on the Qt backend, headless: start-up answered through the
// widgets (the output-file chooser, the calendar dialog), the main window with its
// menus, reading the sample data, a table in the results window, a series graph, and
// closing the main window, after which MAIN_PROGRAM returns. Every window is answered
// by typing and clicking, as a user would. The same session runs once more under a
// real window manager (QtUnderWindowManager, from under_window_manager.sh). With
// VELTA_SCREENSHOT_DIR set the tests save the pictures shown in the README there.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_program.hpp"
#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/drawing_view.hpp"
#include "platform/qt/main_window.hpp"
#include "platform/qt/qt_kit.hpp"
#include "platform/qt/screenshot.hpp"
#include "widgets.hpp"
#include "x_screen.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using qt::DialogForm;
using testing::button;
using testing::click;
using testing::click_line;
using testing::Driver;
using testing::find_window;
using testing::near;
using testing::slurp;
using testing::type_into;

// Runs the test in a fresh directory with its own work directory, as a user's run.
class InFreshDirectory {
public:
    InFreshDirectory() : old_(fs::current_path()) {
        dir_ = testing::temp_path("program");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    }
    ~InFreshDirectory() {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path old_, dir_;
};

// The program with its arguments, on the test program's application object.
struct Program {
    int argc = 1;
    char arg0[6] = "velta";
    char* argv[2] = {arg0, nullptr};
    QtKit kit{argc, argv};
    Session session{kit};
};

// The sample data set of the manual's first session, in this source tree.
fs::path sample_data() {
    return fs::path(VELTA_SOURCE_DIR) / "docs" / "examples" / "denmark.dat";
}

// Where the pictures go; a relative name is taken from where the tests were started,
// not from the fresh directory that each test runs in.
const fs::path screenshot_dir = [] {
    const char* dir = std::getenv("VELTA_SCREENSHOT_DIR");
    return dir && *dir ? fs::absolute(dir) : fs::path();
}();

void screenshot(QWidget* w, const char* name) {
    if (screenshot_dir.empty()) return;
    EXPECT_TRUE(qt::save_screenshot(w, QString::fromStdString((screenshot_dir / name).string()))) << name;
}

qt::MainWindow* main_window() { return find_window<qt::MainWindow>("VELTA   by   T.R.Vosk"); }

QAction* menu_action(const QString& path) {
    const QStringList parts = path.split('/');
    for (QAction* a : main_window()->menuBar()->actions()) {
        if (a->text().remove('&').trimmed() != parts[0]) continue;
        if (parts.size() == 1) return a;
        for (QAction* s : a->menu()->actions())
            if (s->text().remove('&').trimmed() == parts[1]) return s;
    }
    return nullptr;
}

// The main window once it waits for the user's next command: no question open, no
// command running (no wait cursor). A dialog object lives exactly as long as its call,
// so none left at all also means the previous call has returned.
QWidget* idle_main_window() {
    if (QGuiApplication::overrideCursor()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowModality() != Qt::NonModal) return nullptr;
    return main_window();
}

// Chooses "Menu/Item" once the program is ready for it: opens the menu from the menu
// bar and clicks the item.
void choose(Driver& d, const QString& path) {
    d.then(("menu " + path).toStdString(), idle_main_window, [path](QWidget*) {
        QAction* a = menu_action(path);
        ASSERT_NE(a, nullptr) << path.toStdString();
        EXPECT_TRUE(a->isEnabled()) << path.toStdString();
        QMenuBar* bar = main_window()->menuBar();
        QAction* top = menu_action(path.section('/', 0, 0));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        if (top == a) return;  // an item on the bar itself
        QMenu* menu = top->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, 1000));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    });
}

// The screen row just below the main window's menu bar.
int menu_bar_bottom() {
    const QMenuBar* bar = main_window()->menuBar();
    return bar->mapToGlobal(QPoint(0, bar->height())).y();
}

// A series graph as the program draws it, in page units of 12 across and 9.5 up: the
// frame's bottom edge at 1.75 with ticks at 2, 4.9, 7.7 and 10.5; the date labels'
// line at 1.5; the first legend name at 2.5, 1.1 over its line at 0.8.
void expect_graph_labels_in_place(const QImage& img) {
    const int W = img.width(), H = img.height();
    auto X = [W](double u) { return u / 12.0 * W; };
    auto Y = [H](double v) { return (1.0 - v / 9.5) * H; };
    auto dark = [&](int x, int y) { return near(img.pixel(x, y), Qt::black, 110); };

    // The labels: runs of columns holding text between the frame and the legend.
    const int top = static_cast<int>(std::ceil(Y(1.5))), bottom = static_cast<int>(Y(1.1)) - 1;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < W; ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y) ink = dark(x, y);
        if (!ink) continue;
        if (!runs.empty() && x - runs.back().second <= W / 60) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    ASSERT_EQ(runs.size(), 4u) << "four date labels apart";
    const double ticks[] = {2, 4.9, 7.7, 10.5};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((runs[i].first + runs[i].second) / 2.0, X(ticks[i]), 0.02 * W) << "label " << i << " under its tick";
    EXPECT_LT(runs.back().second, W - 2) << "the last label is whole";

    // The first legend name stands clear above its line.
    int name_bottom = -1;
    for (int y = static_cast<int>(Y(1.1)); y < H; ++y)
        for (int x = static_cast<int>(X(2.5)); x <= static_cast<int>(X(3.5)); ++x)
            if (dark(x, y)) name_bottom = y;
    EXPECT_GT(name_bottom, 0) << "the legend has its name";
    EXPECT_LT(name_bottom, Y(0.8) - 1) << "the legend line does not strike through its name";
}

void close_main_window(Driver& d) {
    d.then("close the main window", idle_main_window, [](QWidget* w) { w->close(); });
}

// A top-level window of type T whose title, without its leading and trailing blanks,
// is `title` (the program pads some titles).
template <class T>
Driver::Find window_titled(const QString& title) {
    return [title]() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible() && t->windowTitle().trimmed() == title) return t;
        return nullptr;
    };
}

void answer_output_file(Driver& d, const QString& name, std::function<void(QFileDialog*)> before = {}) {
    d.then<QFileDialog>("open the output file", [name, before](QFileDialog* f) {
        if (before) before(f);
        testing::choose_name(f, name, button(f, "Open"));
    });
}

// The calendar: the frequency keeps its proposal of 4, the first date is typed.
void answer_calendar(Driver& d, const QString& first_date, std::function<void(DialogForm*)> before_ok = {}) {
    d.then<DialogForm>("define dates and frequency", [first_date, before_ok](DialogForm* f) {
        auto edits = f->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text().trimmed(), "4");
        EXPECT_EQ(edits[1]->text().trimmed(), "196501");
        type_into(edits[1], first_date);
        if (before_ok) before_ok(f);
        click(button(f, "OK"));
    });
}

// The edit fields of a dialog in the order of its items.
QList<QLineEdit*> edits_of(DialogForm* f) {
    QList<QLineEdit*> edits;
    for (std::size_t i = 0; QWidget* w = f->item_widget(i); ++i)
        if (auto* e = dynamic_cast<QLineEdit*>(w)) edits << e;
    return edits;
}

QList<QListWidget*> lists_of(DialogForm* f) {
    QList<QListWidget*> lists;
    for (std::size_t i = 0; QWidget* w = f->item_widget(i); ++i)
        if (auto* l = dynamic_cast<QListWidget*>(w)) lists << l;
    return lists;
}

// Chooses line `row` (0-based) of a dialog's only list box, then OK.
void choose_line(Driver& d, const QString& title, int row) {
    d.then<DialogForm>(title, [row](DialogForm* f) {
        const auto lists = lists_of(f);
        ASSERT_EQ(lists.size(), 1);
        click_line(lists[0], row);
        click(button(f, "OK"));
    });
}

// The "set dates" dialog, both dates typed.
void answer_dates(Driver& d, const QString& first, const QString& last) {
    d.then<DialogForm>("set dates", [first, last](DialogForm* f) {
        const auto edits = edits_of(f);
        ASSERT_EQ(edits.size(), 2);
        type_into(edits[0], first);
        type_into(edits[1], last);
        click(button(f, "OK"));
    });
}

// What a run checks at the windows of the manual's first session, each before the
// window is answered; any may be left empty. With `vars`, the tables menu's "vars"
// button is pressed first, and the menu checked when it comes back.
struct SessionChecks {
    std::function<void(QFileDialog*)> output_file;
    std::function<void(DialogForm*)> calendar, reading, tables_menu, names, chosen, results, graph;
    bool vars = false;
};

// Start-up answered, then "Data/Read data" on the sample data as a sequential file (line 3),
// chosen in the file chooser; the message that closes the reading is the caller's.
void read_sample_data(Driver& d, const SessionChecks& c = {}) {
    answer_output_file(d, "session.out", c.output_file);
    answer_calendar(d, "197401", c.calendar);
    choose(d, "Data/Read data");
    choose_line(d, "READ DATA", 2);
    d.then<QFileDialog>("sequential data entry", [](QFileDialog* f) {
        testing::choose_name(f, "denmark.dat", button(f, "Open"));
    });
}

// Start-up answered, then the sample data read as a sequential file.
void start_with_sample_data(Driver& d) {
    read_sample_data(d);
    d.then<DialogForm>("close message window", [](DialogForm* f) { click(button(f, "OK")); });
}

TEST(QtProgram, StartsAnswersTheStartUpDialogsAndClosesWithTheMainWindow) {
    InFreshDirectory here;
    Program p;

    Driver d(10000);
    answer_output_file(d, "run1.out");
    answer_calendar(d, "6301", [](DialogForm* f) { screenshot(f, "dialog.png"); });
    d.then("main window", idle_main_window, [](QWidget* w) {
        // Before any data is read the analyses are greyed.
        EXPECT_FALSE(menu_action("Var")->isEnabled());
        EXPECT_TRUE(menu_action("Data/Read data")->isEnabled());
        QMenuBar* bar = main_window()->menuBar();
        bar->setActiveAction(menu_action("Data"));
        menu_action("Data")->menu()->setActiveAction(menu_action("Data/Read data"));
        screenshot(w, "main-window.png");
        menu_action("Data")->menu()->hide();
    });
    choose(d, "Data/Read data");
    // Reading data enables the analyses, even when the reading is then cancelled.
    d.then<DialogForm>("READ DATA", [](DialogForm* f) {
        EXPECT_TRUE(menu_action("Var")->isEnabled());
        click(button(f, "Cancel"));
    });
    close_main_window(d);

    MAIN_PROGRAM(p.session, "");
    EXPECT_EQ(d.failure(), "");
    EXPECT_TRUE(d.done());
    EXPECT_TRUE(fs::is_regular_file(here.dir() / "run1.out"));
    EXPECT_EQ(p.session.FREQ, 4);
    EXPECT_EQ(p.session.START_YEAR, 1963);
    EXPECT_EQ(p.session.START_PERIOD, 1);
}

// A list dialog left by Escape or its close button ends the command: the main window
// waits for the next one, with no message shown and the dialog not shown again.
TEST(QtProgram, ListDialogsAreLeftByEscapeOrTheirCloseButton) {
    struct Case {
        const char* what;
        std::function<void(Driver&)> to_dialog;  // from the idle main window
        QString title;
    };
    const Case cases[] = {
        {"table of selected variables",
         [](Driver& d) {
             choose(d, "Data/Print");
             choose_line(d, "TABLES MENU", 1);
         },
         "DISPLAY DATA"},
        {"I.V. endogenous list",
         [](Driver& d) {
             choose(d, "Reg");
             choose_line(d, "regression", 0);
             answer_dates(d, "197401", "198703");
             choose_line(d, "ESTIMATION TECHNIQUE", 1);
             choose_line(d, "CONSTANT", 0);
             d.then<DialogForm>("REGRESSION ANALYSIS", [](DialogForm* f) { click(button(f, "OK")); });  // no lags
             d.then<DialogForm>("REGRESSION ANALYSIS", [](DialogForm* f) {
                 type_into(edits_of(f).value(0), "LRM");
                 click(button(f, "OK"));
             });
             d.then<DialogForm>("REGRESSION ANALYSIS", [](DialogForm* f) {
                 type_into(edits_of(f).value(0), "LRY");
                 click(button(f, "OK"));
             });
             d.then<DialogForm>("REGRESSION ANALYSIS", [](DialogForm* f) {
                 click(button<QRadioButton>(f, "END"));
                 click(button(f, "OK"));
             });
         },
         "ENDOGENOUS VARIABLE LIST"},
    };
    const std::pair<const char*, std::function<void(DialogForm*)>> ways[] = {
        {"Escape in the edit field", [](DialogForm* f) { QTest::keyClick(edits_of(f).value(0), Qt::Key_Escape); }},
        {"Escape in a list box", [](DialogForm* f) { QTest::keyClick(lists_of(f).value(1), Qt::Key_Escape); }},
        {"the close button", [](DialogForm* f) { f->close(); }},
    };
    for (const Case& c : cases)
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(std::string(c.what) + ", " + way);
            InFreshDirectory here;
            fs::copy_file(sample_data(), here.dir() / "denmark.dat");
            Program p;
            Driver d(5000);
            start_with_sample_data(d);
            c.to_dialog(d);
            int shown = 0;
            d.then<DialogForm>(c.title, [&shown, leave = leave](DialogForm* f) {
                ++shown;
                leave(f);
            });
            // Back at the main menu, or (the fault) the same dialog again, which END then
            // ends, after any message shown meanwhile.
            const QString title = c.title;
            int messages = 0;
            d.then("the main menu", [title, &messages]() -> QWidget* {
                if (auto* m = find_window<DialogForm>("close message window")) {
                    ++messages;
                    m->reject();
                    return nullptr;
                }
                if (QWidget* again = find_window<DialogForm>(title)) return again;
                return idle_main_window();
            }, [&shown](QWidget* w) {
                if (auto* f = dynamic_cast<DialogForm*>(w)) {
                    ++shown;
                    click(button<QRadioButton>(f, "END"));
                    click(button(f, "OK"));
                }
            });
            close_main_window(d);
            MAIN_PROGRAM(p.session, "");
            EXPECT_EQ(shown, 1) << "the dialog is not shown again";
            EXPECT_EQ(d.failure(), "");
            EXPECT_EQ(messages, 0);
        }
}

// The manual's first session through the windows, then a graph of two of its series:
// start-up, the sample data read, a table of the five series (Data/Print, line 2 of its
// menu, named in the list dialog), a graph of LRM and LRY over the whole sample, and
// the main window closed; `c` checks the windows on the way.
void first_session(Driver& d, const SessionChecks& c) {
    auto check = [](const std::function<void(DialogForm*)>& hook, DialogForm* f) {
        if (hook) hook(f);
    };
    read_sample_data(d, c);
    d.then<DialogForm>("close message window", [c, check](DialogForm* f) {
        check(c.reading, f);
        click(button(f, "OK"));
    });

    choose(d, "Data/Print");
    if (c.vars) d.then<DialogForm>("TABLES MENU", [](DialogForm* f) { click(button(f, "vars")); });
    d.then<DialogForm>("TABLES MENU", [c, check](DialogForm* f) {
        check(c.tables_menu, f);
        ASSERT_EQ(lists_of(f).size(), 1);
        click_line(lists_of(f).value(0), 1);
        click(button(f, "OK"));
    });
    d.then<DialogForm>("DISPLAY DATA", [c, check](DialogForm* f) {
        check(c.names, f);
        type_into(edits_of(f).value(0), "LRM LRY LPY IBO IDE");
        click(button(f, "OK"));
    });
    d.then<DialogForm>("DISPLAY DATA", [c, check](DialogForm* f) {
        check(c.chosen, f);
        click(button<QRadioButton>(f, "END"));
        click(button(f, "OK"));
    });
    answer_dates(d, "197401", "198703");
    d.then<DialogForm>("OPTIONAL TITLE", [](DialogForm* f) {
        type_into(edits_of(f).value(0), "DANISH MONEY DEMAND DATA, QUARTERLY");
        click(button(f, "OK"));
    });
    d.then<DialogForm>("close results window", [c, check](DialogForm* f) {
        check(c.results, f);
        click(button(f, "OK"));
    });
    d.then("results window closed", [] {
        return find_window<QPlainTextEdit>("TABLE OF DATA") ? nullptr : main_window();
    }, [](QWidget*) {});

    // Data/Graph: two series over the whole sample, then an empty name ends.
    choose(d, "Data/Graph");
    d.then<DialogForm>("GRAPH VARIABLE", [](DialogForm* f) {
        type_into(edits_of(f).value(0), "LRM LRY");
        click(button(f, "OK"));
    });
    answer_dates(d, "197401", "198703");
    d.then<DialogForm>("continue or print graph", [c, check](DialogForm* f) {
        check(c.graph, f);
        click(button(f, "OK"));
    });
    d.then<DialogForm>("GRAPH VARIABLE", [](DialogForm* f) { click(button(f, "OK")); });
    close_main_window(d);
}

TEST(QtProgram, ReadsTheSampleDataShowsATableDrawsAGraphAndCloses) {
    InFreshDirectory here;
    ASSERT_TRUE(fs::is_regular_file(sample_data())) << sample_data();
    fs::copy_file(sample_data(), here.dir() / "denmark.dat");
    Program p;

    Driver d(10000);
    SessionChecks c;
    c.reading = [](DialogForm*) {
        auto* progress = dynamic_cast<qt::DrawingView*>(window_titled<qt::DrawingView>("sequential data entry")());
        ASSERT_NE(progress, nullptr) << "the reading shows its progress";
        ASSERT_FALSE(progress->ops().empty());
        EXPECT_EQ(QString::fromStdString(progress->ops().back().str).simplified(), "reading variable 6");
    };
    c.names = [](DialogForm* f) {
        EXPECT_TRUE(button<QRadioButton>(f, "ADD")->isChecked());
        const auto lists = lists_of(f);
        ASSERT_EQ(lists.size(), 2);
        EXPECT_EQ(lists[0]->count(), 0) << "nothing chosen yet";
        EXPECT_EQ(lists[1]->count(), 5) << "the variables read";
    };
    c.chosen = [](DialogForm* f) { EXPECT_EQ(lists_of(f).value(0)->count(), 5) << "the five chosen"; };
    c.results = [](DialogForm*) {
        auto* table = find_window<QPlainTextEdit>("TABLE OF DATA");
        ASSERT_NE(table, nullptr);
        EXPECT_GE(table->frameGeometry().top(), menu_bar_bottom()) << "the menus stay in view";
        const QString text = table->toPlainText();
        EXPECT_TRUE(text.startsWith("DANISH MONEY DEMAND DATA, QUARTERLY")) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(" 197401 * 11.6326     5.90366    -.618736    0.154736    0.940000E-01"));
        EXPECT_TRUE(text.contains(" 198703 * 12.0153     6.05083    0.468335    0.118967    0.751629E-01"));
    };
    c.graph = [](DialogForm*) {
        QWidget* graph = window_titled<qt::DrawingView>("TIME SERIES FOR LRM")();
        ASSERT_NE(graph, nullptr);
        // Opened at a readable size, clear of the menus.
        EXPECT_GE(graph->width(), 720);
        EXPECT_GE(graph->height(), 570);
        EXPECT_GE(graph->frameGeometry().top(), menu_bar_bottom());
        const QImage img = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int blue = 0, red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                blue += near(img.pixel(x, y), Qt::blue, 40);
                red += near(img.pixel(x, y), Qt::red, 40);
            }
        EXPECT_GT(blue, 300) << "the first series, solid blue";
        EXPECT_GT(red, 100) << "the second series, dashed red";
        QStringList texts;
        for (const DrawOp& op : dynamic_cast<qt::DrawingView*>(graph)->ops())
            if (op.kind == DrawOp::text) texts << QString::fromStdString(op.str).trimmed();
        EXPECT_TRUE(texts.contains("LRM") && texts.contains("LRY")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.filter("197401").size() == 1 && texts.filter("198703").size() == 1)
            << texts.join('|').toStdString();
        expect_graph_labels_in_place(img);
        // Dragged wider and lower, and narrower and higher: the labels follow the ticks.
        for (QSize size : {QSize(1200, 500), QSize(700, 760)}) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
            graph->resize(size);
            expect_graph_labels_in_place(graph->grab().toImage().convertToFormat(QImage::Format_RGB32));
            if (size.width() == 1200) screenshot(graph, "graph-window-resized.png");
        }
    };
    first_session(d, c);

    MAIN_PROGRAM(p.session, "");
    EXPECT_EQ(d.failure(), "");
    EXPECT_TRUE(d.done());
    EXPECT_EQ(p.session.NVAR, 5);
    EXPECT_EQ(p.session.NOBS, 55);
    // The table went to the report file too.
    const std::string out = slurp(here.dir() / "session.out");
    EXPECT_NE(out.find("DANISH MONEY DEMAND DATA, QUARTERLY"), std::string::npos);
    EXPECT_NE(out.find(" 198703 * 12.0153     6.05083    0.468335    0.118967    0.751629E-01"), std::string::npos);
    // Closing the main window closed the graph window with it.
    EXPECT_EQ(window_titled<qt::DrawingView>("TIME SERIES FOR LRM")(), nullptr);
}

// The manual's first session again, under a real window manager (run by
// under_window_manager.sh): every window it opens, the "vars" list among them, stands
// above the main window when the dialog that holds it has come up, inside the work
// area. With VELTA_SCREENSHOT_DIR set it saves the screen with the list dialog, the
// results window and the graph window up.
TEST(QtUnderWindowManager, TheFirstSessionsWindowsStayAboveTheMainWindow) {
    SKIP_WITHOUT_A_WINDOW_MANAGER();
    InFreshDirectory here;
    fs::copy_file(sample_data(), here.dir() / "denmark.dat");
    Program p;
    // Each check waits for the window manager to settle; the screen is saved as it is then.
    auto above_main = [](std::vector<const QWidget*> windows, const char* picture = nullptr) {
        testing::expect_above_main_and_inside(main_window(), windows);
        if (picture && !screenshot_dir.empty()) {
            EXPECT_TRUE(testing::save_screen(QString::fromStdString((screenshot_dir / picture).string()))) << picture;
        }
    };
    auto vars = [] { return find_window<DialogForm>("existing vars."); };

    Driver d(20000);
    SessionChecks c;
    c.vars = true;
    c.output_file = [&](QFileDialog* f) { above_main({f}); };
    c.calendar = [&](DialogForm* f) { above_main({f}); };
    c.reading = [&](DialogForm* f) { above_main({window_titled<qt::DrawingView>("sequential data entry")(), f}); };
    c.tables_menu = [&](DialogForm* f) { above_main({vars(), f}); };
    c.chosen = [&](DialogForm* f) { above_main({vars(), f}, "list-dialog.png"); };
    c.results = [&](DialogForm* f) {
        above_main({find_window<QPlainTextEdit>("TABLE OF DATA"), vars(), f}, "results-window.png");
    };
    c.graph = [&](DialogForm* f) {
        above_main({window_titled<qt::DrawingView>("TIME SERIES FOR LRM")(), f}, "graph-window.png");
    };
    first_session(d, c);

    MAIN_PROGRAM(p.session, "");
    EXPECT_EQ(d.failure(), "");
    EXPECT_TRUE(d.done());
}

}  // namespace
}  // namespace velta
