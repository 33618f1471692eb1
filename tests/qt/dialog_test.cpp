// Dialogs built from items, answered through their widgets: what DIALOG_BOX returns,
// what it writes back into the items, where the placement codes put the items, the
// modeless list window, message boxes and the file choosers with their filters.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <filesystem>

#include "core/session.hpp"
#include "driver.hpp"
#include "platform/qt/dialog_form.hpp"
#include "platform/qt/qt_kit.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "widgets.hpp"

namespace velta {
namespace {

using qt::DialogForm;
using testing::button;
using testing::click;
using testing::Driver;
using testing::item;
using testing::type_into;

using Kit = testing::TestKit;

// A value dialog as the program builds it: a prompt, an edit field, OK, help, vars.
std::vector<DialogItem> value_dialog(const std::string& shown) {
    // Items 0 and 1 are the prompt label and the edit field, which the tests reach by those
    // indices; the edit starts out showing the caller's text, and help and vars carry their own
    // ids so DIALOG_BOX can return them like OK.
    return {item(ITEM_STATIC, "HOW MANY LAGS <ENTER> FOR NONE", {}, 0, NO_POS, NO_POS, 250),
            item(ITEM_EDIT, "", shown), item(ITEM_OK, ""),
            item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS),
            item(ITEM_BUTTON, "vars", "", ID_VARS, RIGHT_OF_PREVIOUS)};
}

// Each case types into the edit and ends with a different button, so the written-back text is
// checked for help and vars too, not only for OK.
TEST(QtDialog, ReturnsThePressedButtonAndWritesTheTypedTextBack) {
    struct Case {
        const char* typed;
        const char* press;
        int id;
    } cases[] = {{"42", "OK", ID_OK}, {"7 x", "help", ID_HELP}, {"", "vars", ID_VARS}};
    Kit k;
    for (const auto& c : cases) {
        // Built afresh for every case, so text written back by the previous case cannot become the
        // next one's starting value, which the "12" check relies on.
        std::vector<DialogItem> items = value_dialog("12");
        // The handler is queued before DIALOG_BOX is called because that call does not return
        // until the dialog is ended; it runs once a DialogForm titled "value" is up, and any
        // expectation it breaks shows in failure().
        Driver d;
        d.then<DialogForm>("value", [&](DialogForm* f) {
            // Prompt texts are plain text: "<ENTER>" must not vanish as a tag.
            EXPECT_EQ(dynamic_cast<QLabel*>(f->item_widget(0))->text(), "HOW MANY LAGS <ENTER> FOR NONE");
            auto* edit = dynamic_cast<QLineEdit*>(f->item_widget(1));
            EXPECT_EQ(edit->text(), "12");
            // type_into replaces the shown "12" rather than appending: the third case types
            // nothing and expects an empty string back in items[1].
            type_into(edit, c.typed);
            click(button(f, c.press));
        });
        // 0.25 and 0.25 are the dialog's place as fractions of the screen, and 250 the width asked
        // for; the placement test checks both meanings.
        EXPECT_EQ(k.kit.DIALOG_BOX(items, "value", 0.25, 0.25, 250), c.id) << c.press;
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(items[1].text, c.typed) << "typed text is kept for the dialog shown again";
    }
}

// Each case ends the same value dialog without clicking a button; the flag adds a Cancel item so
// Escape can be told apart with and without one.
TEST(QtDialog, EndingsWithoutAButton) {
    // Escape presses Cancel where there is one; the title bar and Escape without a
    // Cancel button close the dialog (neither OK, help nor vars); Enter presses OK.
    struct Case {
        bool with_cancel;
        std::function<void(DialogForm*)> end;
        int id;
    } cases[] = {
        {true, [](DialogForm* f) { QTest::keyClick(f, Qt::Key_Escape); }, ID_CANCEL},
        {false, [](DialogForm* f) { QTest::keyClick(f, Qt::Key_Escape); }, ID_CLOSED},
        {true, [](DialogForm* f) { f->close(); }, ID_CLOSED},
        {false, [](DialogForm* f) { QTest::keyClick(f->item_widget(1), Qt::Key_Return); }, ID_OK},
    };
    Kit k;
    for (const auto& c : cases) {
        std::vector<DialogItem> items = value_dialog("5");
        // Cancel goes last so indices 0 to 4 stay as value_dialog made them; the Return case still
        // reaches the edit field at index 1.
        if (c.with_cancel) items.push_back(item(ITEM_CANCEL, ""));
        Driver d;
        // c is captured by reference to the loop element; that works because the handler runs
        // inside DIALOG_BOX, before the iteration ends.
        d.then<DialogForm>("end", [&](DialogForm* f) { c.end(f); });
        EXPECT_EQ(k.kit.DIALOG_BOX(items, "end", 0.25, 0.25, 250), c.id);
        EXPECT_EQ(d.failure(), "");
    }
}

TEST(QtDialog, ListSelectionAndRadioGroupsAreWrittenBack) {
    Kit k;
    // A list at 5, 5 sized 200 by 26 units, so the radio items that follow it get default places.
    DialogItem list = item(ITEM_LIST, "", {}, 0, 5, 5, 200, 26);
    list.lines = {"ALPHA", "BETA", "GAMMA"};
    // The static item splits the radios into two groups, and "x" marks the one that starts checked
    // in each: ADD and YES.
    std::vector<DialogItem> items = {list,
                                     item(ITEM_RADIO, "ADD", "x"),
                                     item(ITEM_RADIO, "DEL"),
                                     item(ITEM_STATIC, "second group"),
                                     item(ITEM_RADIO, "YES", "x"),
                                     item(ITEM_RADIO, "NO"),
                                     item(ITEM_OK, ""),
                                     item(ITEM_CANCEL, "")};
    Driver d;
    d.then<DialogForm>("choose", [](DialogForm* f) {
        auto* l = dynamic_cast<QListWidget*>(f->item_widget(0));
        EXPECT_TRUE(l->selectedItems().isEmpty()) << "no line is selected at the start";
        // Row 1 is the second line; it comes back as selected 2 in the check below, so rows count
        // from 0 while the written-back selection counts from 1.
        testing::click_line(l, 1);
        click(f->item_widget(2));  // DEL: ADD goes off, the second group stays as it is
        click(button(f, "Cancel"));
    });
    // Ending with Cancel still writes the choices back, as the checks that follow show.
    EXPECT_EQ(k.kit.DIALOG_BOX(items, "choose", 0.1, 0.25, 250), ID_CANCEL);
    EXPECT_EQ(d.failure(), "");
    EXPECT_EQ(items[0].selected, 2);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(items[4].checked);
    EXPECT_FALSE(items[5].checked);

    // Shown again, the dialog starts from what was written back.
    Driver again;
    again.then<DialogForm>("choose", [](DialogForm* f) {
        auto* l = dynamic_cast<QListWidget*>(f->item_widget(0));
        // selected 2, written back by the first run, shows again as row 1.
        EXPECT_EQ(l->currentRow(), 1);
        EXPECT_TRUE(dynamic_cast<QRadioButton*>(f->item_widget(2))->isChecked());
        click(button(f, "OK"));
    });
    EXPECT_EQ(k.kit.DIALOG_BOX(items, "choose", 0.1, 0.25, 250), ID_OK);
    // Pressing OK without touching anything keeps the selection as it was.
    EXPECT_EQ(items[0].selected, 2);
}

TEST(QtDialog, PlacementCodesRowsAndPosition) {
    Kit k;
    // The shape of the dates dialog: two fields in rows, OK with help to its right, the
    // labels beside the group of those items, one of them at a given height; and an
    // item at a given place.
    std::vector<DialogItem> items = {item(ITEM_EDIT, "", "196501"),
                                     item(ITEM_EDIT, "", "196904"),
                                     item(ITEM_OK, ""),
                                     item(ITEM_BUTTON, "help", "", ID_HELP, RIGHT_OF_PREVIOUS),
                                     item(ITEM_STATIC, "start date", "", 0, BESIDE_GROUP),
                                     item(ITEM_STATIC, "end date  ", "", 0, NO_POS, 25),
                                     item(ITEM_STATIC, "placed", "", 0, 70, 60)};
    Driver d;
    d.then<DialogForm>("set dates", [](DialogForm* f) {
        // g gives an item's geometry in the dialog's pixels.
        auto g = [f](int i) { return f->item_widget(i)->geometry(); };
        // units() holds pixels per dialog unit on each axis: y 25 is expected near 25 * u.y
        // pixels, and x 70 near 70 * u.x.
        const auto u = f->units();
        EXPECT_EQ(g(1).left(), g(0).left());
        EXPECT_GT(g(1).top(), g(0).bottom()) << "a new row goes below the previous one";
        EXPECT_GT(g(2).top(), g(1).bottom());
        EXPECT_EQ(g(3).top(), g(2).top()) << "-1: on the same row";
        EXPECT_GT(g(3).left(), g(2).right()) << "-1: to the right";
        // The group is items 0 to 3, the ones placed before the BESIDE_GROUP label; its right edge
        // is the largest right edge among them.
        int group_right = 0;
        for (int i = 0; i < 4; ++i) group_right = std::max(group_right, g(i).right());
        EXPECT_GT(g(4).left(), group_right) << "-3: beside the group";
        EXPECT_GE(g(4).top(), g(0).top());
        EXPECT_LT(g(4).top(), g(0).bottom()) << "-3: a little below the group's top";
        EXPECT_EQ(g(5).left(), g(4).left()) << "y alone: in the current column";
        EXPECT_NEAR(g(5).top(), 25 * u.y, 1);
        EXPECT_NEAR(g(6).left(), 70 * u.x, 1);
        EXPECT_NEAR(g(6).top(), 60 * u.y, 1);
        // Rounding of units to pixels may lose one pixel, hence the -1.
        EXPECT_GE(f->width(), 175 * u.x - 1) << "at least the width asked for";
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(f->rect().contains(g(i))) << "item " << i << " inside";
        // The fractions count from the top-left of the available area, so 0.25 of a
        // 1000-pixel-wide area at left 0 puts the dialog at x 250.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_NEAR(f->pos().x(), screen.left() + 0.25 * screen.width(), 1);
        EXPECT_NEAR(f->pos().y(), screen.top() + 0.25 * screen.height(), 1);
        click(button(f, "OK"));
    });
    EXPECT_EQ(k.kit.DIALOG_BOX(items, "set dates", 0.25, 0.25, 175), ID_OK);
    EXPECT_EQ(d.failure(), "");

    // -3 with nothing placed before it: the top-left margin.
    std::vector<DialogItem> first = {item(ITEM_STATIC, "first", "", 0, BESIDE_GROUP), item(ITEM_OK, "")};
    Driver d2;
    d2.then<DialogForm>("first", [](DialogForm* f) {
        const QRect r = f->item_widget(0)->geometry();
        EXPECT_LT(r.left(), 20);
        EXPECT_LT(r.top(), 20);
        click(button(f, "OK"));
    });
    // Only the placement matters here, so the returned id is not checked.
    k.kit.DIALOG_BOX(first, "first", 0.25, 0.25, 100);
    EXPECT_EQ(d2.failure(), "");
}

// No two items of a dialog cover each other, and every line of a list box has a row
// of its own, higher than the font.
void expect_laid_out_apart(DialogForm* f) {
    std::vector<QWidget*> widgets;
    // item_widget gives null past the last item, which ends this loop whatever the number of
    // items.
    for (std::size_t i = 0; QWidget* w = f->item_widget(i); ++i) widgets.push_back(w);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_TRUE(f->rect().contains(widgets[i]->geometry())) << "item " << i << " inside the dialog";
        // Starting j at i + 1 checks each pair once.
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(widgets[i]->geometry().intersects(widgets[j]->geometry())) << "items " << i << " and " << j;
        auto* l = dynamic_cast<QListWidget*>(widgets[i]);
        if (!l) continue;
        const int font_height = l->fontMetrics().height();
        for (int row = 0; row < l->count(); ++row) {
            const QRect r = l->visualItemRect(l->item(row));
            // A row must be at least two pixels higher than the font, so lines cannot be squeezed
            // together.
            EXPECT_GE(r.height(), font_height + 2) << "row " << row << " of list " << i;
            if (row > 0) {
                EXPECT_GE(r.top(), l->visualItemRect(l->item(row - 1)).bottom()) << "row " << row;
            }
        }
    }
}

