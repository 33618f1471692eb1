// The set-up dialogs of a GARCH-M model, in the order the user meets them, and the OLS
// start regression whose coefficients start the mean equation. Every question that
// waits for an acceptable answer can be left with a blank answer.
#include "garch/setup.hpp"

#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "garch/filter.hpp"
#include "garch/state.hpp"
#include "regression/least_squares.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/sample_check.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Start values of the leading parameters, single-precision constants widened.
const double START_CNS = static_cast<double>(0.001f);
// Restart_point reads the second and third parameters as square roots, c1 = P(2)^2 and c2 =
// P(3)^2, so these starts give a persistence of 0.64 + 0.09 = 0.73.
const double START_LAG = static_cast<double>(0.8f);
const double START_ERR = static_cast<double>(0.3f);
const double START_Q = static_cast<double>(0.001f);
const double START_DELTA = static_cast<double>(0.001f);

// The sample as observation numbers in NS and NF; false when the first date is blank.
bool ask_sample(Session& s) {
    // A sample that fails the test is asked for again without a message; only a blank first date
    // leaves the loop.
    for (;;) {
        int first = 0, last = 0;
        ASK_DATES(s, first, last);
        if (first == 0) return false;
        const int ns = DATE_TO_OBS(s, first), nf = DATE_TO_OBS(s, last);
        // The test ns < nf needs at least two observations, and nf <= NOBS keeps the sample inside
        // the data; for example, dates giving ns = 5 and nf = 5 are refused.
        if (ns >= 1 && ns < nf && nf <= s.NOBS) {
            s.NS = ns;
            s.NF = nf;
            return true;
        }
    }
}

// The dependent variable among columns 1..NVAR (the last match); 0 when left blank.
int ask_dependent(Session& s) {
    for (;;) {
        s.PROMPT_LINES(1) = "INPUT THE NAME OF THE DEPENDENT VARIABLE";
        VarName name;
        ASK_TEXT(s, GARCH_TITLE, 1, name);
        if (name.blank()) return 0;
        // A return of 0 from find_variable means no match, so the loop shows the message and asks
        // again.
        if (int col = find_variable(s, name, s.NVAR)) return col;
        show_message(s, GARCH_TITLE, {"VARIABLE NAME NOT RECOGNISED"});
    }
}

void show_model(Session& s) {
    const char* lines[] = {"        THE GARCH-M MODEL",
                           "   Y = B X + DELTA*HSQ(t) + U(t)",
                           "                      where VAR(U(t)) = HSQ(t)",
                           "   HSQ(t) = GARC.CNS + GARC.LAG*HSQ(t-1)",
                           "                 + GARC.ERR*U(t-1)**2 + V(t)",
                           "           where VAR(V(t)) = 0 FOR STANDARD MODEL",
                           "       or VAR(V(t)) = VARQ FOR STOCHASTIC GARCH-M"};
    // The prompt holds seven lines.
    int n = 0;
    for (const char* l : lines) s.PROMPT_LINES(++n) = l;
    SHOW_MESSAGE(s, GARCH_TITLE, n);
}

// ---- the mean-equation list: GARCH_VAR(1..K) with lags REG_LAG(1..K) ---------------

void add_entry(Session& s, int& K, int max_entries, const VarName& name, int lag) {
    // The checks run in a fixed order (a known name, room in the list, a lag inside the data), and
    // each one stops at its own message, so K and the arrays change only when all three pass.
    const int col = find_variable(s, name, s.NVAR);
    if (col == 0) {
        show_message(s, GARCH_TITLE, {"VARIABLE NAME TO BE ADDED NOT FOUND"});
        return;
    }
    // The caller passes GARCH_MAXPAR - 4 - v as max_entries: 16 entries for the standard model and
    // 15 for the stochastic one. This keeps NP at 20 or fewer.
    if (K >= max_entries) {
        show_message(s, GARCH_TITLE, {"THE LIST HOLDS AT MOST " + std::to_string(max_entries) + " ENTRIES",
                                "FOR THIS MODEL: " + name_with_lag(name.str(), lag) + " IS NOT ADDED"});
        return;
    }
    if (auto outside = lag_outside_data(s, name.str(), lag); !outside.empty()) {
        show_message(s, GARCH_TITLE, outside);
        return;
    }
    ++K;
    s.GARCH_VAR()(K) = col;
    s.REG_LAG(K) = lag;
}

