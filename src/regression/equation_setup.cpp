// The set-up dialogs of an equation, in the order the user meets them. Every
// question that waits for an acceptable answer can be left with a blank answer.
#include "regression/equation_setup.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "regression/iv.hpp"
#include "regression/list_text.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr const char* TITLE = "REGRESSION ANALYSIS";
constexpr int IV = 2;

void set_prompts(Session& s, std::initializer_list<const char*> lines) {
    int i = 0;
    for (const char* l : lines) s.PROMPT_LINES(++i) = l;
}

// Why observations ns..nf cannot be a regression sample, as message lines; empty when
// they can: within the data, and at least two observations.
std::vector<std::string> sample_fault(Session& s, int ns, int nf) {
    std::vector<std::string> fault = period_fault(s, ns, nf);
    if (fault.empty() && nf == ns) fault = {"THE SAMPLE NEEDS AT LEAST TWO OBSERVATIONS"};
    return fault;
}

// The sample of a new regression, asked again with a message while it cannot be one.
// False when the first date is left blank.
bool ask_sample(Session& s, RegressionState& r) {
    for (;;) {
        reset_regression_module(s, r);
        r.NO_REG_YET = 0;
        int first = 0, last = 0;
        ASK_DATES(s, first, last);
        if (first == 0) return false;
        const int ns = DATE_TO_OBS(s, first), nf = DATE_TO_OBS(s, last);
        const std::vector<std::string> fault = sample_fault(s, ns, nf);
        if (fault.empty()) {
            s.NS = ns;
            s.NF = nf;
            return true;
        }
        show_message(s, TITLE, fault);
    }
}

// A menu of prompt lines with a default; Cancel gives `on_cancel`.
int choose(Session& s, std::initializer_list<const char*> lines, const char* title, int on_cancel) {
    set_prompts(s, lines);
    int choice = on_cancel;
    CHOOSE_LINE(s, static_cast<int>(lines.size()), choice, title);
    return choice == 0 ? on_cancel : choice;
}

// A name of a held variable (columns 1..NVAR, the last match), asked until it is known.
// 0 when the answer is blank.
int ask_dependent(Session& s, const char* prompt, std::string_view title, const char* not_found_title) {
    for (;;) {
        s.PROMPT_LINES(1) = prompt;
        FixedText<8> name;
        ASK_TEXT(s, title, 1, name);
        if (name.blank()) return 0;
        if (int col = find_variable(s, name, s.NVAR)) return col;
        show_message(s, not_found_title, {"VARIABLE NAME NOT RECOGNISED"});
    }
}

// Lag slots beyond the list hold 0: an entry added later starts unlagged, and the
// report's test for a static equation finds no lag of an entry that is gone.
void clear_lags_beyond_list(Session& s) {
    for (int i = std::max(s.NREG1, 0) + 1; i <= MAXLIST; ++i) s.REG_LAG(i) = 0;
}

// ---- the regressor list -----------------------------------------------------------

bool list_full(Session& s, int adding) {
    if (static_cast<long long>(s.NREG1) + adding <= MAX_REGRESSORS) return false;  // any typed count
    show_message(s, TITLE, {"THE LIST HOLDS AT MOST " + std::to_string(MAX_REGRESSORS) + " REGRESSORS"});
    return true;
}

// Appends `name` at `lag` (the lag is kept as the slot holds it when `set_lag` is
// false). False, with the list as before, when no column has that name.
bool add_entry(Session& s, const VarName& name, int lag, bool set_lag) {
    const int col = find_variable(s, name, MAXVAR);
    if (col == 0) {
        show_message(s, TITLE, {"VARIABLE NAME TO BE ADDED NOT FOUND", "     IN VARIABLE LIST"});
        return false;
    }
    // The dependent unlagged on its own right-hand side is an exact fit, never an equation.
    if (col == s.DEPVAR && (!set_lag || lag == 0)) {
        show_message(s, TITLE, {name.trimmed() + " IS THE DEPENDENT VARIABLE:", "IT IS NOT ADDED AS A REGRESSOR",
                                set_lag ? "A LAG OF IT MAY BE ADDED, eg. " + name.trimmed() + "(-1)"
                                        : "A LAG OF IT CAN BE MADE WITH Data/Transform (LAG)"});
        return false;
    }
    ++s.NREG1;
    s.REG_VAR(s.NREG1) = col;
    if (set_lag) s.REG_LAG(s.NREG1) = lag;
    return true;
}