TEST(QtDialog, TheVariableListDialogIsLaidOutWithoutOverlaps) {
    // As the program shows it: the caller's list beside all the variables, each labelled
    // below, the typed line, OK and help, the prompts.
    for (int nvar : {0, 5, 30}) {
        SCOPED_TRACE(nvar);
        Kit k;
        Session s(k.kit);
        s.NVAR = nvar;
        // Variables are numbered from 1, as are the prompt lines.
        for (int v = 1; v <= nvar; ++v) s.VAR_NAMES(v) = "VAR" + std::to_string(v);
        s.PROMPT_LINES(1) = "YOU MAY NOW EITHER ADD OR DELETE (DEL) VARIABLES";
        s.PROMPT_LINES(2) = "EG <ADD VAR1 VAR2...>, <ENTER> TO FINISH";
        Array1<int> list(MAXLIST, 0);
        // The caller's list holds the first variables, at most four and never more than exist, so
        // with nvar 0 it stays empty.
        for (int i = 1; i <= std::min(nvar, 4); ++i) list(i) = i;
        Driver d;
        d.then<DialogForm>("DISPLAY DATA", [](DialogForm* f) {
            expect_laid_out_apart(f);
            auto lists = f->findChildren<QListWidget*>();
            // One list is the caller's and the other shows all the variables.
            ASSERT_EQ(lists.size(), 2);
            for (QLabel* label : f->findChildren<QLabel*>()) {
                for (QListWidget* l : lists) {
                    // A label ending in "vars." that shares a list's left edge is taken as that
                    // list's caption.
                    if (label->text().endsWith("vars.") && label->geometry().left() == l->geometry().left()) {
                        EXPECT_GT(label->geometry().top(), l->geometry().bottom()) << "labelled below";
                    }
                }
            }
            click(button(f, "OK"));
        });
        std::string command;
        FixedText<35> line;
        // The argument after the title matches the number of prompt lines set, 2 here and 1 in the
        // next test.
        EDIT_VAR_LIST(s, "DISPLAY DATA", 2, command, line, list.view(), std::min(nvar, 4));
        EXPECT_EQ(d.failure(), "");
    }
}

