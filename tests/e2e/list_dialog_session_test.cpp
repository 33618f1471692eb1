// Scripted sessions of the list dialogs: what a typed line holds is used or refused with
// a message, never silently changed. A lag in a list that takes none refuses the line,
// which comes back as typed; an entry that cannot be read refuses the line, named as
// typed; names past the eighth are named as not taken; the dependent is never its own
// regressor; a singular Johansen model returns to its lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

using namespace velta::testing;

const std::string MACRO = start_with_macro();
const std::string NILE = start_with_nile();
const std::string SIM500 = start_with_sim500();
const std::string DENMARK = start_with_denmark();

// A new regression of REALCONS over 1960Q1-2008Q4 with the constant, by OLS (1) or I.V. (2).
std::string regression(int method) {
    return "30\n1\n196001\n200804\n" + std::to_string(method) + "\n1\n0\nREALCONS\n";
}
// One answer of a list dialog: the command, the typed line, the two list boxes.
std::string list_line(const std::string& command, const std::string& line) { return command + "\n" + line + "\n\n\n"; }
const std::string END = list_line("END", "!clear");

struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> in_order;  // texts standard output shows, in this order
    std::vector<std::string> never;     // texts it never shows
};

void expect_session(const Case& c) {
    SCOPED_TRACE(c.what);
    auto r = run_velta(fresh_dir("e2e-lists"), c.script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(first_missing_in_order(r.out, c.in_order), "") << "missing, or out of order";
    for (const auto& text : c.never) EXPECT_EQ(r.out.find(text), std::string::npos) << text;
}

TEST(ListDialogSession, TypedLinesAreUsedOrRefusedWithAMessage) {
    const Case cases[] = {
        {"I.V. regressors: a lag refuses the line, shown again; the dependent is refused",
         MACRO + regression(2) + list_line("ADD", "REALCONS(-1) REALDPI") + list_line("", "") +
             list_line("ADD", "REALCONS REALDPI") + END +
             // REALDPI endogenous; the instrument REALINV(-1) refused, then REALINV taken
             list_line("ADD", "REALDPI") + END + list_line("ADD", "REALINV(-1)") + list_line("ADD", "REALINV") + END +
             "\n\n6\nquit\n",
         {"THIS LIST TAKES NO LAGS: REALCONS(-1)", "NOTHING OF THE LINE WAS TAKEN", "Data/Transform (LAG)",
          "[REALCONS(-1) REALDPI]", "THIS LIST TAKES NO LAGS: REALCONS(-1)",
          "REALCONS IS THE DEPENDENT VARIABLE:", "IT IS NOT ADDED AS A REGRESSOR",
          "--- dialog \"INSTRUMENT LIST\"", "THIS LIST TAKES NO LAGS: REALINV(-1)", "[REALINV(-1)]",
          "=== window \"REGRESSION RESULTS\" ===", "NUMBER OF RHS VARIABLES=   2"},
         {"NaN", "nan"}},
        {"OLS regressors: the ninth name is named as not taken, lags stay",
         MACRO + regression(1) + list_line("ADD", "A B C D E F G REALDPI(-1) REALINV") + END + "\n\n6\nquit\n",
         {"ONE LINE TAKES AT MOST 8 NAMES; NOT TAKEN:", "  REALINV\n", "VARIABLE NAME TO BE ADDED NOT FOUND",
          "NUMBER OF RHS VARIABLES=   2", "REALDPI ( -1)"},
         {"THIS LIST TAKES NO LAGS"}},
        {"OLS regressors: the dependent unlagged is refused, its lag taken",
         MACRO + regression(1) + list_line("ADD", "REALCONS REALCONS(-1)") + END + "\n\n6\nquit\n",
         {"REALCONS IS THE DEPENDENT VARIABLE:", "A LAG OF IT MAY BE ADDED, eg. REALCONS(-1)",
          "NUMBER OF RHS VARIABLES=   2"},
         {}},
        {"adapt: a regressor on the list cannot become the dependent",
         MACRO + regression(1) + list_line("ADD", "REALDPI") + END + "\n\n" + "2\n3\nREALDPI\n4\n" + END +
             "\n\n\n6\nquit\n",  // the standard estimation, no third step, continue
         {"REALDPI STANDS ON THE REGRESSOR LIST:", "IT CANNOT BE THE DEPENDENT VARIABLE TOO", "EQUATION   2",
          "DEPENDENT VARIABLE : REALCONS"},
         {}},
        {"GARCH-M list: the ninth name is named",
         SIM500 + "38\n190002\n194108\nY\n1\n1\n" + list_line("ADD", "A B C D E F G H X") + list_line("ADD", "X") +
             END + "2\n\n2\nquit\n",
         {"--- window \"GARCH-M\"", "ONE LINE TAKES AT MOST 8 NAMES; NOT TAKEN:", "  X\n"},
         {}},
        {"time-varying parameter list: the ninth name is named",
         // the Nile with a stochastic constant; the two lists, then the menus' ends
         NILE + "34\n1\n100\n1\n2\nNILE\n" + list_line("ADD", "A B C D E F G H I") + END + END +
             "2\n8\n2\n2\n2\n2\nquit\n",
         {"--- window \"STOCHASTIC REGRESSION\"", "ONE LINE TAKES AT MOST 8 NAMES; NOT TAKEN:", "  I\n"},
         {}},
        {"data table: a lag refuses the line, the ninth name is named",
         MACRO + "23\n2\n" + list_line("ADD", "REALGDP(-1)") + list_line("", "") + list_line("ADD", "CPI") +
             list_line("ADD", "A B C D E F G H INFL") + END + "\n\n3\nquit\n",
         {"THIS LIST TAKES NO LAGS: REALGDP(-1)", "[REALGDP(-1)]", "THIS LIST TAKES NO LAGS: REALGDP(-1)",
          "ONE LINE TAKES AT MOST 8 NAMES; NOT TAKEN:", "  INFL\n"},
         {}},
        {"series graph: a lag refuses the line, names past the third are named",
         MACRO + "24\nREALGDP(-1)\nREALGDP CPI INFL UNEMP REALINV\n196001\n200804\n\n\nquit\n",
         {"THIS LIST TAKES NO LAGS: REALGDP(-1)", "AT MOST 3 SERIES ARE GRAPHED; NOT GRAPHED:", "  UNEMP REALINV\n",
          "drawn to"},
         {}},
        {"Johansen: a lagged exogenous name is refused; a singular list returns to the lists, kept",
         DENMARK + "30\n4\n2\n" + list_line("ADD", "LRM LRY IDE") + END + list_line("ADD", "IBO IBO(-1)") +
             list_line("ADD", "IBO IBO") + END + "197401\n198703\n2\n1\n" +
             END + list_line("DEL", "IBO") + END + "197401\n198703\n2\n1\n" + "1\n1\n1\n1\n\n6\nquit\n",
         {"THIS LIST TAKES NO LAGS: IBO(-1)", "[IBO IBO(-1)]", "SINGULAR MOMENT MATRIX: REGRESSOR IBO",
          "CHANGE THE LISTS AND ESTIMATE AGAIN", "--- dialog \"SPECIFY THE VAR\"", "     1: LRM\n     2: LRY\n     3: IDE\n",
          "--- dialog \"EXOGENOUS VARIABLES\"", "     1: IBO\n     2: IBO\n", "=== window \"CAUSALITY\" ==="},
         {}},
    };
    for (const Case& c : cases) expect_session(c);
}

TEST(ListDialogSession, TheDialogsDoWhatTheirOwnTextSays) {
    // "eg. type <ADD VAR1 VAR2(-1)...>": the choice and the names on one line; "WHEN YOU
    // ARE FINISHED PRESS <ENTER>": an empty line ends the list whatever the choice; each
    // entry shows with its lag, as DEL names it; VAR only where it does something; a lag
    // reaching outside the data refused as it is added, in dates (Denmark: 1974Q1-1987Q3).
    const std::string ENTER = "\n\n\n\n";
    const std::vector<std::string> refusals = {"no such choice", "NOT FOUND", "INVALID COMMAND",
                                               "INCORRECT DATA PERIOD"};
    const Case cases[] = {
        {"GARCH-M list",
         DENMARK + "38\n197402\n198703\nLRM\n1\n1\n" + "ADD LRY(-1) IBO(1) LRY(-2)\nDEL LRY(-1)\nADD IBO\n" + ENTER +
             "2\n\n2\nquit\n",
         {"? choice 1: ADD LRY(-1) IBO(1) LRY(-2)\n",
          "  IBO(1) IS NOT ADDED: AT THE SAMPLE END 198703\n  IT READS 198704, AFTER THE DATA END AT 198703\n",
          "  LRY(-2) IS NOT ADDED: AT THE SAMPLE START 197402\n  IT READS 197304, BEFORE THE DATA START AT 197401\n",
          "  (*) ADD  ( ) DEL  ( ) END\n  []\n  list:\n     1: CNST\n     2: LRY(-1)\n  list:\n",
          "? choice 1: DEL LRY(-1)\n", "     1: CNST\n  list:\n", "     1: CNST\n     2: IBO\n  list:\n",
          "NUMBER OF RHS VARIABLES=   2", "LOG LIKELIHOOD FUNCTION"},
         refusals},
        {"time-varying parameter lists",
         DENMARK + "34\n197402\n198703\n1\n2\nLRM\n" + "ADD LRY(-1) LRY(-2)\nVAR LRY\nDEL LRY(-1)\n" + ENTER +
             "ADD IBO\n" + ENTER + "2\n8\n2\n2\n2\n2\nquit\n",
         {"  LRY(-2) IS NOT ADDED: AT THE SAMPLE START 197402\n  IT READS 197304, BEFORE THE DATA START AT 197401\n",
          "  (*) ADD  ( ) DEL  ( ) END\n  []\n  list:\n     1: CNST\n     2: LRY(-1)\n  list:\n",
          "? choice 1: VAR LRY\nno such choice\n? choice 1: DEL LRY(-1)\n", "THE DETERMINISTIC INDEPENDENT VARIABLES",
          "? choice 1: ADD IBO\n", "NUMBER OF RHS VARIABLES=   2", "LOG LIKELIHOOD FUNCTION"},
         {"NOT FOUND", "INVALID COMMAND", "INCORRECT DATA PERIOD"}},
        {"regressor list: VAR offered, lags shown",
         DENMARK + "30\n1\n197402\n198703\n1\n1\n0\nLRM\n" + "ADD LRY(-1) IBO\nDEL LRY(-1)\n" + ENTER + "\n\n6\nquit\n",
         {"  (*) ADD  ( ) DEL  ( ) VAR  ( ) END\n", "     1: CNST\n     2: LRY(-1)\n     3: IBO\n  list:\n",
          "? choice 1: DEL LRY(-1)\n", "     1: CNST\n     2: IBO\n  list:\n", "NUMBER OF RHS VARIABLES=   2"},
         refusals},
        {"I.V. lists", MACRO + regression(2) + "ADD REALDPI\n" + ENTER + "ADD REALDPI\n" + ENTER + "ADD REALINV\n" + ENTER +
                           "\n\n6\nquit\n",
         {"--- dialog \"ENDOGENOUS VARIABLE LIST\" ---\n  (*) ADD  ( ) DEL  ( ) END\n",
          "--- dialog \"INSTRUMENT LIST\" ---\n  (*) ADD  ( ) DEL  ( ) END\n", "=== window \"REGRESSION RESULTS\" ==="},
         refusals},
        {"Johansen lists", DENMARK + "30\n4\n2\nADD LRM LRY IBO IDE\n" + ENTER + ENTER + "197401\n198703\n2\n1\n" +
                               "1\n1\n1\n1\n1\n\n6\nquit\n",
         {"--- dialog \"EXOGENOUS VARIABLES\" ---\n  (*) ADD  ( ) DEL  ( ) END\n", "=== window \"CAUSALITY\" ==="},
         refusals},
        {"data table", MACRO + "23\n2\nADD CPI INFL\n" + ENTER + "\n\n3\nquit\n",
         {"--- dialog \"DISPLAY DATA\" ---\n  (*) ADD  ( ) DEL  ( ) END\n", "=== window \"TABLE OF DATA\" ==="},
         refusals},
    };
    for (const Case& c : cases) expect_session(c);
}

// The message that refuses a whole line because of `entry`, typed as it shows.
std::string not_read(const std::string& why, const std::string& entry) {
    return "  " + why + "; NOT READ:\n  " + entry + "\n  NOTHING OF THE LINE WAS TAKEN\n";
}

TEST(ListDialogSession, AnEntryThatCannotBeReadRefusesTheLineNamingIt) {
    // IBO typed before the entry is not taken either: the line comes back as typed over
    // the list as it was, and the corrected line then takes both names.
    struct Kind {
        const char* what;
        std::string after_ibo;  // what follows IBO on the line
        std::string entry, why;
    };
    const Kind kinds[] = {
        {"a lag no list takes", " LRY(-999)", "LRY(-999)", "A LAG HAS AT MOST 3 CHARACTERS, -99 TO 999"},
        {"an unclosed lag", " LRY(-1", "LRY(-1", "THE BRACKET OF A LAG IS NOT CLOSED"},
        {"a blank between a name and its lag", " LRY (-1)", "LRY (-1)",
         "NO BLANK MAY PART A NAME FROM ITS LAG, eg. X(-1)"},
        {"a name of 9 characters", " LRYLRYLRY", "LRYLRYLRY", "A NAME HAS AT MOST 8 CHARACTERS"},
        // LRY(-1) in columns 78 to 84: cut at column 80 it would read as LRY
        {"a name past column 80", std::string(74, ' ') + "LRY(-1)", "LRY(-1)",
         "THE NAME LINE HOLDS AT MOST 80 CHARACTERS"},
    };
    const std::string ENTER = "\n\n\n\n";
    struct Dialog {
        const char* what;
        std::string to_list, after_list;
    };
    const Dialog dialogs[] = {
        {"regressor list", DENMARK + "30\n1\n197402\n198703\n1\n1\n0\nLRM\n", ENTER + "\n\n6\nquit\n"},
        {"GARCH-M list", DENMARK + "38\n197402\n198703\nLRM\n1\n1\n", ENTER + "2\n\n2\nquit\n"},
        {"time-varying parameter list", DENMARK + "34\n197402\n198703\n1\n2\nLRM\n",
         ENTER + ENTER + "2\n8\n2\n2\n2\n2\nquit\n"},
    };
    for (const Dialog& d : dialogs)
        for (const Kind& k : kinds) {
            const std::string what = std::string(d.what) + ": " + k.what;
            expect_session({what.c_str(),
                            d.to_list + "ADD IBO" + k.after_ibo + "\nADD IBO LRY(-1)\n" + d.after_list,
                            {"? choice 1: ADD IBO" + k.after_ibo + "\n", not_read(k.why, k.entry),
                             "  [IBO" + k.after_ibo + "]\n  list:\n     1: CNST\n  list:\n",
                             "? choice 1: ADD IBO LRY(-1)\n", "     1: CNST\n     2: IBO\n     3: LRY(-1)\n  list:\n",
                             "NUMBER OF RHS VARIABLES=   3"},
                            {"NOT FOUND", "INCORRECT DATA PERIOD"}});
        }
}

TEST(ListDialogSession, AnEntryThatCannotBeReadInTheOtherListDialogs) {
    // The same refusal where the dialogs differ: a shorter line (the data table, the
    // series graph), a question asked again blank (the graph), a refusal that brings the
    // VAR dialog back (the Johansen exogenous list).
    const std::string ENTER = "\n\n\n\n";
    const std::string TABLE_LINE = "IBO" + std::string(31, ' ') + "LRY";  // LRY in columns 35 to 37
    const std::string GRAPH_LINE = "IBO" + std::string(25, ' ') + "LRY";  // LRY in columns 29 to 31
    const Case cases[] = {
        {"data table: 35 columns",
         DENMARK + "23\n2\nADD " + TABLE_LINE + "\nADD IBO LRY\n" + ENTER + "\n\n3\nquit\n",
         {not_read("THE NAME LINE HOLDS AT MOST 35 CHARACTERS", "LRY"), "  [" + TABLE_LINE + "]\n  list:\n  list:\n",
          "=== window \"TABLE OF DATA\" ===", "         IBO         LRY       \n"},
         {"NOT FOUND"}},
        {"series graph: 30 columns, then a lag that cannot be read; asked again blank",
         DENMARK + "24\n" + GRAPH_LINE + "\nIBO LRY(-999)\nIBO LRY\n\n\n\n\nquit\n",
         {not_read("THE NAME LINE HOLDS AT MOST 30 CHARACTERS", "LRY"), "--- dialog \"GRAPH VARIABLE\"", "  []\n",
          not_read("A LAG HAS AT MOST 3 CHARACTERS, -99 TO 999", "LRY(-999)"), "--- dialog \"GRAPH VARIABLE\"",
          "  []\n", "? edit 1: IBO LRY\n", "TIME SERIES FOR IBO", "drawn to"},
         {}},
        {"Johansen exogenous list: the refusal brings the VAR dialog back",
         DENMARK + "30\n4\n2\nADD LRM LRY\n" + ENTER + "ADD IBO(-1\n" + ENTER + "ADD IBO\n" + ENTER +
             "197401\n198703\n2\n1\n1\n1\n1\n1\n6\nquit\n",
         {"--- dialog \"EXOGENOUS VARIABLES\"", not_read("THE BRACKET OF A LAG IS NOT CLOSED", "IBO(-1"),
          "--- dialog \"SPECIFY THE VAR\" ---\n  (*) ADD  ( ) DEL  ( ) END\n  []\n  list:\n     1: LRM\n     2: LRY\n",
          "--- dialog \"EXOGENOUS VARIABLES\" ---\n  (*) ADD  ( ) DEL  ( ) END\n  []\n  list:\n  list:\n",
          "? choice 1: ADD IBO\n", "     1: IBO\n  list:\n", "=== window \"CAUSALITY\" ==="},
         {}},
        {"I.V. endogenous list",
         MACRO + regression(2) + "ADD REALDPI\n" + ENTER + "ADD REALDPI (-1)\nADD REALDPI\n" + ENTER + "ADD REALINV\n" +
             ENTER + "\n\n6\nquit\n",
         {"--- dialog \"ENDOGENOUS VARIABLE LIST\"",
          not_read("NO BLANK MAY PART A NAME FROM ITS LAG, eg. X(-1)", "REALDPI (-1)"),
          "  [REALDPI (-1)]\n  list:\n  list:\n",
          "--- dialog \"INSTRUMENT LIST\"", "=== window \"REGRESSION RESULTS\" ==="},
         {}},
        {"step response lagged-dependent list",
         DENMARK + "30\n1\n197402\n198703\n1\n1\n0\nLRM\nADD LRM(-1) LRY\n" + ENTER + "\n\n3\n1\n" +
             "ADD LRY(-999)\nADD LRM(-1)\n\n" + END + "ADD LRY\n\n" + END + "\n6\nquit\n",
         {not_read("A LAG HAS AT MOST 3 CHARACTERS, -99 TO 999", "LRY(-999)"), "  [LRY(-999)]\n  list:\n  list:\n",
          " THE LAGGED DEPENDENT VARIABLES ARE\n LRM     \n"
          " THE CURRENT OR LAGGED EXOGENOUS VARIABLES ARE \n LRY     \n",
          "LONG RUN EFFECT =     2.2709"},
         {}},
    };
    for (const Case& c : cases) expect_session(c);
}

}  // namespace
}  // namespace velta
