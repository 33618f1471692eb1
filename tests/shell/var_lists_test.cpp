// The name-and-lag parser, the variable look-up, the list dialog and the list windows.
#include <gtest/gtest.h>

#include "core/abandon.hpp"
#include "shell/var_lists.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

TEST(ParseNameLags, Cases) {
    struct Case {
        std::string line;
        std::vector<std::string> names;
        std::vector<int> lags;
        int err;
    } cases[] = {
        {"VAR1(-1) VAR2 VAR3(-4)", {"VAR1", "VAR2", "VAR3"}, {-1, 0, -4}, 0},
        {"A  B", {"A", "B"}, {0, 0}, 0},                   // a run of blanks makes no empty name
        {"A B   ", {"A", "B"}, {0, 0}, 0},
        {" A B", {}, {}, 0},                               // a leading blank gives nothing
        {"", {}, {}, 0},
        {"        ", {}, {}, 0},
        {"ABCDEFGH", {"ABCDEFGH"}, {0}, 0},
        {"ABCDEFGHI", {}, {}, 1},                          // nine characters
        {"AB CDEFGHIJK", {"AB"}, {0}, 1},                  // names found before stay
        {"X(1234)", {}, {}, 1},                            // ")" five places on
        {"X(a)", {}, {}, 1},
        {"X(-)", {}, {}, 1},
        {"X(", {}, {}, 1},
        {"X(1) Y(+2) Z(12) W( 3) V(-10)", {"X", "Y", "Z", "W", "V"}, {1, 2, 12, 3, -10}, 0},
        {"X( )", {"X"}, {0}, 0},                           // a blank lag reads as 0
        {"X(-1)Y Z", {"X", "Z"}, {-1, 0}, 0},              // the character after ")" is skipped
        {"X(-1),Y", {"X", "Y"}, {-1, 0}, 0},
        {"A,B C", {"A,B", "C"}, {0, 0}, 0},                // commas are part of a name
        {"gdp Gdp", {"gdp", "Gdp"}, {0, 0}, 0},            // case kept
        {"A B C D E F G H I J", {"A", "B", "C", "D", "E", "F", "G", "H"}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"A (-1)", {"A"}, {0}, 1},                         // a lag that follows no name
        {"ABC(-1)", {"ABC"}, {-1}, 0},
        {std::string(80, 'Q').replace(0, 3, "AB "), {"AB"}, {0}, 1},  // text to the end of the line
    };
    for (const auto& c : cases) {
        ShellFixture f;
        Array1<VarName> names(MAX_PARSED);
        int count = -1, err = -1;
        names(8) = "OLD";
        f.s.PARSED_LAGS(8) = 99;
        PARSE_NAME_LAGS(f.s, c.line, count, names, f.s.PARSED_LAGS, err);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(err, c.err);
        ASSERT_EQ(count, static_cast<int>(c.names.size()));
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(names(i), VarName(c.names[static_cast<std::size_t>(i - 1)]));
            EXPECT_EQ(f.s.PARSED_LAGS(i), c.lags[static_cast<std::size_t>(i - 1)]);
        }
        for (int i = count + 1; i <= MAX_PARSED; ++i) EXPECT_TRUE(names(i).blank());
        if (count < MAX_PARSED) {
            EXPECT_EQ(f.s.PARSED_LAGS(8), 0);
        }
    }
}

TEST(ParseNameLags, WhatIsLeftAfterTheEighthName) {
    const std::pair<std::string, std::string> cases[] = {
        {"A B C D E F G H", ""},
        {"A B C D E F G H   ", ""},
        {"A B C D E F G H I", "I"},
        {"A B C D E F G H(-1) I J(-2)", "I J(-2)"},
        {"A B C D E F G H  I", "I"},
        {"A B C", ""},
    };
    for (const auto& [line, expected] : cases) {
        ShellFixture f;
        Array1<VarName> names(MAX_PARSED);
        int count = 0, err = 0;
        std::string rest = "old";
        PARSE_NAME_LAGS(f.s, line, count, names, f.s.PARSED_LAGS, err, &rest);
        EXPECT_EQ(err, 0) << line;
        EXPECT_EQ(rest, expected) << line;
    }
}

