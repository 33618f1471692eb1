// The set-up of one model, in the order the user meets its dialogs. The lists start
// empty for every model; past the constant questions only a known dependent name and
// the END command of both lists lead on, and a blank answer to the dates or the
// dependent leaves the command.
#include <cmath>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "regression/least_squares.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/sample_check.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"
#include "tvp/report.hpp"
#include "tvp/state.hpp"
#include "tvp/tvp.hpp"

namespace velta {
namespace {

constexpr const char* NOT_FOUND = "VARIABLE NAME NOT FOUND IN VARIABLE LIST";

struct Counts {
    int NSTOCH = 0, NFIX = 0;
};

// The sample, asked until it is acceptable; false when the first date is left blank.
// An end point at observation 1000 is refused as the other out-of-range answers are.
bool ask_sample(Session& s) {
    for (;;) {
        s.PROMPT_LINES(1) = "TIME VARYING PARAMETER REGRESSION";
        SHOW_MESSAGE(s, "KALMAN FILTER", 1);
        int first = 0, last = 0;
        ASK_DATES(s, first, last);
        if (first == 0) return false;
        const int ns = DATE_TO_OBS(s, first), nf = DATE_TO_OBS(s, last);
        if (ns >= 1 && ns <= s.NOBS && nf >= 1 && nf <= s.NOBS && nf > ns && ns != 1000 && nf != 1000) {
            s.NS = ns;
            s.NF = nf;
            return true;
        }
    }
}

// The dependent variable (columns 1..NVAR); false when the answer is blank.
bool ask_dependent(Session& s) {
    for (;;) {
        s.PROMPT_LINES(1) = "INPUT THE NAME OF THE DEPENDENT VARIABLE  ";
        VarName name;
        ASK_TEXT(s, TVP_TITLE, 1, name);
        if (name.blank()) return false;
        if (int col = find_variable(s, name, s.NVAR)) {
            s.DEPVAR = col;
            return true;
        }
        show_message(s, "OOOOOPS", {"VARIABLE NAME NOT RECOGNISED"});
    }
}

// One showing of the list dialog: the command and the names typed. A line that cannot
// be read is refused with a message and offered again as typed. No name counts as one
// blank name.
struct Typed {
    std::string command;
    int count = 0;
    Array1<VarName> names{MAX_PARSED};
    Array1<int> lags{MAX_PARSED, 0};
};
Typed ask_list(Session& s, int nprompt, Vec1<const int> list, int count, Vec1<const int> lags) {
    Typed t;
    for (bool keep_line = false;;) {
        if (!keep_line) s.WINDOW_TITLE = "";
        EDIT_VAR_LIST(s, TVP_TITLE, nprompt, t.command, s.WINDOW_TITLE, list, count, {lags});
        int err = 0;
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, s.WINDOW_TITLE.str(), t.count, t.names, t.lags, err, &rest, &unread);
        keep_line = !list_line_read(s, TVP_TITLE, err, unread);  // offered again as typed
        if (keep_line) continue;
        // Names past the eighth are named as not taken (a line of END is not applied).
        if (t.command.find_first_not_of(' ') != std::string::npos)
            list_line_taken(s, TVP_TITLE, t.count, t.names, t.lags, rest, ListLags::taken);
        break;
    }
    if (t.count == 0) {
        t.count = 1;
        t.names(1) = "";
        t.lags(1) = 0;
    }
    return t;
}

bool is_end(const std::string& command) { return command.find_first_not_of(' ') == std::string::npos; }

// One of the two regressor lists and what its dialog says. Entry i of the list is data
// column cols(i) at lag REG_LAG(lag_base + i); the list has n entries.
struct RegressorList {
    std::vector<const char*> prompts;
    Array1<int>& cols;
    int lag_base;
    int& n;
    int others;        // the model's parameters outside this list
    const char* full;  // the message when the model would pass TVP_MAXPAR parameters
    int columns;       // names are looked up in data columns 1..columns
};

// Edits a list until END: ADD and DEL of the names typed, in the order typed.
void edit_list(Session& s, const RegressorList& l) {
    for (;;) {
        int nprompt = 0;
        for (const char* p : l.prompts) s.PROMPT_LINES(++nprompt) = p;
        Typed t = ask_list(s, nprompt, l.cols.view(), l.n, Vec1<const int>(s.REG_LAG.data() + l.lag_base, l.n));
        for (int k = 1; k <= t.count; ++k) {
            if (is_end(t.command)) return;
            if (t.command == "ADD") {
                if (l.n + l.others >= TVP_MAXPAR) {
                    show_message(s, "SORRY", {l.full});
                    break;
                }
                if (int col = find_variable(s, t.names(k), l.columns)) {
                    if (auto outside = lag_outside_data(s, t.names(k).str(), t.lags(k)); !outside.empty()) {
                        show_message(s, "OOOOOPS", outside);
                        continue;
                    }
                    ++l.n;
                    l.cols(l.n) = col;
                    s.REG_LAG(l.lag_base + l.n) = t.lags(k);
                } else {
                    show_message(s, "OOOOOPS", {NOT_FOUND});
                }
            } else if (t.command == "DEL") {
                int m = 0;
                for (int i = 1; i <= l.n; ++i)
                    if (s.VAR_NAMES(l.cols(i)) == t.names(k) && s.REG_LAG(l.lag_base + i) == t.lags(k)) m = i;
                if (m == 0) {
                    show_message(s, "OOOOOPS", {NOT_FOUND});
                    continue;
                }
                for (int i = m; i < l.n; ++i) {
                    l.cols(i) = l.cols(i + 1);
                    s.REG_LAG(l.lag_base + i) = s.REG_LAG(l.lag_base + i + 1);
                }
                --l.n;
            } else {
                show_message(s, "OOOOOPS", {"INVALID COMMAND"});
            }
        }
    }
}

// The stochastic list, entries 1..NSTOCH of the regression list; any column may be
// named, the constant's too.
void edit_stochastic_list(Session& s, Counts& c) {
    edit_list(s, {{"INDEPENDENT VARIABLES LIST             ", "YOU MAY ADD OR DELETE VARIABLES        ",
                   "eg.  type <ADD VAR1 VAR2(-1)...>       ", "WHEN YOU ARE FINISHED PRESS <ENTER>    "},
                  s.REG_VAR,
                  0,
                  c.NSTOCH,
                  s.STOCH_TREND(),
                  "MAXIMUM NUMBER OF VARIABLES EXCEEDED",
                  MAXVAR});
}

// The fixed list: FIXED_VAR(1..NFIX), their lags in REG_LAG(NSTOCH + 1 ..); names
// among the variables read.
void edit_fixed_list(Session& s, Counts& c) {
    edit_list(s, {{"THE DETERMINISTIC INDEPENDENT VARIABLES    ", "YOU MAY NOW ADD OR DELETE VARIABLES        ",
                   "WHEN YOU ARE FINISHED PRESS <ENTER>        "},
                  s.FIXED_VAR(),
                  c.NSTOCH,
                  c.NFIX,
                  c.NSTOCH + s.STOCH_TREND(),
                  "MAXIMUM NUMBER OF VARIABLES EXCEEDED    ",
                  s.NVAR});
}

// The heading of the report and the start regression by OLS over NS..NF.
void start_regression(Session& s) {
    OPEN_RESULTS_FILE(s);
    report(s, "1");
    report(s, edit_X(5) + " STOCHASTIC REGRESSION");
    report(s, edit_X(5) + " *********************");
    report(s, "");
    report(s, Rec().X(6).text("NUMBER OF RHS VARIABLES=").I(4, s.NREG).str());
    report(s, Rec().X(6).text("NUMBER OF OBSERVATIONS =").I(4, s.NF - s.NS + 1).str());
    report(s, Rec()
                  .X(6)
                  .text("SAMPLE ")
                  .I(6, OBS_TO_DATE(s, s.NS))
                  .text(" TO")
                  .I(6, OBS_TO_DATE(s, s.NF))
                  .text(" USED FOR ESTIMATION ")
                  .str());
    report(s, "");
    report(s, " DETERMINISTIC REGRESSION BY OLS");
    tvp_ls::REG_MOMENTS(s, s.NREG1);
    tvp_ls::OLS_SWEEP(s);
    tvp_ls::OLS_TABLE(s);
}

// Start values: the stochastic coefficients' variance factors (X'X)^-1 (i,i), the OLS
// coefficients of the fixed regressors; the trend splits the constant's factor.
void start_values(Session& s, TvpState& st, const Counts& c, int& NSTATE) {
    const double d = static_cast<double>(s.NF - s.NS + 1 - s.NREG);
    const double rss = s.SWEPT_MOM(s.NREG1, s.NREG1);
    for (int i = 1; i <= s.NREG; ++i) {
        const double se = std::sqrt(rss * s.SWEPT_MOM(i, i) / d);
        if (i <= c.NSTOCH) {
            st.TVP_PAR(i) = se * se / (s.SER * s.SER);
            st.TVP_PNAME(i) = s.VAR_NAMES(s.REG_VAR(i));
        } else {
            st.TVP_PAR(i) = s.SWEPT_MOM(i, s.NREG1);
            st.TVP_PNAME(i) = s.VAR_NAMES(s.FIXED_VAR()(i - c.NSTOCH));
        }
    }
    NSTATE = c.NSTOCH;
    if (s.STOCH_TREND() == 1) {
        for (int i = s.NREG; i >= 2; --i) {
            st.TVP_PAR(i + 1) = st.TVP_PAR(i);
            st.TVP_PNAME(i + 1) = st.TVP_PNAME(i);
        }
        st.TVP_PNAME(2) = "TREND";
        st.TVP_PAR(2) = 0.5 * st.TVP_PAR(1);
        st.TVP_PAR(1) = 0.5 * st.TVP_PAR(1);
        NSTATE = c.NSTOCH + 1;
    }
}

// What the model needs before its start regression: a regressor, a level for a trend,
// no missing or undefined value in the sample, more likelihood periods (t1 = NS + NPAR
// + 3 .. NF) than parameters and scale, and a dependent that varies.
bool model_acceptable(Session& s, const Counts& c) {
    const int npar = c.NSTOCH + s.STOCH_TREND() + c.NFIX;
    if (c.NSTOCH + c.NFIX == 0) {
        show_message(s, "SORRY", {"THE MODEL HAS NO REGRESSOR"});
        return false;
    }
    if (s.STOCH_TREND() == 1 && c.NSTOCH == 0) {  // a slope with no level to move
        show_message(s, "SORRY", {"THE STOCHASTIC TREND NEEDS A STOCHASTIC LEVEL", "ON THE FIRST ENTRY OF THE LIST"});
        return false;
    }
    std::vector<SeriesAtLag> series{{s.DEPVAR, 0}};
    for (int i = 1; i <= s.NREG; ++i) series.push_back({s.REG_VAR(i), s.REG_LAG(i)});
    SampleRefusal why = unusable_value(s, series, s.NS, s.NF);
    if (!why) why = too_few_periods(s, s.NS + npar + 3, s.NF, 1, npar, s.NS);
    if (!why) why = does_not_vary(s, "THE DEPENDENT VARIABLE", s.DEPVAR, s.NS, s.NF);
    if (why) {
        show_message(s, "SORRY", *why);
        return false;
    }
    return true;
}

// One model from the opening message to the estimate; false when the user left it.
bool one_model(Session& s) {
    TvpState& st = s.state<TvpState>();
    if (!ask_sample(s)) return false;

    const int stoch_const = tvp_choose(s, TVP_TITLE, {"INCLUDE A STOCHASTIC CONSTANT", "NO STOCHASTIC CONSTANT       "}, 1, 0);
    if (stoch_const == 0) return false;
    Counts c;
    s.STOCH_TREND() = 0;
    if (stoch_const == 1) {
        c.NSTOCH = 1;
        s.REG_VAR(1) = CNST_COL;
    }
    s.REG_LAG(1) = 0;
    if (stoch_const == 1) {
        const int trend = tvp_choose(s, TVP_TITLE, {"INCLUDE A STOCHASTIC TREND      ", "NO STOCHASTIC TREND             "}, 1, 0);
        if (trend == 0) return false;
        if (trend == 1) s.STOCH_TREND() = 1;
    }
    if (!ask_dependent(s)) return false;
    edit_stochastic_list(s, c);

    if (stoch_const != 1 &&
        tvp_choose(s, TVP_TITLE, {"INCLUDE A DETERMINISTIC CONSTANT      ", "NO CONSTANT REQUIRED                  "}, 1, 1) == 1) {
        if (c.NSTOCH + s.STOCH_TREND() >= TVP_MAXPAR) {
            show_message(s, "SORRY", {"MAXIMUM NUMBER OF VARIABLES EXCEEDED", "THE CONSTANT IS NOT INCLUDED"});
        } else {
            c.NFIX = 1;
            s.FIXED_VAR()(1) = CNST_COL;
            s.REG_LAG(c.NSTOCH + 1) = 0;
        }
    }
    edit_fixed_list(s, c);

    for (int j = 1; j <= c.NFIX; ++j) s.REG_VAR(c.NSTOCH + j) = s.FIXED_VAR()(j);
    s.NREG1 = c.NSTOCH + c.NFIX + 1;
    s.REG_VAR(s.NREG1) = s.DEPVAR;
    s.REG_LAG(s.NREG1) = 0;
    s.NREG = s.NREG1 - 1;
    if (!model_acceptable(s, c)) return true;

    start_regression(s);
    int NSTATE = 0;
    start_values(s, st, c, NSTATE);
    const int NPAR = NSTATE + c.NFIX;
    s.NREG1 = NSTATE;
    s.NLEAD_PAR() = NSTATE;
    int NFIX = c.NFIX;
    TVP_ESTIMATE(s, st.TVP_PAR.view(), NPAR, s.NLEAD_PAR(), NFIX, st.TVP_PNAME.view());
    return true;
}

}  // namespace

void TVP_MAIN(Session& s) {
    s.HELP_FILE = "TIM.HLP";
    for (;;) {
        if (!one_model(s)) return;
        if (tvp_choose(s, TVP_TITLE, {"ESTIMATE ANOTHER TIME VARYING MODEL", "RETURN TO MAIN MENU                "}, 2, 2) !=
            1)
            return;
    }
}

}  // namespace velta