void delete_entry(Session& s, int& K, const VarName& name, int lag) {
    int m = 0;
    // A blank name never matches. When the same name and lag appear twice, m ends on the last one.
    if (!name.blank())
        for (int i = 1; i <= K; ++i)
            if (s.VAR_NAMES(s.GARCH_VAR()(i)) == name && s.REG_LAG(i) == lag) m = i;
    if (m == 0) {
        show_message(s, GARCH_TITLE, {"VARIABLE NAME TO BE DELETED NOT FOUND"});
        return;
    }
    // The entries after m move down one place, so the list stays packed in 1..K.
    for (int i = m; i < K; ++i) {
        s.GARCH_VAR()(i) = s.GARCH_VAR()(i + 1);
        s.REG_LAG(i) = s.REG_LAG(i + 1);
    }
    // This clears the lag slot that the shift left free.
    s.REG_LAG(K) = 0;
    --K;
}

// Edits the list until END; returns its length.
int edit_list(Session& s, int K, int max_entries) {
    Array1<VarName> names(MAX_PARSED);
    Array1<int> lags(MAX_PARSED, 0);
    for (bool keep_line = false;;) {
        s.PROMPT_LINES(1) = "YOU MAY NOW EITHER ADD OR DELETE (DEL) VARIABLES";
        s.PROMPT_LINES(2) = "FROM THE EXOGENOUS VARIABLE LIST";
        s.PROMPT_LINES(3) = "WHEN YOU ARE FINISHED SIMPLY PRESS <ENTER>";
        // The typed line in WINDOW_TITLE is cleared unless it could not be read. In that case it
        // comes back for correction.
        if (!keep_line) s.WINDOW_TITLE = "";
        keep_line = false;
        std::string command;
        EDIT_VAR_LIST(s, GARCH_TITLE, 3, command, s.WINDOW_TITLE, Vec1<const int>(s.GARCH_VAR().data(), K), K,
                      {Vec1<const int>(s.REG_LAG.data(), K)});

        int count = 0, err = 0;
        std::string rest;
        UnreadEntry unread;
        PARSE_NAME_LAGS(s, s.WINDOW_TITLE, count, names, lags, err, &rest, &unread);
        if (!list_line_read(s, GARCH_TITLE, err, unread)) {
            keep_line = true;  // offered again as typed
            continue;
        }
        // Names past the eighth are named as not taken (a line of END is not applied).
        if (command != "   ") list_line_taken(s, GARCH_TITLE, count, names, lags, rest, ListLags::taken);
        // Without this, a line with neither names nor command would never reach the blank-command
        // return below. With one forced name the loop runs once, and a blank ADD or DEL shows its
        // "not found" message.
        if (count == 0) {  // a line without names stands for one blank name
            count = 1;
            names(1) = "";
            lags(1) = 0;
        }
        for (int k = 1; k <= count; ++k) {
            // A blank command returns on the first pass of the loop, before any name is applied.
            if (command == "   ") return K;
            if (command == "ADD")
                add_entry(s, K, max_entries, names(k), lags(k));
            else if (command == "DEL")
                delete_entry(s, K, names(k), lags(k));
            else
                show_message(s, GARCH_TITLE, {"INVALID COMMAND"});
        }
    }
}

