// Two-stage least squares through the regression's own moment matrix and sweep: one
// OLS per endogenous regressor on the instruments, then OLS of the structural
// equation with the fitted values in place of the endogenous regressors, and the
// residuals with the actual values.
#include "regression/iv.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/list_text.hpp"
#include "regression/results.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr const char* TITLE = "REGRESSION ANALYSIS";
constexpr int NAMES_PER_RECORD = 8;
// The first-stage list, instruments and the endogenous regressor, fits the moment matrix.
constexpr int MAX_INSTRUMENTS = MOMDIM - 1;

// One of the two I.V. lists and how its dialog speaks.
struct ListDialog {
    const char* title;
    const char* second_prompt;
    const char* invalid;  // the first line of the invalid-command message
    Array1<int>& list;
    int& count;
    int capacity;
};

void add_to_list(Session& s, ListDialog& d, const VarName& name) {
    if (d.count >= d.capacity) {
        show_message(s, TITLE, {"THE " + std::string(d.title) + " HOLDS AT MOST " + std::to_string(d.capacity),
                                "     VARIABLES"});
        return;
    }
    const int col = find_variable(s, name.str(), s.NVAR);  // the user's variables only
    if (col == 0) {
        show_message(s, TITLE, {"VARIABLE NAME TO BE ADDED NOT FOUND", "     IN VARIABLE LIST"});
        return;
    }
    d.list(++d.count) = col;
}

void delete_from_list(Session& s, ListDialog& d, const VarName& name) {
    int m = 0;
    if (!name.blank())
        for (int i = 1; i <= d.count; ++i)
            if (d.list(i) >= 1 && d.list(i) <= MAXVAR && s.VAR_NAMES(d.list(i)) == name) m = i;
    if (m == 0) {
        show_message(s, TITLE, {"VARIABLE NAME TO BE DELETED NOT FOUND", "     IN VARIABLE LIST"});
        return;
    }
    for (int i = m; i < d.count; ++i) d.list(i) = d.list(i + 1);
    --d.count;
}

// The list dialog until END. The line left in WINDOW_TITLE is offered at the first
// showing, and a line that cannot be read or is refused is offered again as typed; a
// line that has been applied is cleared, so that <ENTER> then ends the list instead of
// applying it twice. The line is not echoed to the output file.
void edit_list(Session& s, ListDialog d) {
    for (;;) {
        s.PROMPT_LINES(1) = "YOU MAY NOW EITHER ADD OR DELETE VARIABLES";
        s.PROMPT_LINES(2) = d.second_prompt;
        s.PROMPT_LINES(3) = "WHEN YOU ARE FINISHED PRESS <ENTER>";
        std::string command;
        EDIT_VAR_LIST(s, d.title, 3, command, s.WINDOW_TITLE, d.list.view(), d.count);

        int count = 0, err = 0;
        Array1<VarName> names(MAX_PARSED);
        Array1<int> lags(MAX_PARSED, 0);
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, s.WINDOW_TITLE, count, names, lags, err, &rest, &unread);
        if (!list_line_read(s, TITLE, err, unread)) continue;
        if (command == "   ") return;
        if (!list_line_taken(s, TITLE, count, names, lags, rest, ListLags::refused)) continue;
        if (count == 0) count = 1;  // a line without names stands for one blank name
        for (int k = 1; k <= count; ++k) {
            if (command == "ADD") {
                add_to_list(s, d, names(k));
            } else if (command == "DEL") {
                delete_from_list(s, d, names(k));
            } else {
                show_message(s, TITLE, {d.invalid, "     INVALID COMMAND"});
            }
        }
        s.WINDOW_TITLE = "";
    }
}

bool is_endogenous(const RegressionState& r, int col) {
    for (int m = 1; m <= r.NENDOG; ++m)
        if (r.ENDOG(m) == col) return true;
    return false;
}

// The instruments start as the exogenous regressors, in list order, a column as often
// as it stands in the list.
void prefill_instruments(Session& s, RegressionState& r) {
    r.INSTR_FILLED = 1;
    int written = 0;
    for (int m = 1; m <= s.NREG1 && written < MAX_INSTRUMENTS; ++m)
        if (!is_endogenous(r, s.REG_VAR(m))) r.INSTR(++written) = s.REG_VAR(m);
    r.NINSTR = written;
}