TEST(ParseNameLags, LagAtTheStartIsKeptWithoutAName) {
    ShellFixture f;
    Array1<VarName> names(MAX_PARSED);
    int count = -1, err = -1;
    PARSE_NAME_LAGS(f.s, "(-2) A", count, names, f.s.PARSED_LAGS, err);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(f.s.PARSED_LAGS(1), -2);
}

TEST(ParseNameLags, AnUnreadLineNamesTheEntryAsTypedAndWhy) {
    // The entry runs from its first character to the ")" of its lag, else to its blank.
    struct Case {
        std::string line;
        Unread why;
        std::string entry;
    } cases[] = {
        {"IBO LRY(-1) X", Unread::none, ""},
        {"IBO LONGNAME12 X", Unread::long_name, "LONGNAME12"},
        {"LONGNAME12(-1) X", Unread::long_name, "LONGNAME12(-1)"},
        {"IBO LRY(-1", Unread::lag_not_closed, "LRY(-1"},
        {"LRY(-1 IBO(-2)", Unread::lag_not_closed, "LRY(-1"},  // the ")" found belongs to IBO
        {"LRY (-1", Unread::lag_not_closed, "LRY (-1"},
        {"IBO LRY(-999) X", Unread::long_lag, "LRY(-999)"},
        {"X(1234)", Unread::long_lag, "X(1234)"},
        {"X(a) Y", Unread::lag_not_number, "X(a)"},
        {"X() Y", Unread::lag_not_number, "X()"},
        {"IBO LRY (-1) X", Unread::blank_before_lag, "LRY (-1)"},
        {"LRY   (-1)", Unread::blank_before_lag, "LRY   (-1)"},
        {"X(-1) (-2)", Unread::lag_without_name, "(-2)"},
        {"X(-1)Y(-2)", Unread::lag_without_name, "Y(-2)"},  // Y is the character skipped after ")"
    };
    for (const auto& c : cases) {
        ShellFixture f;
        Array1<VarName> names(MAX_PARSED);
        int count = 0, err = 0;
        UnreadEntry unread{Unread::long_lag, "old"};
        PARSE_NAME_LAGS(f.s, c.line, count, names, f.s.PARSED_LAGS, err, nullptr, &unread);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(err, c.why == Unread::none ? 0 : 1);
        EXPECT_EQ(unread.why, c.why);
        EXPECT_EQ(unread.entry, c.entry);
    }
}

TEST(ListLineRead, TheMessageNamesTheEntryAndTheLineIsRefused) {
    ShellFixture f;
    f.s.PROMPT_LINES(1) = "TYPE NAMES";
    EXPECT_TRUE(list_line_read(f.s, "LISTS", 0, {}));
    EXPECT_EQ(f.shown("LISTS"), 0);
    EXPECT_FALSE(list_line_read(f.s, "LISTS", 1, {Unread::blank_before_lag, "LRY (-1)"}));
    EXPECT_NE(f.out.str().find("--- window \"LISTS\" ---\n"
                               "  NO BLANK MAY PART A NAME FROM ITS LAG, eg. X(-1); NOT READ:\n"
                               "  LRY (-1)\n  NOTHING OF THE LINE WAS TAKEN\n"),
              std::string::npos)
        << f.out.str();
    EXPECT_EQ(f.s.PROMPT_LINES(1).trimmed(), "TYPE NAMES");  // the dialog asks again as it was
}