void heading(Session& s, int K, bool stochastic) {
    OPEN_RESULTS_FILE(s);
    report(s, "1");
    report(s, "      GARCH-M    REGRESSION");
    report(s, "      *********************");
    report(s, "");
    // K counts the constant column when the constant is included.
    report(s, Rec().X(6).text("NUMBER OF RHS VARIABLES=").I(4, K).str());
    report(s, Rec().X(6).text("NUMBER OF OBSERVATIONS =").I(4, s.NOBS_EST).str());
    report(s, Rec().X(6).text("SAMPLE ").I(6, OBS_TO_DATE(s, s.NS)).text(" TO").I(6, OBS_TO_DATE(s, s.NF))
                  .text(" USED FOR ESTIMATION ").str());
    report(s, "");
    if (stochastic) report(s, "      ****** STOCHASTIC GARCH-M MODEL ******");
    report(s, " STANDARD REGRESSION BY OLS");
}

// The OLS start regression of the dependent on the list. With an empty list it is the
// regression on nothing: the residual sum of squares is the sum of squares of y.
void start_regression(Session& s, int K) {
    // The dependent goes into column K+1 at lag 0, after the K list columns. The sweep then leaves
    // its coefficients in SWEPT_MOM(1..K, K+1) and the residual sum of squares in SWEPT_MOM(K+1,
    // K+1).
    for (int i = 1; i <= K; ++i) s.REG_VAR(i) = s.GARCH_VAR()(i);
    s.REG_VAR(K + 1) = s.DEPVAR;
    s.REG_LAG(K + 1) = 0;
    s.NREG = K;
    s.NREG1 = K + 1;
    garch_ls::REG_MOMENTS(s, K + 1);
    // With no regressors there is nothing to sweep.
    if (K > 0) garch_ls::OLS_SWEEP(s);
    garch_ls::OLS_TABLE(s);
}

}  // namespace

void check_garch_sample(Session& s, int NK) {
    // This gives the same NP as garch_setup_model. For example, a stochastic model with NK = 2 has
    // NP = 7, and with NS = 1 its likelihood starts at T0 = 7.
    const int NP = (s.GARCH_STOCH() != 0 ? 5 : 4) + NK;
    std::vector<SeriesAtLag> series{{s.DEPVAR, 0}};
    for (int i = 1; i <= NK; ++i) series.push_back({s.GARCH_VAR()(i), s.REG_LAG(i)});
    SampleRefusal why = unusable_value(s, series, s.NS, s.NF);
    if (!why) why = too_few_periods(s, s.NS + NK + 4, s.NF, 1, NP, s.NS);
    if (!why) why = does_not_vary(s, "THE DEPENDENT VARIABLE", s.DEPVAR, s.NS, s.NF);
    // Only the first check that fails is reported.
    if (why) throw CommandAbandoned{GARCH_TITLE, std::move(*why)};
}

namespace {

// The condition that penalised a pass, as a message line.
std::string penalty_condition(Session& s, const GarchPass& r) {
    const auto at = [&] { return " AT " + std::to_string(OBS_TO_DATE(s, r.at)); };
    switch (r.why) {
        case GarchPenalty::start_variance: return "START VARIANCE H NOT POSITIVE AND FINITE";
        case GarchPenalty::error_size: return "PREDICTION ERROR ABOVE 9.0E15" + at();
        case GarchPenalty::variance_size: return "PREDICTION VARIANCE ABOVE 9.0E15" + at();
        case GarchPenalty::variance_sign: return "PREDICTION VARIANCE NOT POSITIVE" + at();
        // The scale case and none share the last message. Check_garch_start returns before it can
        // ask about none.
        case GarchPenalty::scale:
        case GarchPenalty::none: break;
    }
    return "SCALE S2 NOT POSITIVE AND FINITE";
}

}  // namespace

