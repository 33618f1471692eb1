// Entry and change by hand. Every index comes from a window cut to 1..2000 or from a
// name found among the variables held, so nothing outside the data set is touched.
#include "shell/data_entry.hpp"

#include <algorithm>

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// The date code of observation t, right-justified in 6 characters.
std::string date_text(Session& s, int t) { return edit_I(OBS_TO_DATE(s, t), 6); }

// One observation: date, "  DATA  =  " and the value in G14.4 (31 characters).
std::string value_line(Session& s, int col, int t) {
    return date_text(s, t) + "  DATA  =  " + edit_G(s.DATA_X(col, t), 14, 4);
}

// The window of a question: cut to 1..2000. NF and NOBS cover it before any value is
// asked; an empty window changes neither. The dates are offered from observation 1.
ObsWindow ask_entry_window(Session& s) {
    s.NS = 1;
    int first_code = 0, last_code = 0;
    ASK_DATES(s, first_code, last_code);
    ObsWindow w = window_from_codes(s, first_code, last_code);
    w.first = std::max(w.first, 1);
    w.last = std::min(w.last, MAXOBS);
    if (w.first <= w.last) {
        s.NF = w.last;
        s.NOBS = std::max(s.NOBS, w.last);
    }
    return w;
}

void change_value(Session& s, int col, int t) {
    int n = 0;
    for (int u = std::max(1, t - 4); u <= t; ++u) s.PROMPT_LINES(++n) = value_line(s, col, u);
    const std::string title = "DATA ENTRY FOR VARIABLE " + s.VAR_NAMES(col).str() + "PERIOD " + date_text(s, t);
    ASK_REAL(s, title, n, s.DATA_X(col, t));
}

// The walk that shows each value and asks "IS THIS OK Y/N".
void check_values(Session& s, int col, ObsWindow w) {
    for (int t = w.first; t <= w.last; ++t) {
        s.PROMPT_LINES(1) = value_line(s, col, t);
        s.PROMPT_LINES(2) = "IS THIS OK Y/N";
        FixedText<80> answer("Y");
        ASK_TEXT(s, "DATA ENTRY", 2, answer);
        if (answer == "Y" || answer == "y") continue;
        s.PROMPT_LINES(1) = "ENTER CORRECT VALUE ";
        ASK_REAL(s, "DATA ENTRY", 1, s.DATA_X(col, t));
    }
}

bool wants_check(Session& s) {
    return choose_line(s, "DO YOU WANT TO CHECK THE DATA", {"     NO", "     YES"}, 1) == 2;
}

}  // namespace

void enter_by_hand(Session& s) {
    if (free_columns(s) == 0) {
        show_message(s, "data entry by hand", {"      NO FREE COLUMN FOR A NEW VARIABLE"});
        return;
    }
    const int col = s.NVAR + 1;
    s.PROMPT_LINES(1) = "      WHAT IS THE VARIABLE NAME";
    s.PROMPT_LINES(2) = "         (<RETURN> FOR DATA MENU)";
    VarName name = s.VAR_NAMES(col);
    ASK_TEXT(s, "data entry by hand", 2, name);
    if (name.blank()) return;

    for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = MISSING_VALUE;
    s.VAR_NAMES(col) = name;
    s.NVAR = col;
    const ObsWindow w = ask_entry_window(s);
    for (int t = w.first; t <= w.last; ++t) {
        s.PROMPT_LINES(1) = " DATA ENTRY FOR VARIABLE " + name.str();
        s.PROMPT_LINES(2) = "ENTER DATA FOR PERIOD   " + date_text(s, t);
        double& v = s.DATA_X(col, t);
        v = 0.0;
        ASK_REAL(s, "DATA ENTRY", 2, v);
    }
    change_by_hand(s);
}

void change_by_hand(Session& s) {
    for (;;) {
        s.PROMPT_LINES(1) = "WHAT IS THE NAME OF THE VARIABLE TO BE CHANGED";
        s.PROMPT_LINES(2) = "         (<RETURN> FOR DATA MENU)";
        VarName name;
        ASK_TEXT(s, "CHANGE VARIABLE", 2, name);
        if (name.blank()) break;
        const int col = find_variable(s, name, std::min(s.NVAR, LAST_DATA_COL));
        if (col == 0) continue;

        const ObsWindow w = ask_entry_window(s);
        for (int t = w.first; t <= w.last; ++t) change_value(s, col, t);
        while (wants_check(s)) check_values(s, col, w);
    }
    s.NS = 1;
}

}  // namespace velta