TEST(LineFits, TheEntriesPastTheLastColumnAreNamedFromTheOneThatCrossesIt) {
    struct Case {
        std::string typed;
        std::string named;  // "" when the line fits
    } cases[] = {
        {"A B", ""},
        {std::string(80, 'Q'), ""},
        {"A" + std::string(100, ' '), ""},                          // trailing blanks are no entry
        {"IBO" + std::string(74, ' ') + "LRY(-1) X", "LRY(-1) X"},  // LRY(-1) crosses column 80
        {"IBO" + std::string(74, ' ') + "LRY IDE", "IDE"},         // LRY ends at column 80
        {"IBO" + std::string(77, ' ') + "  IDE", "IDE"},
        {std::string(81, 'Q'), std::string(81, 'Q')},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(line_fits(f.s, "LISTS", c.typed, 80), c.named.empty());
        if (c.named.empty()) {
            EXPECT_EQ(f.shown("LISTS"), 0);
            continue;
        }
        const std::string message = "  THE NAME LINE HOLDS AT MOST 80 CHARACTERS; NOT READ:\n  " + c.named.substr(0, 60);
        EXPECT_NE(f.out.str().find(message + "\n"), std::string::npos)
            << f.out.str();
    }
}

TEST(FindVariable, ExactHighestAndNeverBlank) {
    ShellFixture f;
    Session& s = f.s;
    s.NVAR = 4;
    s.VAR_NAMES(1) = "GDP";
    s.VAR_NAMES(2) = "M1";
    s.VAR_NAMES(3) = "GDP";
    s.VAR_NAMES(4) = " X";
    struct Case {
        std::string name;
        int last, col;
    } cases[] = {
        {"GDP", 4, 3},          // several: the highest-numbered
        {"GDP", 2, 1},
        {"gdp", 4, 0},          // case counts
        {"X", 4, 0},            // leading blanks count
        {" X", 4, 4},
        {"M1      ", 4, 2},
        {"M1XXXXXXZ", 4, 0},
        {"CNST", 4, 0},
        {"CNST", 80, 80},
        {"", 80, 0},            // columns 5..79 are blank: a blank name still matches none
        {"        ", 80, 0},
        {"GDP", 200, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(find_variable(s, c.name, c.last), c.col) << c.name << " " << c.last;
}

TEST(EditVarList, CommandAndLine) {
    // The regression list's form: VAR offered, M1 on the list at lag -1.
    struct Case {
        std::string input;
        std::string command, line;
    } cases[] = {
        {"\nGDP(-1) M1\n\n\n", "ADD", "GDP(-1) M1"},   // ADD is selected at start
        {"DEL\nM1\n!ok\n", "DEL", "M1"},
        {"VAR\nA B\n!ok\n", "VAR", "A B"},
        {"END\n!ok\n", "   ", ""},
        {"END\nM1\n!ok\n", "   ", "M1"},
        {"!help\nDEL\nM1\n!ok\n", "DEL", "M1"},
        {"!vars\nDEL\nM1\n!ok\n", "DEL", "M1"},
        // OK with an empty line is END whatever the choice, as the prompts say
        {"\n\n\n\n", "   ", ""},
        {"DEL\n!ok\n", "   ", ""},
        {"VAR\n   \n!ok\n", "   ", "   "},
        // the choice and the names on one line, as the prompts show it: the dialog ends
        {"ADD GDP(-1) M1\n", "ADD", "GDP(-1) M1"},
        {"del   M1(-1)\n", "DEL", "M1(-1)"},
        {"ADDX\nEND M1\n", "   ", "M1"},  // no such choice, then END
    };
    for (const auto& c : cases) {
        ShellFixture f(c.input);
        Session& s = f.s;
        s.NVAR = 3;
        s.VAR_NAMES(1) = "GDP";
        s.VAR_NAMES(2) = "M1";
        s.VAR_NAMES(3) = "RATE";
        s.PROMPT_LINES(1) = "SELECT ADD OR DEL";
        s.WINDOW_TITLE = "";
        Array1<int> list(MAXLIST, 0), lags(MAXLIST, 0);
        list(1) = 2;
        lags(1) = -1;
        list(2) = 80;
        std::string command;
        EDIT_VAR_LIST(s, "REGRESSORS", 1, command, s.WINDOW_TITLE, list.view(), 2, {lags.view(), true});
        SCOPED_TRACE(c.input);
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(s.WINDOW_TITLE.str(), pad(c.line, 80));
        const std::string t = f.out.str();
        EXPECT_NE(t.find("  (*) ADD  ( ) DEL  ( ) VAR  ( ) END\n"), std::string::npos);
        EXPECT_NE(t.find("1: M1(-1)\n"), std::string::npos);  // the caller's list, as DEL names it
        EXPECT_NE(t.find("2: CNST\n"), std::string::npos);
        EXPECT_NE(t.find("3: RATE\n"), std::string::npos);   // every variable
        EXPECT_NE(t.find("SELECT ADD OR DEL"), std::string::npos);
    }
}

// The list dialog of a caller that offers no VAR, over an empty list and the one
// variable GDP.
void edit_empty_list(ShellFixture& f, std::string& command) {
    Session& s = f.s;
    s.NVAR = 1;
    s.VAR_NAMES(1) = "GDP";
    s.WINDOW_TITLE = "";
    Array1<int> list(MAXLIST, 0);
    EDIT_VAR_LIST(s, "REGRESSORS", 0, command, s.WINDOW_TITLE, list.view(), 0);
}

TEST(EditVarList, VarIsOfferedOnlyWhereTheCallerTakesIt) {
    ShellFixture f("VAR GDP\nVAR\nDEL GDP\n");
    std::string command;
    edit_empty_list(f, command);
    EXPECT_EQ(command, "DEL");
    EXPECT_EQ(f.s.WINDOW_TITLE.trimmed(), "GDP");
    const std::string t = f.out.str();
    EXPECT_NE(t.find("  (*) ADD  ( ) DEL  ( ) END\n"), std::string::npos);
    EXPECT_EQ(testing::count_of(t, "no such choice"), 2);
}

TEST(EditVarList, ALineLongerThanItsBufferIsRefusedAndShownAgainAsTyped) {
    // Cut at column 80, GDP(-1) in columns 78 to 84 would read as GDP.
    const std::string typed = "M1" + std::string(75, ' ') + "GDP(-1)";
    ShellFixture f("DEL " + typed + "\n\nM1 GDP(-1)\n\n\n");
    std::string command;
    edit_empty_list(f, command);
    EXPECT_EQ(command, "DEL");
    EXPECT_EQ(f.s.WINDOW_TITLE.trimmed(), "M1 GDP(-1)");
    const std::string t = f.out.str();
    EXPECT_EQ(f.shown("REGRESSORS"), 3);  // the dialog, the message, the dialog again
    EXPECT_NE(t.find("  THE NAME LINE HOLDS AT MOST 80 CHARACTERS; NOT READ:\n  GDP(-1)\n"), std::string::npos) << t;
    EXPECT_NE(t.find("  ( ) ADD  (*) DEL  ( ) END\n  [" + typed + "]\n"), std::string::npos) << t;
}

TEST(EditVarList, LeftOtherThanByOkEndsTheCommand) {
    // Every caller loops until END: Cancel and the close button are the way out.
    for (const char* input : {"!close\n", "!cancel\n", "DEL\nGDP\n!close\n"}) {
        ShellFixture f(input);
        std::string command;
        EXPECT_THROW(edit_empty_list(f, command), CommandLeft) << input;
    }
}

TEST(ListWindows, EachReplacesItsPredecessor) {
    ShellFixture f;
    Session& s = f.s;
    s.NVAR = 2;
    s.VAR_NAMES(1) = "GDP";
    s.VAR_NAMES(2) = "M1";
    SHOW_VAR_LIST(s);
    SHOW_VAR_LIST(s);
    EXPECT_EQ(f.kit.live("existing vars."), 1);
    EXPECT_EQ(f.shown("existing vars."), 2);
    EXPECT_NE(f.out.str().find("2: M1"), std::string::npos);

    Array1<VarName> m(10);
    m(1) = "A";
    m(2) = "B";
    SHOW_MATRIX_LIST(s, m.view(), 2);
    SHOW_MATRIX_LIST(s, m.view(), 0);  // no matrices: the older window stays
    EXPECT_EQ(f.kit.live("existing matricies"), 1);
    EXPECT_EQ(f.shown("existing matricies"), 1);
    SHOW_MATRIX_LIST(s, m.view(), 1);
    EXPECT_EQ(f.kit.live("existing matricies"), 1);
    EXPECT_EQ(f.kit.live("existing vars."), 1);
}

}  // namespace
}  // namespace velta
