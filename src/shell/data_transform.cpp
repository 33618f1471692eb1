// The transformation menu and TRANSFORM_CALC. Every new column is checked against the
// free columns before anything is appended, and filled over all 2000 observations.
#include "shell/data_transform.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Used both as the message title and as the title of the abandon raised by TRANSFORM_CALC.
constexpr std::string_view TITLE = "DATA TRANSFORMATION";

// What the menu remembers between operations.
struct TransformState {
    double last_const = 0.0;  // the default of the next constant question
    VarName var2;             // the VAR2 answer of the last two-variable operation
};

using Column = std::vector<double>;  // observations 1..2000 at [0..1999]

// Every new column starts from this, so observations beyond NOBS, up to 2000, always end up
// missing.
Column missing_column() { return Column(MAXOBS, MISSING_VALUE); }

// Clamping keeps every loop over t within the 2000 entries of a Column and within DATA_X.
int observations(const Session& s) { return std::clamp(s.NOBS, 0, MAXOBS); }

// Observations TRANSFORM_CALC set missing, by reason.
struct Flagged {
    int invalid_log = 0;    // log of a value below TINY or missing
    int missing_input = 0;  // an input was missing
    int unholdable = 0;     // the result is not finite or lies above MISSING_LIMIT
};

// All reasons with a nonzero count share one window; when every count is zero nothing is shown.
void warn(Session& s, const Flagged& n) {
    std::vector<std::string> lines;
    if (n.invalid_log > 0) {
        lines.push_back("**************  WARNING  ********************");
        lines.push_back("ATTEMPT TO TAKE THE LOG OF AN INVALID NUMBER ");
        lines.push_back("AT" + edit_I(n.invalid_log, 5) + " OBSERVATIONS, NOW MISSING");
    }
    if (n.missing_input > 0) {
        lines.push_back("WARNING MISSING DATA FOR SOME OF THE PERIOD");
        lines.push_back("AT" + edit_I(n.missing_input, 5) + " OBSERVATIONS, NOW MISSING");
    }
    if (n.unholdable > 0)
        lines.push_back("RESULT TOO LARGE AT" + edit_I(n.unholdable, 5) + " OBSERVATIONS, NOW MISSING");
    if (!lines.empty()) show_message(s, TITLE, lines);
}

// ---- the menu's steps ---------------------------------------------------------------

void say(Session& s, std::string_view title, const std::string& line) { show_message(s, title, {line}); }

VarName ask_name(Session& s, std::string_view title, const char* prompt) {
    s.PROMPT_LINES(1) = prompt;
    VarName name;
    ASK_TEXT(s, title, 1, name);
    return name;
}

// Refuses (with a message) when fewer than `needed` columns are free.
bool room_for(Session& s, long needed) {
    // `needed` is a long because for lags it is the order the user typed, which may be large.
    if (needed <= free_columns(s)) return true;
    show_message(s, TITLE, {"ONLY" + edit_I(free_columns(s), 3) + " MORE VARIABLES CAN BE HELD",
                            "TRANSFORMATION ABANDONED"});
    return false;
}

// Appends a column named `name` holding `values`.
void append_column(Session& s, const VarName& name, const Column& values) {
    // Writes at NVAR+1 without checking room, so callers must call room_for first; `values` must
    // hold at least 2000 entries, and all 2000 are written so nothing is left over from an earlier
    // column.
    const int col = s.NVAR + 1;
    for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(col, t) = values[static_cast<std::size_t>(t - 1)];
    s.VAR_NAMES(col) = name;
    s.NVAR = col;
}

// Looks up VAR1 and VAR2 among the held variables, writing for each variable j the
// names compared with it and the columns found so far into the output file.
void look_up_pair(Session& s, const VarName& name1, const VarName& name2, int& v1, int& v2) {
    // Each match overwrites, so the last of equal names wins; a blank name never matches and
    // leaves its column at 0. Three records are traced per held variable.
    v1 = v2 = 0;
    auto record = [&s](FreeWriter& w) {
        for (const std::string& r : w.finish()) trace(s, r);
    };
    FreeWriter w;
    for (int j = 1; j <= held_variables(s); ++j) {
        const VarName& name_j = s.VAR_NAMES(j);
        if (!name1.blank() && name_j == name1) v1 = j;
        record(w.add(name1.str()).add(name_j.str()));
        if (!name2.blank() && name_j == name2) v2 = j;
        record(w.add(name2.str()).add(name_j.str()));
        record(w.add(v1).add(v2));
    }
}