void delete_entry(Session& s, const VarName& name, int lag) {
    int m = 0;
    if (!name.blank())
        for (int i = 1; i <= s.NREG1; ++i)
            if (s.REG_VAR(i) >= 1 && s.REG_VAR(i) <= MAXVAR && s.VAR_NAMES(s.REG_VAR(i)) == name && s.REG_LAG(i) == lag)
                m = i;
    if (m == 0) {
        show_message(s, TITLE, {"VARIABLE NAME TO BE DELETED NOT FOUND", "     IN VARIABLE LIST"});
        return;
    }
    for (int i = m; i < s.NREG1; ++i) {
        s.REG_VAR(i) = s.REG_VAR(i + 1);
        s.REG_LAG(i) = s.REG_LAG(i + 1);
    }
    s.REG_LAG(s.NREG1) = 0;
    --s.NREG1;
}

// The lag length of a VAR block, asked until it is 1 or more; 0 (a blank answer) when
// the user leaves the question.
int ask_var_length(Session& s) {
    for (;;) {
        s.PROMPT_LINES(1) = "ENTER THE LAG LENGTH OF THE VAR";
        int p = 4;
        ASK_INTEGER(s, TITLE, 1, p);
        if (p >= 1 || p == 0) return p;
    }
}

// A block of lags -1..-p of one variable.
void add_var_block(Session& s, const VarName& name, int p) {
    if (list_full(s, p)) return;
    if (!add_entry(s, name, -1, true)) return;
    const int col = s.REG_VAR(s.NREG1);
    for (int lag = -2; lag >= -p; --lag) {
        ++s.NREG1;
        s.REG_VAR(s.NREG1) = col;
        s.REG_LAG(s.NREG1) = lag;
    }
}

}  // namespace

void reset_regression_module(Session& s, RegressionState& r) {
    s.SWEPT_MOM.fill(0.0);
    s.REG_LAG.fill(0);
    r.DATA_FIRST_DATE = OBS_TO_DATE(s, 1);
    r.DATA_LAST_DATE = OBS_TO_DATE(s, s.NOBS);
    r.ACF_LAGS = 32;
    r.RESERVED_COLS = 8;
    r.EQ_NO = 1;
}

void edit_regressor_list(Session& s, RegressionState& r) {
    const bool ols = r.EST_METHOD != IV;
    for (bool keep_line = false;;) {
        set_prompts(s, {"YOU MAY NOW ADD OR DELETE VARIABLES", "eg. simply type <VAR1 VAR2 etc.>",
                        "WHEN YOU ARE FINISHED CHOOSE <END>", "laggs may be included by adding brackets",
                        "eg.  VAR1(-1) VAR2 VAR3(-4)", "TO SET UP A VAR USE THE VAR OPTION"});
        if (!keep_line) s.WINDOW_TITLE = "";
        keep_line = false;
        std::string command;
        EDIT_VAR_LIST(s, TITLE, ols ? 6 : 3, command, s.WINDOW_TITLE, s.REG_VAR.view(), s.NREG1,
                      {s.REG_LAG.view(), true});
        trace(s, s.WINDOW_TITLE.trimmed());

        int count = 0, err = 0;
        Array1<VarName> names(MAX_PARSED);
        Array1<int> lags(MAX_PARSED, 0);
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, s.WINDOW_TITLE, count, names, lags, err, &rest, &unread);
        if (!list_line_read(s, TITLE, err, unread)) {
            keep_line = true;
            continue;
        }
        if (count == 0) count = 1;  // a line without names stands for one blank name

        if (command == "   ") return;
        // Under I.V. the list is unlagged: a typed lag is refused rather than dropped.
        if (!list_line_taken(s, TITLE, count, names, lags, rest, ols ? ListLags::taken : ListLags::refused)) {
            keep_line = true;
            continue;
        }
        const int p = command == "VAR" ? ask_var_length(s) : 0;
        if (command == "VAR" && p == 0) continue;
        for (int k = 1; k <= count; ++k) {
            if (command == "ADD") {
                if (!list_full(s, 1)) add_entry(s, names(k), lags(k), ols);
            } else if (command == "DEL") {
                delete_entry(s, names(k), lags(k));
            } else if (command == "VAR") {
                add_var_block(s, names(k), p);
            } else {
                show_message(s, TITLE, {"         OOOOPS", "INVALID COMMAND"});
            }
        }
    }
}