TEST(QtDialog, TheListDialogTakesTypingInItsNameFieldAndEnterEndsAnEmptyOne) {
    // Its prompts say to type names and press <ENTER>: typing goes to the name field
    // from the start, Enter presses OK, and OK with no name is END. Entries show their lags.
    struct Case {
        QString typed;
        std::string command, line;
    } cases[] = {{"LRY(-1) IBO", "ADD", "LRY(-1) IBO"}, {"", "   ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Kit k;
        Session s(k.kit);
        s.NVAR = 2;
        s.VAR_NAMES(1) = "LRY";
        s.VAR_NAMES(2) = "IBO";
        s.PROMPT_LINES(1) = "WHEN YOU ARE FINISHED PRESS <ENTER>";
        Array1<int> list(MAXLIST, 0), lags(MAXLIST, 0);
        list(1) = 80;
        list(2) = 1;
        // Entry 2 is variable 1 with lag -2, which must show as "LRY(-2)" in the second row.
        lags(2) = -2;
        Driver d;
        d.then<DialogForm>("GARCH-M", [&c](DialogForm* f) {
            // The dialog is activated and waited for, up to 1000 ms, so focusWidget reports focus
            // inside it rather than elsewhere.
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f, 1000));
            // The cast gives null when focus is on anything other than a line edit, so a focused
            // button or list fails here.
            auto* field = dynamic_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(field, nullptr) << "the typing focus is not in the name field";
            // value(0) gives null rather than failing when no list exists, which the assert then
            // reports.
            auto* chosen = f->findChildren<QListWidget*>().value(0);
            ASSERT_NE(chosen, nullptr);
            ASSERT_EQ(chosen->count(), 2);
            EXPECT_EQ(chosen->item(1)->text(), "LRY(-2)");
            QTest::keyClicks(field, c.typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        std::string command;
        // WINDOW_TITLE is cleared and serves as the line buffer, so a leftover value cannot pass
        // for typed text.
        s.WINDOW_TITLE = "";
        EDIT_VAR_LIST(s, "GARCH-M", 1, command, s.WINDOW_TITLE, list.view(), 2, {lags.view()});
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(command, c.command);
        // Compared trimmed, so only the typed words count.
        EXPECT_EQ(s.WINDOW_TITLE.trimmed(), c.line);
    }
}

TEST(QtDialog, AMenuShowsEveryLineItsHeightWasMeantFor) {
    // The menu dialog gives its list box 8 units per line: each shows in a full row,
    // with no scrolling, and the buttons below stay clear of it.
    for (int n : {2, 6, 11}) {
        SCOPED_TRACE(n);
        Kit k;
        Session s(k.kit);
        for (int i = 1; i <= n; ++i) s.PROMPT_LINES(i) = "choice number " + std::to_string(i);
        Driver d;
        d.then<DialogForm>("menu", [n](DialogForm* f) {
            expect_laid_out_apart(f);
            auto* l = dynamic_cast<QListWidget*>(f->item_widget(0));
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->count(), n);
            // A maximum of 0 means every row fits without scrolling.
            EXPECT_EQ(l->verticalScrollBar()->maximum(), 0) << "no scrolling";
            // The last row lies wholly inside the visible area, not cut at the bottom.
            EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->item(n - 1))));
            click(button(f, "OK"));
        });
        // The choice only starts the menu here; what the dialog returns in it is not checked.
        int choice = 1;
        CHOOSE_LINE(s, n, choice, "menu");
        EXPECT_EQ(d.failure(), "");
    }
}