// The new variable's name: asked again while it equals a held name; blank abandons.
std::optional<VarName> ask_new_name(Session& s) {
    for (;;) {
        // Looping lets the user retype a duplicate; only a blank name leaves without a name.
        const VarName name = ask_name(s, TITLE, "INPUT THE NAME OF THE NEW VARIABLE  ");
        if (name.blank()) return std::nullopt;
        if (find_variable(s, name, held_variables(s)) == 0) return name;
        say(s, TITLE, "*WARNING*  DUPLICATE VARIABLE NAME : ");
    }
}

// The name of lag k of a variable: its first seven characters without trailing
// blanks, then the digit k (9 for every lag above 9).
VarName lag_name(const VarName& of, int k) {
    // For example "INCOME  " with k=2 keeps "INCOME " and trims it, giving "INCOME2"; "CONSUMPT"
    // with k=1 gives "CONSUMP1".
    const std::string name = trim_right(of.str().substr(0, 7)) + static_cast<char>('0' + std::min(k, 9));
    return VarName(name);
}

void abandon_with_names(Session& s, const VarName& name1, const VarName& name2, const char* why) {
    FreeWriter w;
    for (const std::string& r : w.add(name1.str()).add(name2.str()).finish()) trace(s, r);
    show_message(s, TITLE, {why});
}

// Choices 1 to 8.
void compute_new_variable(Session& s, int op) {
    // The state lives in the session, so the VAR2 answer and the constant are kept from one menu
    // choice to the next.
    TransformState& st = s.state<TransformState>();
    const VarName name1 = ask_name(s, TITLE, "INPUT THE NAME OF VAR1 ");
    int v1 = 0, v2 = 0;
    double constant = 0.0;
    if (op <= OP_DIVIDE) {
        st.var2 = ask_name(s, TITLE, "INPUT THE NAME OF VAR2 ");
        s.PROMPT_LINES(1) = "INPUT THE VALUE OF THE CONST ";
        // The remembered constant is offered as the default, and the answer replaces it.
        ASK_REAL(s, TITLE, 1, st.last_const);
        constant = st.last_const;
        trace(s, Rec().X(1).text("USING OPERATION ").I(1, op).text(" WHERE VAR1 IS ").A(8, name1.str())
                     .text("AND VAR2 IS ").A(8, st.var2.str()).text(" + CONST = ").G(12, 4, constant).str());
        look_up_pair(s, name1, st.var2, v1, v2);
    } else {
        trace(s, Rec().X(1).text("USING OPERATION ").I(1, op).text(" WHERE VAR1 IS ").A(8, name1.str()).str());
        if (op == OP_LAG) {
            s.PROMPT_LINES(1) = "INPUT THE ORDER OF THE LAG ";
            ASK_INTEGER(s, TITLE, 1, v2);
        } else {
            // A nonzero value lets the check below pass for log, difference and exponent;
            // TRANSFORM_CALC reads V2 as a column only for operations 1 to 4.
            v2 = s.NVAR + 1;
        }
        v1 = find_variable(s, name1, held_variables(s));
    }

    // For one-variable operations the VAR2 shown is whatever an earlier operation left in the
    // state.
    if (v1 == 0 || (op != OP_LAG && v2 == 0))
        return abandon_with_names(s, name1, st.var2, "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED");
    if (op == OP_LAG && v2 < 1)
        return abandon_with_names(s, name1, st.var2, "THE ORDER OF THE LAG MUST BE 1 OR MORE");
    // A lag of order k needs k free columns, and every other operation needs one.
    if (!room_for(s, op == OP_LAG ? v2 : 1)) return;

    // Taken before appending, so it is the first of the columns appended below, which
    // TRANSFORM_CALC then fills.
    const int first_new = s.NVAR + 1;
    if (op == OP_LAG) {
        for (int k = 1; k <= v2; ++k) append_column(s, lag_name(s.VAR_NAMES(v1), k), missing_column());
    } else {
        // The name is asked only after room is known; a blank answer returns with nothing
        // appended.
        const auto name = ask_new_name(s);
        if (!name) return;
        trace(s, Rec().X(1).X(10).text("TO CREATE THE NEW VARIABLE ").A(8, name->str()).str());
        append_column(s, *name, missing_column());
    }
    TRANSFORM_CALC(s, op, v1, v2, first_new, constant);
}

