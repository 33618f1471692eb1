// Small helpers for working a window's widgets from a test, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.hpp"
#include "platform/qt/qt_kit.hpp"

namespace velta::testing {

// A Qt kit on the test program's application object.
struct TestKit {
    int argc = 1;
    char arg0[6] = "tests";
    char* argv[2] = {arg0, nullptr};
    QtKit kit{argc, argv};
};

// The whole contents of a file ("" when absent).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file name in the temporary directory, private to this test process.
inline std::filesystem::path temp_path(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("velta-qt-" + std::to_string(::getpid()) + "-" + name);
}

// The button of `w` whose text, without '&', is `text`; nullptr when there is none.
template <class B = QAbstractButton>
B* button(QWidget* w, const QString& text) {
    for (B* b : w->findChildren<B*>()) {
        QString t = b->text();
        t.remove('&');
        if (t == text) return b;
    }
    return nullptr;
}

inline void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Clicks line `row` (0-based) of a list box.
inline void click_line(QListWidget* l, int row) {
    ASSERT_NE(l, nullptr);
    ASSERT_LT(row, l->count());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

// Replaces the text of an edit field by typing over it: the first key replaces the
// selected text, so the field is never empty on the way (a file chooser's empty name
// field selects the directory itself in its list, and only a focused field lets that
// go again as the name is typed).
inline void type_into(QLineEdit* e, const QString& text) {
    ASSERT_NE(e, nullptr);
    // Typing goes to the focused field of the active window, as on a desktop.
    e->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(e->window(), 1000));
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, text);
}

// Types `name` into a file chooser's name field and presses `accept`, as a user would.
// The list that the field's completer pops up when the directory listing arrives is
// closed first: while it stands, a click elsewhere only closes it.
inline void choose_name(QFileDialog* f, const QString& name, QAbstractButton* accept) {
    ASSERT_NE(f, nullptr);
    ASSERT_NE(accept, nullptr);
    auto* field = f->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    type_into(field, name);
    EXPECT_TRUE(QTest::qWaitFor([accept] { return accept->isEnabled(); }, 5000)) << "the chooser takes the name";
    if (QCompleter* c = field->completer(); c && c->popup() && c->popup()->isVisible()) c->popup()->hide();
    QTest::mouseClick(accept, Qt::LeftButton);
}

inline DialogItem item(int kind, std::string label, std::string text = {}, int id = 0, int x = NO_POS,
                       int y = NO_POS, int width = 0, int height = 0) {
    DialogItem it;
    SET_DIALOG_ITEM(it, kind, std::move(label), std::move(text), id, x, y, width, height);
    return it;
}

// A pixel close to colour c: each channel within tol.
inline bool near(QRgb p, QColor c, int tol = 60) {
    return std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol &&
           std::abs(qBlue(p) - c.blue()) <= tol;
}

}  // namespace velta::testing