TEST(QtDialog, ModelessListStaysUntilItsCancelButton) {
    Kit k;
    DialogItem list = item(ITEM_LIST, "", {}, 0, NO_POS, NO_POS, 60, 100);
    list.lines = {"GDP", "CONS", "INV"};
    std::vector<DialogItem> items = {list, item(ITEM_CANCEL, "")};
    // x 0.98 would put the window's left edge near the right of the screen; it must be moved so
    // the whole window stays on it.
    WindowId w = k.kit.open_modeless_dialog(items, "existing vars.", 0.98, 0.0, 70);  // returns at once
    ASSERT_TRUE(k.kit.WINDOW_EXISTS(w));
    auto* f = dynamic_cast<DialogForm*>(k.kit.widget(w));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(dynamic_cast<QListWidget*>(f->item_widget(0))->count(), 3);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(f->frameGeometry().topLeft()) && f->geometry().right() <= screen.right())
        << "x 0.98 keeps the window on the screen";
    click(button(f, "Cancel"));
    // Runs any deletion posted by the Cancel click, so the window is really gone before
    // WINDOW_EXISTS is asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(k.kit.WINDOW_EXISTS(w));
    // A window already closed keeps its id, and destroying it again must do nothing.
    k.kit.DESTROY_WINDOW(w);  // closed by the user already: nothing happens
}