void delete_variable(Session& s) {
    const VarName name = ask_name(s, "DELETE VARIABLE", "INPUT THE NAME OF THE VARIABLE TO BE DELETED ");
    const int i = find_variable(s, name, held_variables(s));
    if (i == 0) return say(s, "DELETE VARIABLE", "VARIABLE NAME NOT RECOGNISED");
    const int last = held_variables(s);
    // Shifts every later variable down one column. Deleting column 2 of 5 moves columns 3..5 to
    // 2..4.
    for (int j = i; j < last; ++j) {
        s.VAR_NAMES(j) = s.VAR_NAMES(j + 1);
        for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(j, t) = s.DATA_X(j + 1, t);
    }
    // The freed column holds no variable, and no values for the next one to inherit.
    s.VAR_NAMES(last) = "";
    for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(last, t) = MISSING_VALUE;
    s.NVAR = last - 1;
    // A dependent variable above the deleted one moves down with it: deleting column 2 with DEPVAR
    // 5 leaves DEPVAR 4.
    if (i < s.DEPVAR) --s.DEPVAR;
}

// ---- trend, seasonal, dummy -------------------------------------------------------------

// Zero over 1..NOBS, missing beyond.
Column zero_column(const Session& s) {
    Column c = missing_column();
    // With NOBS 3 the column starts 0, 0, 0 and is missing from observation 4 on.
    std::fill_n(c.begin(), observations(s), 0.0);
    return c;
}

void create_trend(Session& s) {
    Column c = missing_column();
    for (int t = 1; t <= observations(s); ++t) c[static_cast<std::size_t>(t - 1)] = t;
    append_column(s, "TIME", c);
}

void create_seasonal(Session& s) {
    // A step below 1 would make the loop below run forever or run backwards.
    if (s.FREQ < 1) return say(s, TITLE, "THE FREQUENCY OF THE DATA MUST BE 1 OR MORE");
    Column c = zero_column(s);
    // With FREQ 4 and NOBS 10 the ones fall at observations 1, 5 and 9, and the rest of 1..10
    // stays zero.
    for (long t = 1; t <= observations(s); t += s.FREQ) c[static_cast<std::size_t>(t - 1)] = 1.0;
    append_column(s, "SEAS", c);
}

void create_dummy(Session& s) {
    const VarName name = ask_name(s, "CREATE DUMMY", "ENTER THE NAME OF THE NEW DUMMY ");
    if (name.blank()) return;
    append_column(s, name, zero_column(s));
    // After append_column the new dummy is the last held column.
    const int col = s.NVAR;
    for (;;) {
        s.PROMPT_LINES(1) = "ENTER THE DATE FOR A NON ZERO VALUE  ";
        s.PROMPT_LINES(2) = " <RETURN> TO FINISH";
        int code = 0;
        ASK_INTEGER(s, "CREATE DUMMY", 2, code);
        // Enter leaves the code at 0, which ends the loop.
        if (code == 0) return;
        const int t = DATE_TO_OBS(s, code);
        // Dates outside 1..NOBS are refused, so the cell written below always lies inside the
        // data.
        if (t < 1 || t > observations(s)) {
            say(s, "CREATE DUMMY", "THE DATE LIES OUTSIDE THE DATA");
            continue;
        }
        s.PROMPT_LINES(1) = "ENTER THE VALUE FOR THE DUMMY ";
        // The answer goes straight into the data cell, with its current value offered as the
        // default.
        ASK_REAL(s, "CREATE DUMMY", 1, s.DATA_X(col, t));
    }
}

void create_series(Session& s) {
    const int choice = choose_line(s, "DO YOU WISH TO CREATE A", {" TIME TREND", " A SEASONAL VARIABLE", " A DUMMY"}, 1);
    if (choice < 1 || choice > 3) return say(s, "oops", "ILLEGAL OPERATION NUMBER");
    // Room is checked once here for all three kinds, each of which appends one column.
    if (!room_for(s, 1)) return;
    if (choice == 1) create_trend(s);
    else if (choice == 2) create_seasonal(s);
    else create_dummy(s);
}

}  // namespace