// A heading and the names of a list, 8 names to a record, the heading before each.
void write_name_records(Session& s, const char* heading, const Array1<int>& list, int count) {
    int i = 1;
    do {
        Rec line;
        line.text(heading);
        for (int k = 0; k < NAMES_PER_RECORD && i <= count; ++k, ++i) line.X(2).A(8, s.VAR_NAMES(list(i)).str());
        report(s, line.str());
    } while (i <= count);
}

// The structural list, with its lags, as the estimation found it.
struct StructuralList {
    int K1 = 0;
    std::vector<int> lags;  // REG_LAG(1..80), from index 1
    int lag(int i) const { return lags[static_cast<std::size_t>(i)]; }
};

// The observations over which endogenous regressor m is read: the sample, widened by
// the lags at which the structural list holds it.
std::pair<int, int> fitted_range(const Session& s, const RegressionState& r, const StructuralList& l, int m) {
    int first = s.NS, last = s.NF;
    for (int i = 1; i < l.K1; ++i)
        if (r.STRUCT_LIST(i) == r.ENDOG(m)) {
            first = std::min(first, s.NS + l.lag(i));
            last = std::max(last, s.NF + l.lag(i));
        }
    return {first, last};
}

// First stage m: ENDOG(m) on the instruments, unlagged; its fitted values go to FITTED
// over NS..NF + NFORE and to column 72 + m where the second stage reads them.
void first_stage(Session& s, RegressionState& r, const StructuralList& l, int m) {
    const int M = r.NINSTR;
    for (int i = 1; i <= M; ++i) {
        s.REG_VAR(i) = r.INSTR(i);
        s.REG_LAG(i) = 0;
    }
    s.NREG = M;
    s.NREG1 = M + 1;
    s.REG_VAR(M + 1) = r.ENDOG(m);
    s.REG_LAG(M + 1) = 0;
    regression_ls::REG_MOMENTS(s, s.NREG1);
    regression_ls::OLS_SWEEP(s);

    auto fitted = [&](int t) {
        double f = 0.0;
        for (int i = 1; i <= M; ++i) f += s.SWEPT_MOM(i, M + 1) * s.DATA_X(r.INSTR(i), t);
        return f;
    };
    for (int t = s.NS; t <= s.NF + r.NFORE; ++t) s.FITTED(t) = fitted(t);
    const auto [first, last] = fitted_range(s, r, l, m);
    for (int t = first; t <= last; ++t) s.DATA_X(FITTED_BASE + m, t) = fitted(t);
}

void put_back(Session& s, const RegressionState& r, const StructuralList& l) {
    for (int i = 1; i <= l.K1; ++i) {
        s.REG_VAR(i) = r.STRUCT_LIST(i);
        s.REG_LAG(i) = l.lag(i);
    }
    for (int i = l.K1 + 1; i <= MAXLIST; ++i) s.REG_LAG(i) = l.lag(i);
    s.NREG1 = l.K1;
    s.NREG = l.K1 - 1;
}

void second_stage(Session& s, RegressionState& r, const StructuralList& l) {
    put_back(s, r, l);
    for (int m = 1; m <= r.NENDOG; ++m)
        for (int i = 1; i <= l.K1; ++i)
            if (r.STRUCT_LIST(i) == r.ENDOG(m)) s.REG_VAR(i) = FITTED_BASE + m;
    regression_ls::REG_MOMENTS(s, s.NREG1);
    try {
        regression_ls::OLS_SWEEP(s);
    } catch (const CommandAbandoned&) {
        put_back(s, r, l);
        const std::vector<std::string> lines = {"SINGULAR MOMENT MATRIX IN THE SECOND STAGE:",
                                                "THE INSTRUMENTS DO NOT IDENTIFY THE EQUATION"};
        for (const auto& line : lines) report(s, " " + line);
        throw CommandAbandoned{"OOOOPS", lines};
    }
    put_back(s, r, l);

    // Residuals with the actual regressors, at their lags as the report reads them.
    const int K = s.NREG, L = l.K1;
    s.RESID.fill(0.0);
    double rss = 0.0;
    for (int t = s.NS; t <= s.NF; ++t) {
        double e = s.DATA_X(s.DEPVAR, t);
        for (int i = 1; i <= K; ++i) e -= s.SWEPT_MOM(i, L) * entry_value(s, i, t);
        s.RESID(t) = e;
        rss += e * e;
    }
    s.SWEPT_MOM(L, L) = rss;
}

}  // namespace