TEST(QtDialog, MessageBoxShowsTextAndCaption) {
    Kit k;
    Driver d;
    d.then<QMessageBox>("default", [](QMessageBox* m) {
        EXPECT_EQ(m->text(), "Command not implemented");
        click(m->button(QMessageBox::Ok));
    });
    k.kit.MESSAGE_BOX("Command not implemented", "default");
    EXPECT_EQ(d.failure(), "");
    // done() confirms the queued handler ran, so a box that never appeared cannot pass.
    EXPECT_TRUE(d.done());
}

TEST(QtDialog, FileChoosersOfferBothFiltersAndReturnTheChosenName) {
    Kit k;
    // "*.*" must be shown as "All Files (*)", as the check in the handler expects.
    const std::vector<FileFilter> filters = {{"All Files", "*.*"}, {"Text Files", "*.txt"}};
    // One handler serves both choosers: it picks the Save or Open button from the dialog's accept
    // mode, after checking the filters and the proposed name.
    auto accept_with = [](const QString& name) {
        return [name](QFileDialog* f) {
            EXPECT_EQ(f->nameFilters(), (QStringList{"All Files (*)", "Text Files (*.txt)"}));
            // The name field is found by its object name in Qt's own file dialog; a null result
            // fails the assert.
            auto* edit = f->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), "velta.out") << "the proposed name is shown";
            auto* box = f->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            QPushButton* accept = box->button(f->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                          : QDialogButtonBox::Open);
            testing::choose_name(f, name, accept);
        };
    };
    {
        Driver d;
        // A name that does not exist yet is accepted: the output file is chosen this way.
        d.then<QFileDialog>("open the output file", accept_with("fresh-output.txt"));
        // The open chooser takes a name that does not exist yet; the proposed "velta.out" is
        // replaced by the typed name.
        auto name = k.kit.get_open_file_name("open the output file", "velta.out", filters);
        EXPECT_EQ(d.failure(), "");
        ASSERT_TRUE(name.has_value());
        // Only the file name is compared, since the returned name carries whatever directory the
        // dialog showed.
        EXPECT_EQ(std::filesystem::path(*name).filename(), "fresh-output.txt");
    }
    {
        Driver d;
        d.then<QFileDialog>("write data", accept_with("new.dat"));
        auto name = k.kit.get_save_file_name("write data", "velta.out", filters);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(std::filesystem::path(*name).filename(), "new.dat");
    }
    {
        Driver d;
        d.then<QFileDialog>("open data", [](QFileDialog* f) {
            click(f->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
        });
        // Cancel gives an empty optional, not an empty name.
        EXPECT_FALSE(k.kit.get_open_file_name("open data", "velta.out", filters).has_value());
        EXPECT_EQ(d.failure(), "");
    }
}

}  // namespace
}  // namespace velta