bool new_regression(Session& s, RegressionState& r, int& choice) {
    if (!ask_sample(s, r)) {
        r.NO_REG_YET = 1;
        return false;
    }
    r.EQ_NO = 1;
    r.PRINT_COV = 1;
    r.EST_METHOD = choose(s, {" OLS", " I.V."}, "ESTIMATION TECHNIQUE", 1);
    choice = choose(s, {"INCLUDE CONSTANT", "NO CONSTANT"}, "CONSTANT", 1) == 2 ? 0 : 1;
    r.CONST_CHOSEN = choice == 1 ? 1 : 0;
    r.NINSTR = 1;
    r.NENDOG = 0;
    r.INSTR_FILLED = 0;
    s.NREG1 = r.CONST_CHOSEN;

    s.WINDOW_TITLE = TITLE;
    s.PROMPT_LINES(1) = "HOW MANY OBSERVATIONS FOR STABILITY TESTS";
    int nfore = 0;
    ASK_INTEGER(s, TITLE, 1, nfore);
    if (nfore < 0) nfore = 0;
    if (s.NF - nfore - s.NREG1 < 1) nfore = 0;
    r.NFORE = nfore;
    s.NF -= r.NFORE;

    if (r.CONST_CHOSEN == 1) {
        s.REG_VAR(1) = CNST_COL;
        s.REG_LAG(1) = 0;
    }
    clear_lags_beyond_list(s);
    const int dep = ask_dependent(s, "INPUT THE NAME OF THE DEPENDENT VARIABLE", s.WINDOW_TITLE.str().substr(0, 20),
                                  "Oooops");
    if (dep == 0) {
        r.NO_REG_YET = 1;
        return false;
    }
    s.DEPVAR = dep;

    edit_regressor_list(s, r);
    if (r.EST_METHOD == IV) iv_lists(s, r);
    return true;
}

bool adapt_regression(Session& s, RegressionState& r) {
    if (r.NO_REG_YET == 1) {
        show_message(s, " OH DEAR ", {" YOU MUST FIRST START A NEW REGRESSION "});
        return false;
    }
    s.NREG1 = std::max(s.NREG1 - 1, 0);  // the dependent leaves the list
    clear_lags_beyond_list(s);

    for (bool editing = true; editing;) {
        switch (choose(s, {"THE ESTIMATION PERIOD", "THE PERIOD FOR FORECASTING TESTS", "THE DEPENDENT VARIABLE",
                           " continue"},
                       TITLE, 4)) {
        case 1:
            for (;;) {
                int first = 0, last = 0;
                ASK_DATES(s, first, last);
                if (first == 0) {
                    editing = false;
                    break;
                }
                const int ns = DATE_TO_OBS(s, first), end = DATE_TO_OBS(s, last);
                const int nf = end - r.NFORE;
                if (ns == 1000 || end == 1000) continue;
                if (const std::vector<std::string> fault = sample_fault(s, ns, nf); !fault.empty()) {
                    std::vector<std::string> lines = fault;
                    if (r.NFORE > 0)
                        lines.push_back(Rec().text("(THE LAST").I(4, r.NFORE).text(" ARE KEPT FOR STABILITY TESTS)").str());
                    show_message(s, TITLE, lines);
                    continue;
                }
                s.NS = ns;
                s.NF = nf;
                break;
            }
            break;
        case 2: {
            s.PROMPT_LINES(1) = Rec().text("CURRENT FORECASTING PERIOD IS ").I(4, r.NFORE).str();
            s.PROMPT_LINES(2) = " ENTER THE NEW NUMBER OF PERIODS";
            int nfore = r.NFORE;
            ASK_INTEGER(s, TITLE, 2, nfore);
            if (nfore >= 0 && static_cast<long long>(s.NF) + r.NFORE - nfore < s.NS) {
                show_message(s, TITLE, {"THE ESTIMATION PERIOD WOULD END BEFORE IT STARTS",
                                        "THE FORECASTING PERIOD IS KEPT AT" + edit_I(r.NFORE, 5)});
                break;
            }
            s.NF += r.NFORE;
            if (nfore >= 0) r.NFORE = nfore;
            s.NF -= r.NFORE;
            break;
        }
        case 3:
            if (int dep = ask_dependent(s, "INPUT THE NEW DEPENDENT VARIABLE", TITLE, "OOOOPS")) {
                if (int i = unlagged_entry(s, dep, s.NREG1)) {
                    show_message(s, TITLE, {entry_label(s, i) + " STANDS ON THE REGRESSOR LIST:",
                                            "IT CANNOT BE THE DEPENDENT VARIABLE TOO",
                                            "DELETE IT FROM THE LIST FIRST"});
                    break;
                }
                s.DEPVAR = dep;
            }
            break;
        default:
            editing = false;
            break;
        }
    }
    edit_regressor_list(s, r);
    if (r.EST_METHOD == IV) iv_lists(s, r);
    return true;
}

}  // namespace velta
