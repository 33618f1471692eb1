// The whole program on the Qt backend, headless: start-up answered through the
// widgets (the output-file chooser, the calendar dialog), the main window with its
// menus, a command, and closing the main window, after which MAIN_PROGRAM returns.
// With VELTA_SCREENSHOT_DIR set it saves the pictures shown in the README there.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <filesystem>

#include "app/main_program.hpp"
#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/main_window.hpp"
#include "platform/qt/qt_kit.hpp"
#include "platform/qt/screenshot.hpp"
#include "widgets.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::button;
using testing::click;
using testing::Driver;
using testing::find_window;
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

void screenshot(QWidget* w, const char* name) {
    const char* dir = std::getenv("VELTA_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    EXPECT_TRUE(qt::save_screenshot(w, QString::fromStdString((fs::path(dir) / name).string()))) << name;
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

TEST(QtProgram, StartsAnswersTheStartUpDialogsAndClosesWithTheMainWindow) {
    InFreshDirectory here;
    int argc = 1;
    char arg0[6] = "velta";
    char* argv[] = {arg0, nullptr};
    QtKit kit(argc, argv);
    Session session(kit);

    Driver d(10000);
    d.then<QFileDialog>("open the output file", [](QFileDialog* f) {
        type_into(f->findChild<QLineEdit*>("fileNameEdit"), "run1.out");
        click(button(f, "Open"));
    });
    d.then<qt::DialogForm>("define dates and frequency", [](qt::DialogForm* f) {
        auto edits = f->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text().trimmed(), "4");
        EXPECT_EQ(edits[1]->text().trimmed(), "196501");
        type_into(edits[1], "6301");
        screenshot(f, "dialog.png");
        click(button(f, "OK"));
    });
    d.then("main window", [] { return static_cast<QWidget*>(main_window()); },
           [](QWidget* w) {
               // Before any data is read the analyses are greyed.
               EXPECT_FALSE(menu_action("Var")->isEnabled());
               EXPECT_TRUE(menu_action("Data/Read data")->isEnabled());
               QMenuBar* bar = main_window()->menuBar();
               bar->setActiveAction(menu_action("Data"));
               menu_action("Data")->menu()->setActiveAction(menu_action("Data/Read data"));
               screenshot(w, "main-window.png");
               menu_action("Data")->menu()->hide();
               menu_action("Data/Read data")->trigger();
           });
    // Reading data enables the analyses, even when the reading is then cancelled.
    d.then<qt::DialogForm>("READ DATA", [](qt::DialogForm* f) {
        EXPECT_TRUE(menu_action("Var")->isEnabled());
        click(button(f, "Cancel"));
    });
    d.then("close", [] { return static_cast<QWidget*>(main_window()); }, [](QWidget* w) { w->close(); });

    MAIN_PROGRAM(session, "");
    EXPECT_EQ(d.failure(), "");
    EXPECT_TRUE(d.done());
    EXPECT_TRUE(fs::is_regular_file(here.dir() / "run1.out"));
    EXPECT_EQ(session.FREQ, 4);
    EXPECT_EQ(session.START_YEAR, 1963);
    EXPECT_EQ(session.START_PERIOD, 1);
}

}  // namespace
}  // namespace velta
