// The console protocol that scripts depend on: one line per interactive item, the
// "!" commands, button-only dialogs, choosers, greyed menu items and end of input.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/console/console_kit.hpp"
#include "../support/run_velta.hpp"

namespace velta {
namespace {

// Pairs a kit with string streams so each test scripts its input and reads what was written; the
// streams are declared before kit, so they are already built when the kit's constructor takes
// them.
struct Console {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit;
    explicit Console(const std::string& input) : in(input), kit(in, out, err, true) {}
};

// Builds one dialog item through SET_DIALOG_ITEM; id stays 0 unless a button needs its own command
// identifier.
DialogItem item(int kind, std::string label, std::string text = {}, int id = 0) {
    DialogItem it;
    SET_DIALOG_ITEM(it, kind, std::move(label), std::move(text), id);
    return it;
}

// A dialog with every item kind: a prompt, an edit field, a list box, a radio group
// and the buttons OK, Cancel, help, vars and a push button of its own.
std::vector<DialogItem> full_dialog() {
    // The tests index this vector directly: d[1] is the edit field, d[2] the list and d[3] to d[5]
    // the radio group, so reordering the pushes breaks their expectations.
    std::vector<DialogItem> d;
    d.push_back(item(ITEM_STATIC, "WHAT IS IT"));
    d.push_back(item(ITEM_EDIT, "", "12"));
    DialogItem list = item(ITEM_LIST, "");
    list.lines = {"ALPHA", "BETA", "GAMMA"};
    d.push_back(list);
    d.push_back(item(ITEM_RADIO, "ADD", "x"));
    d.push_back(item(ITEM_RADIO, "DEL"));
    d.push_back(item(ITEM_RADIO, "END"));
    d.push_back(item(ITEM_OK, ""));
    d.push_back(item(ITEM_CANCEL, ""));
    d.push_back(item(ITEM_BUTTON, "help", "", ID_HELP));
    d.push_back(item(ITEM_BUTTON, "vars", "", ID_VARS));
    d.push_back(item(ITEM_BUTTON, "print graph", "", 77));
    return d;
}

// Each input gives one line per interactive item in order (edit, list, radio), and after the last
// one the dialog returns ID_OK without an OK line. A list answer may be a line number or the text;
// selected counts from 1, and 0 means nothing chosen.
TEST(ConsoleKit, OneLinePerInteractiveItemThenOk) {
    struct Case {
        std::string input;
        std::string edit;
        int selected;
        std::string radio;
    } cases[] = {
        {"42\n2\nDEL\n", "42", 2, "DEL"},
        {"\n\n\n", "12", 0, "ADD"},              // empty lines keep what is shown
        {"x y\ngamma\nend\n", "x y", 3, "END"},  // list by text, radio by text, case ignored
        {"!!bang\nBETA\n\n", "!bang", 2, "ADD"}, // "!!" is a literal "!"
        {"!clear\n\n\n", "", 0, "ADD"},
        {"7\n9\n1\nDEL\n", "7", 1, "DEL"},       // there is no line 9: the list is asked again
    };
    for (const auto& c : cases) {
        Console con(c.input);
        auto d = full_dialog();
        int r = con.kit.DIALOG_BOX(d, "t", 0.25, 0.25, 250, DialogPurpose::question);
        EXPECT_EQ(r, ID_OK) << c.input;
        EXPECT_EQ(d[1].text, c.edit) << c.input;
        EXPECT_EQ(d[2].selected, c.selected) << c.input;
        std::string checked;
        // Keeps the label of the last checked radio, so an empty result means none of the three is
        // checked.
        for (int i = 3; i <= 5; ++i)
            if (d[i].checked) checked = d[i].label;
        EXPECT_EQ(checked, c.radio) << c.input;
    }
}

// A "!" command ends the dialog at once with the identifier of the button it names, even after
// ordinary answers.
TEST(ConsoleKit, BangCommandsEndTheDialog) {
    struct Case {
        std::string input;
        int expect;
    } cases[] = {
        {"!ok\n", ID_OK},       {"!cancel\n", ID_CANCEL}, {"!help\n", ID_HELP},
        {"!vars\n", ID_VARS},   {"!close\n", ID_CLOSED},  {"!button 77\n", 77},
        {"5\n!OK\n", ID_OK},    // a command may follow answers
        {"!button 5\n!frob\n!button 999\n", ID_HELP},  // unknown ones are refused and asked again
    };
    for (const auto& c : cases) {
        Console con(c.input);
        auto d = full_dialog();
        EXPECT_EQ(con.kit.DIALOG_BOX(d, "t", 0, 0, 250, DialogPurpose::question), c.expect) << c.input;
    }
}

// With no Cancel button, "!cancel" ends the dialog as ID_CLOSED rather than ID_CANCEL.
TEST(ConsoleKit, CancelWithoutCancelButtonClosesAndHelpNeedsItsButton) {
    Console con("!cancel\n");
    std::vector<DialogItem> d = {item(ITEM_EDIT, "", "1"), item(ITEM_OK, "")};
    EXPECT_EQ(con.kit.DIALOG_BOX(d, "t", 0, 0, 250, DialogPurpose::question), ID_CLOSED);

    // "!help" and "!vars" are refused because this dialog has no such buttons, and the kit keeps
    // asking; "3" then fills the only edit field and ends the dialog with ID_OK.
    Console con2("!help\n!vars\n3\n");
    EXPECT_EQ(con2.kit.DIALOG_BOX(d, "t", 0, 0, 250, DialogPurpose::question), ID_OK);
    EXPECT_EQ(d[0].text, "3");
    EXPECT_NE(con2.out.str().find("no \"help\" button"), std::string::npos);
}

// With no edit, list or radio items the dialog reads one line naming a button: its label, "ok", an
// empty line for OK, or "!button" with an identifier. A line that names nothing is refused and the
// next is read.
TEST(ConsoleKit, ButtonOnlyDialogTakesOneLine) {
    std::vector<DialogItem> d = {item(ITEM_OK, ""), item(ITEM_BUTTON, "print graph", "", 999)};
    for (auto [input, expect] : {std::pair{"print graph\n", 999}, {"ok\n", ID_OK}, {"\n", ID_OK},
                                 {"!button 999\n", 999}, {"nonsense\nOK\n", ID_OK}}) {
        Console con(input);
        EXPECT_EQ(con.kit.DIALOG_BOX(d, "continue or print graph", 0.4, 0.9, 100, DialogPurpose::question),
                  expect)
            << input;
    }
}

// A close prompt returns ID_OK on empty input, so it reads nothing and raises no InputEnded.
TEST(ConsoleKit, ClosePromptTakesNoInput) {
    Console con("");
    std::vector<DialogItem> d = {item(ITEM_OK, ""), item(ITEM_BUTTON, "help", "", ID_HELP)};
    EXPECT_EQ(con.kit.DIALOG_BOX(d, "close results window", 0.4, 0.9, 100, DialogPurpose::close_prompt), ID_OK);
}

// The input answers only the edit field, so the list is still waiting when input runs out; the
// exception names the dialog by its title.
TEST(ConsoleKit, EndOfInputInsideADialogNamesIt) {
    Console con("1\n");
    auto d = full_dialog();
    try {
        con.kit.DIALOG_BOX(d, "set dates", 0, 0, 250, DialogPurpose::question);
        FAIL() << "no InputEnded";
    } catch (const InputEnded& e) {
        EXPECT_EQ(e.where, "dialog \"set dates\"");
    }
}

// Each chooser reads one line: an empty line takes the proposed name, a name is returned as typed,
// and "!cancel" gives no value.
TEST(ConsoleKit, FileChoosers) {
    Console con("\nmy.out\n!cancel\n");
    std::vector<FileFilter> f = {{"All Files", "*.*"}};
    EXPECT_EQ(con.kit.get_open_file_name("t", "velta.out", f), "velta.out");
    EXPECT_EQ(con.kit.get_save_file_name("t", "x", f), "my.out");
    EXPECT_EQ(con.kit.get_open_file_name("t", "velta.out", f), std::nullopt);
    // Each prompt says what it chooses and what Enter takes.
    EXPECT_NE(con.out.str().find("proposed: velta.out\n  the name of the file to open; Enter takes velta.out, "
                                 "!cancel cancels\n? file: "),
              std::string::npos);
    EXPECT_NE(con.out.str().find("  the name of the file to save; Enter takes x, !cancel cancels\n"), std::string::npos);
}

// "27" and "var" are refused while Var is greyed, and the comment and empty line dispatch nothing.
// "data/READ DATA" reaches 20, whose handler ungreys Var so the next "27" goes through. "No/Such"
// is refused, and 33 is passed on although no menu item has it.
TEST(ConsoleKit, MenuLoopRefusesGreyedItemsAndTakesPaths) {
    std::vector<MenuItem> menu(2);
    std::vector<MenuItem> data(1);
    set_menu_item(data[0], "&Read data", "", {}, 20, 0);
    set_menu_item(menu[0], "&Data", "", data, 0, 0);
    set_menu_item(menu[1], "&Var  ", "", {}, 27, 1);
    Console con("27\nvar\n# a comment\n\ndata/READ DATA\n27\nNo/Such\n33\n16385\n99\n");
    con.kit.create_main_window("main", &menu, nullptr, 1, 1);
    std::vector<int> got;
    con.kit.MESSAGE_LOOP([&](int id) {
        got.push_back(id);
        if (id == 20) con.kit.update_menu_item(menu[1], 0);
        // Returns 0 for reserved command identifiers and 1 otherwise; the expected list shows the
        // loop stops once 16385 is handled.
        return IS_RESERVED_COMMAND(id) ? 0 : 1;
    });
    EXPECT_EQ(got, (std::vector<int>{20, 27, 33, 16385}));  // 99 is never read: 16385 closed the window
    EXPECT_NE(con.out.str().find("menu item \"&Var  \" is greyed"), std::string::npos);
    EXPECT_NE(con.out.str().find("no menu item \"No/Such\""), std::string::npos);
}

// Labels are shown without "&" or trailing spaces, each path padded to 24 columns before its
// identifier. Parts of a path match by case-insensitive beginnings: "d/pr" runs Data/Print,
// "Data/P" fits two items and lists them instead, and a submenu name alone lists its items.
TEST(ConsoleKit, TheMenuIsShownAndTakesNamesAndBeginnings) {
    std::vector<MenuItem> menu(3);
    std::vector<MenuItem> data(3);
    set_menu_item(data[0], "&Read data", "", {}, 20, 0);
    set_menu_item(data[1], "&Print", "", {}, 23, 0);
    set_menu_item(data[2], "&Plot", "", {}, 24, 1);
    set_menu_item(menu[0], "&Data", "", data, 0, 0);
    set_menu_item(menu[1], "&Var  ", "", {}, 27, 1);
    set_menu_item(menu[2], "&Mat   ", "", {}, 35, 0);
    struct Case {
        const char* line;
        std::vector<int> ran;      // identifiers handled
        std::vector<const char*> says;  // lines printed after the start-up menu
    } cases[] = {
        {"help\n", {}, {"  Data/Read data          20\n", "  Data/Plot               24  (greyed)\n", "  Var                     27  (greyed)\n",
                        "  Mat                     35\n"}},
        {"?\n", {}, {"  Data/Print              23\n"}},
        {"MENU\n", {}, {"  Data/Print              23\n"}},
        {"data\n", {}, {"the items of Data:\n  Data/Read data          20\n  Data/Print              23\n"}},
        {"Data/R\n", {20}, {}},
        {"d/pr\n", {23}, {}},
        {"Data/P\n", {}, {"\"Data/P\" fits several menu items:\n  Data/Print              23\n  Data/Plot               24  (greyed)\n"}},
        {"Data/Pl\n", {}, {"menu item \"&Plot\" is greyed"}},
        {"ma\n", {35}, {}},
        {"Data/Q\n", {}, {"no menu item \"Data/Q\" (help or ? lists the menu)"}},
    };
    for (const auto& c : cases) {
        Console con(c.line);
        con.kit.create_main_window("main", &menu, nullptr, 1, 1);
        std::vector<int> got;
        con.kit.MESSAGE_LOOP([&](int id) {
            got.push_back(id);
            return 1;
        });
        const std::string out = con.out.str();
        SCOPED_TRACE(c.line);
        EXPECT_EQ(got, c.ran);
        // The menu is printed when the loop first waits, before the first prompt.
        const std::size_t prompt = out.find("> ");
        ASSERT_NE(prompt, std::string::npos);
        EXPECT_NE(out.substr(0, prompt).find("The menu: type a path"), std::string::npos);
        EXPECT_NE(out.substr(0, prompt).find("  Data/Print              23\n"), std::string::npos);
        for (const char* text : c.says) EXPECT_NE(out.find(text, prompt), std::string::npos) << text << "\n" << out;
    }
}

// A line given a start point records it; the next line without one is marked continued and starts
// at the previous end (0.5, 0.5). The list holds pen, line, continued line and text in call order.
TEST(ConsoleKit, RecordedDrawingKeepsADisplayList) {
    Console con("");
    WindowId w = con.kit.create_window("g", 0.75, 0.75, 0.25, 0.25);
    con.kit.START_AUTOPAINT(w);
    con.kit.NEW_PEN(w, 255, PEN_DASHED, 2);
    con.kit.DRAW_LINE(w, 0.5, 0.5, std::pair{0.1, 0.2});
    con.kit.DRAW_LINE(w, 0.9, 0.1);
    con.kit.WRITE_TEXT(w, "title", 0.04, 0.0, 0, TEXT_LEFT);
    con.kit.END_AUTOPAINT(w);
    const DisplayList& dl = con.kit.display_list(w);
    ASSERT_EQ(dl.size(), 4u);
    EXPECT_EQ(dl[1].kind, DrawOp::line);
    EXPECT_TRUE(dl[2].continued);
    EXPECT_DOUBLE_EQ(dl[2].x1, 0.5);  // continues from the end of the previous line
    EXPECT_EQ(dl[3].str, "title");
    con.kit.DESTROY_WINDOW(w);
    EXPECT_FALSE(con.kit.WINDOW_EXISTS(w));
}

// The command is split at spaces and the program run directly in the given directory, so shell
// characters reach it as plain words; a program that cannot be run gives a nonzero result.
TEST(ConsoleKit, SpawnProcessRunsWithoutAShell) {
    Console con("");
    auto dir = testing::fresh_dir("spawn");
    // The words are passed as they are: ";" and ">" reach touch as file names.
    EXPECT_EQ(con.kit.SPAWN_PROCESS("touch a;b >c", dir.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "a;b"));
    EXPECT_TRUE(std::filesystem::exists(dir / ">c"));
    EXPECT_NE(con.kit.SPAWN_PROCESS("no-such-program-velta", dir.string()), 0);
}

// With no input at all the program exits with status 3 and says on standard error what was
// waiting.
TEST(VeltaBinary, EndOfInputWhileADialogWaitsExitsWithStatus3) {
    auto r = testing::run_velta(testing::fresh_dir("eof"), "");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("input ended while"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velta