void iv_lists(Session& s, RegressionState& r) {
    edit_list(s, {"ENDOGENOUS VARIABLE LIST", "FROM THE ENDOGENOUS LIST", "        OOOOPS", r.ENDOG, r.NENDOG,
                  MAX_ENDOGENOUS});
    if (r.INSTR_FILLED == 0) prefill_instruments(s, r);
    edit_list(s, {"INSTRUMENT LIST", "FROM THE INSTRUMENT LIST", "             OOOOOOPS", r.INSTR, r.NINSTR,
                  MAX_INSTRUMENTS});
}

std::optional<std::vector<std::string>> iv_refusal(const Session& s, const RegressionState& r) {
    const int K = s.NREG;
    if (r.NENDOG > MAX_ENDOGENOUS)
        return std::vector<std::string>{"AT MOST " + std::to_string(MAX_ENDOGENOUS) + " ENDOGENOUS REGRESSORS",
                                        "CAN BE ESTIMATED"};
    std::vector<std::string> taken;
    for (int m = 1; m <= r.NENDOG; ++m)
        if (FITTED_BASE + m <= s.NVAR)
            taken.push_back("  COLUMN " + std::to_string(FITTED_BASE + m) + ": " + column_label(s, FITTED_BASE + m));
    if (!taken.empty()) {
        std::vector<std::string> lines = {"THE FIRST STAGES STORE THEIR FITTED VALUES",
                                          "IN DATA COLUMNS 73 ONWARDS, WHICH HOLD:"};
        for (const auto& t : taken) lines.push_back(t);
        lines.push_back("DELETE VARIABLES TO FREE THEM");
        return lines;
    }
    if (is_endogenous(r, s.DEPVAR))
        return std::vector<std::string>{"THE DEPENDENT VARIABLE " + column_label(s, s.DEPVAR),
                                        "IS IN THE ENDOGENOUS LIST"};
    if (r.NINSTR < K)
        return std::vector<std::string>{
            "THERE ARE " + std::to_string(std::max(r.NINSTR, 0)) + " INSTRUMENTS FOR " + std::to_string(K) +
                " REGRESSORS:",
            "THE EQUATION NEEDS AT LEAST AS MANY INSTRUMENTS", "AS REGRESSORS"};
    if (r.NINSTR > MAX_INSTRUMENTS)
        return std::vector<std::string>{"AT MOST " + std::to_string(MAX_INSTRUMENTS) + " INSTRUMENTS"};
    return std::nullopt;
}

void two_stage_estimate(Session& s, RegressionState& r) {
    StructuralList l;
    l.K1 = s.NREG1;
    l.lags.assign(MAXLIST + 1, 0);
    for (int i = 1; i <= MAXLIST; ++i) l.lags[static_cast<std::size_t>(i)] = s.REG_LAG(i);
    for (int i = 1; i <= l.K1; ++i) r.STRUCT_LIST(i) = s.REG_VAR(i);
    try {
        for (int m = 1; m <= r.NENDOG; ++m) first_stage(s, r, l, m);
    } catch (const CommandAbandoned&) {
        put_back(s, r, l);  // a singular first stage: the equation stays as it was set up
        throw;
    }
    second_stage(s, r, l);
}

bool iv_estimate(Session& s, RegressionState& r) {
    if (auto why = iv_refusal(s, r)) {
        show_message(s, TITLE, *why);
        return false;
    }
    OPEN_RESULTS_FILE(s);
    write_equation_heading(s, r);
    report(s, " INSTRUMENTAL VARIABLE ESTIMATION");
    write_name_records(s, " THE RHS ENDOGENOUS VARIABLES ARE ", r.ENDOG, r.NENDOG);
    write_name_records(s, " THE INSTRUMENTS USED ARE ", r.INSTR, r.NINSTR);
    two_stage_estimate(s, r);
    regression_ls::OLS_TABLE(s, r.RSQ);
    REG_RESULTS(s, r);
    return true;
}

}  // namespace velta