void check_garch_start(Session& s, int NP, int NK) {
    GarchState& g = garch_state(s);
    const Vec1<const double> P(g.GARCH_PAR.data(), NP);
    // Garch_data is built fresh here from the list just edited. The pass also leaves its s2 and
    // the model arrays in g.
    const GarchPass r = garch_filter_pass(garch_data(s, NK, s.NS, s.NF), g, garch_model(s, NK), P, s.NS, s.NF);
    if (r.why == GarchPenalty::none) return;
    const std::string why = penalty_condition(s, r);
    // The report line is written to the results file before the command is abandoned.
    report(s, " THE START VALUES ARE NOT OPTIMISED: " + why);
    throw CommandAbandoned{GARCH_TITLE,
                           {"THE START VALUES CANNOT BE EVALUATED:", why,
                            "IF THE DATA ARE IN LARGE UNITS, RESCALE THE DEPENDENT",
                            "VARIABLE (DIVIDE IT BY A POWER OF 10)", "THE MODEL IS NOT ESTIMATED"}};
}

int garch_setup_model(Session& s) {
    GarchState& g = garch_state(s);
    if (!ask_sample(s)) return 0;
    const int dep = ask_dependent(s);
    if (dep == 0) return 0;
    s.DEPVAR = dep;
    // Any answer other than the second line includes the constant.
    const bool constant = choose_line(s, GARCH_TITLE, {"INCLUDE A CONSTANT", "NO CONSTANT"}, 1) != 2;
    show_model(s);
    const int model = choose_line(s, GARCH_TITLE,
                                  {"ESTIMATE A STANDARD GARCH-M (1,1) MODEL", "ESTIMATE A STOCHASTIC GARCH-M (1,1) MODEL"}, 1);
    s.GARCH_STOCH() = model == 2 ? 1 : 0;
    // v is 0 or 1. It shifts DELTA and every mean coefficient one place to the right in the
    // stochastic model.
    const int v = s.GARCH_STOCH();

    int K = 0;
    if (constant) {
        K = 1;
        s.GARCH_VAR()(1) = CNST_COL;
        s.REG_LAG(1) = 0;
    }
    // The constant, when chosen, is already entry 1, and the user may delete it.
    K = edit_list(s, K, GARCH_MAXPAR - 4 - v);
    check_garch_sample(s, K);

    s.NOBS_EST = s.NF - s.NS + 1;
    heading(s, K, v == 1);
    start_regression(s, K);

    // The parameter layout is c0, c1 and c2 in 1..3, q in 4 for the stochastic model, DELTA in
    // v+4, and the mean coefficients after it. A stochastic model with K = 2 has NP = 7, DELTA at
    // 5 and the coefficients at 6 and 7.
    const int NP = v + 4 + K;
    for (int j = 1; j <= K; ++j) {
        g.GARCH_PAR(v + 4 + j) = s.SWEPT_MOM(j, K + 1);
        g.GARCH_PNAME(v + 4 + j) = s.VAR_NAMES(s.REG_VAR(j));
    }
    // This must be read before the start pass, since restart_point later divides SER by NF - NS +
    // 1 as a variance.
    s.SER = s.SWEPT_MOM(K + 1, K + 1);  // the residual sum of squares, read by the filter
    g.GARCH_PAR(1) = START_CNS;
    g.GARCH_PNAME(1) = "GARC.CNS";
    g.GARCH_PAR(2) = START_LAG;
    g.GARCH_PNAME(2) = "GARC.LAG";
    g.GARCH_PAR(3) = START_ERR;
    g.GARCH_PNAME(3) = "GARC.ERR";
    if (v == 1) {
        g.GARCH_PAR(4) = START_Q;
        g.GARCH_PNAME(4) = "VAR Q";
    }
    g.GARCH_PAR(v + 4) = START_DELTA;
    g.GARCH_PNAME(v + 4) = "DELTA";

    // This runs only after every parameter and SER are set. A start that the filter penalises
    // throws here, so NLEAD_PAR and NREG1 are left unchanged.
    check_garch_start(s, NP, K);

    // NLEAD_PAR tells GARCH_ESTIMATE how many leading variance parameters come before the mean
    // coefficients.
    s.NLEAD_PAR() = v + 4;
    s.NREG1 = v + 4;
    return NP;
}

}  // namespace velta