// Validates the operation and the columns first, then computes every result into local columns
// that start all missing, counting each observation it sets missing by reason, and only then
// copies them into the data set and shows one warning. The helpers x, held and at are shared by
// all cases: x reads the data, held turns a non-finite or too large result into MISSING_VALUE and
// counts it, and at maps observation t to index t-1.
void TRANSFORM_CALC(Session& s, int OP, int V1, int V2, int NEW, double CONST) {
    // Any unknown operation falls back to addition, as the enum's comment promises.
    if (OP < OP_ADD || OP > OP_EXP) OP = OP_ADD;
    const long ncols = OP == OP_LAG ? V2 : 1;
    const auto data_col = [](long c) { return c >= 1 && c <= MAXVAR; };
    // V2 is checked as a column only for operations 1 to 4; for a lag it is the count of new
    // columns, which must all end at or below LAST_DATA_COL.
    if (!data_col(V1) || (OP <= OP_DIVIDE && !data_col(V2)) || ncols < 1 || NEW < 1 ||
        NEW + ncols - 1 > LAST_DATA_COL)
        throw CommandAbandoned{std::string(TITLE), {"THE NEW VARIABLE WOULD LIE OUTSIDE THE DATA SET",
                                                    "TRANSFORMATION ABANDONED"}};

    const int nobs = observations(s);
    const auto x = [&s](int col, int t) { return s.DATA_X(col, t); };
    Flagged n;
    const auto held = [&n](double r) {
        if (std::isfinite(r) && !is_missing(r)) return r;
        ++n.unholdable;
        return MISSING_VALUE;
    };
    std::vector<Column> out(static_cast<std::size_t>(ncols), missing_column());
    Column& r = out.front();
    const auto at = [](int t) { return static_cast<std::size_t>(t - 1); };

    switch (OP) {
    case OP_LAG:
        // For k=2 and NOBS 5 the second new column gets x(V1,1..3) at observations 3..5, while 1
        // and 2 stay missing; missing inputs are copied as they are and not counted.
        for (int k = 1; k <= ncols; ++k)
            for (int t = k + 1; t <= nobs; ++t) out[at(k)][at(t)] = x(V1, t - k);
        break;
    case OP_LOG:
        for (int t = 1; t <= nobs; ++t) {
            const double v = x(V1, t);
            // A value above MISSING_LIMIT is taken as missing and counted with the invalid logs.
            if (v < TRANSFORM_TINY || v > MISSING_LIMIT) ++n.invalid_log;
            else r[at(t)] = held(std::log(v));
        }
        break;
    case OP_EXP:
        for (int t = 1; t <= nobs; ++t) {
            if (is_missing(x(V1, t))) ++n.missing_input;
            else r[at(t)] = held(std::exp(x(V1, t)));
        }
        break;
    case OP_DIFFERENCE:
        for (int t = 2; t <= nobs; ++t) {
            if (is_missing(x(V1, t)) || is_missing(x(V1, t - 1))) ++n.missing_input;
            else r[at(t)] = held(x(V1, t) - x(V1, t - 1));
        }
        break;
    default: {
        // Written with a negation so that a NaN constant also counts as tiny. With CONST 0
        // multiplication uses c=1, giving a*b, and addition and subtraction use c=0.
        const bool tiny = !(std::fabs(CONST) > TRANSFORM_TINY);
        const double c = !tiny ? CONST : (OP <= OP_SUBTRACT ? 0.0 : 1.0);
        for (int t = 1; t <= nobs; ++t) {
            const double a = x(V1, t), b = x(V2, t);
            if (is_missing(a) || is_missing(b)) {
                ++n.missing_input;
                continue;
            }
            switch (OP) {
            case OP_SUBTRACT: r[at(t)] = held(a - b + c); break;
            case OP_MULTIPLY: r[at(t)] = held(a * b * c); break;
            // A near-zero divisor gives 0.0 and is not counted in any warning.
            case OP_DIVIDE: r[at(t)] = std::fabs(b) > TRANSFORM_TINY ? held(a * c / b) : 0.0; break;
            default: r[at(t)] = held(a + b + c); break;
            }
        }
    }
    }

    // All 2000 rows of each new column are copied only after every result has been computed.
    for (long k = 0; k < ncols; ++k)
        for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(NEW + k, t) = out[static_cast<std::size_t>(k)][at(t)];
    warn(s, n);
}

void TRANSFORM_MENU(Session& s) {
    for (;;) {
        const int choice = choose_line(s, "THE FOLLOWING OPERATIONS MAY BE PERFORMED, ESC TO FINISH",
                                       {" NEWVAR=VAR1+VAR2+CONST    ADDITION", " NEWVAR=VAR1-VAR2+CONST    SUBTRACTION",
                                        " NEWVAR=VAR1*VAR2*CONST    MULTIPLICATION",
                                        " NEWVAR=CONST*VAR1/VAR2    DIVISION", " NEWVAR=LOGe(VAR1)         LOG",
                                        " NEWVAR=VAR1 [LAGGED]      LAG", " NEWVAR=VAR1-VAR1 [LAGGED] DIFFERENCE",
                                        " NEWVAR=EXP(VAR1)          EXPONENT", " DELETE A VARIABLE",
                                        " CREATE SEASONAL ,TREND OR DUMMY"},
                                       7);
        // Choice 0 is the cancel that ends the menu; after any other choice the menu is shown
        // again.
        if (choice == 0) return;
        if (choice >= 1 && choice <= 8) compute_new_variable(s, choice);
        else if (choice == 9) delete_variable(s);
        else if (choice == 10) create_series(s);
        else say(s, "oops", "ILLEGAL OPERATION NUMBER");
    }
}

}  // namespace velta
