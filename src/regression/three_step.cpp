// THREE_STEP_CORRECTION and its offer. The checks come first so that a refused third
// step leaves the regression list, the scratch columns and WORK_MOM untouched.
#include "regression/three_step.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "regression/least_squares.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Runs the third step of a three-step cointegrating estimation when asked. offer_three_step passes
// the kept first-step equation to THREE_STEP_CORRECTION, which checks it with refusal before
// changing anything. It then saves REG_VAR and REG_LAG and fills scratch columns from NVAR+1 with
// the residuals and with -alpha times each lagged first-step regressor. It forms their cross
// products in WORK_MOM, sweeps them, prints original and adjusted coefficients with standard
// errors and t-ratios, and restores both lists.
constexpr const char* OFFER_TITLE = "3-STEP ESTIMATION?";
constexpr int LAST_SCRATCH_COL = CNST_COL - 1;

// Why the third step cannot run, or nothing.
std::optional<std::vector<std::string>> refusal(const Session& s, int K1, Vec1<const int> LIST) {
    // At t = NS the first-step regressors are read at t - 1, so NS must be at least 2.
    if (s.NS < 2)
        return std::vector<std::string>{"THE SAMPLE STARTS AT THE FIRST OBSERVATION:",
                                        "THE THIRD STEP READS THE FIRST-STEP REGRESSORS",
                                        "ONE PERIOD BEFORE IT"};
    if (K1 < 1 || K1 + 1 > MOMDIM)
        return std::vector<std::string>{"THE KEPT FIRST-STEP EQUATION HAS " + std::to_string(K1) + " REGRESSORS"};
    // The highest scratch column used is NVAR+1+K1: NVAR=10 with K1=3 uses columns 11..14, all of
    // which must lie below CNST_COL.
    if (s.NVAR + 1 + K1 > LAST_SCRATCH_COL)
        return std::vector<std::string>{"NOT ENOUGH FREE COLUMNS FOR THE THIRD STEP:",
                                        "IT NEEDS " + std::to_string(K1 + 1) + " COLUMNS BELOW THE CONSTANT"};
    for (int j = 1; j <= K1; ++j)
        if (LIST(j) < 1 || LIST(j) > MAXVAR)
            return std::vector<std::string>{"THE KEPT FIRST-STEP EQUATION NAMES NO DATA COLUMN"};
    // With n = NF-NS+1 observations the degrees of freedom are n - K1, later a divisor, so they
    // must be positive: NS=2, NF=4, K1=3 gives n=3 and is refused.
    if (s.NF - s.NS + 1 <= K1)
        return std::vector<std::string>{"THE SAMPLE HAS NO MORE OBSERVATIONS THAN",
                                        "THE FIRST STEP HAS REGRESSORS"};
    return std::nullopt;
}

void write_heading(Session& s) {
    report(s, edit_X(8));
    for (int i = 0; i < 3; ++i) report(s, "");
    report(s, "     THREE STAGE CORRECTION FOR  COINTEGRATING REGRESSIONS");
    report(s, "");
    report(s, Rec().X(7).text("VARIABLE    ORIG. COEF.").X(4).text("ADJ.COEF.").X(6).text("ST.ERROR").X(10)
                  .text("T-RATIO").str());
    report(s, "");
}

}  // namespace

void offer_three_step(Session& s, RegressionState& r) {
    s.PROMPT_LINES(1) = "DO YOU WANT TO PERFORM THE FINAL STEP";
    s.PROMPT_LINES(2) = "                 OF 3-STEP ESTIMATION";
    s.PROMPT_LINES(3) = " {THE RESIDUAL VARIABLE FROM THE FIRST";
    s.PROMPT_LINES(4) = "         STAGE MUST BE THE LAST VARIABLE";
    s.PROMPT_LINES(5) = "         IN THE LIST OF REGRESSORS ABOVE}";
    s.PROMPT_LINES(6) = "yes (1) or no (0)";
    int answer = 0;
    ASK_INTEGER(s, OFFER_TITLE, 6, answer);
    // Only an answer of 1 runs the step, and it uses the first-step equation as kept in the
    // regression state.
    if (answer == 1) THREE_STEP_CORRECTION(s, r.PREV_K, r.PREV_COEF.view(), r.PREV_LIST.view());
}

void THREE_STEP_CORRECTION(Session& s, int K1, Vec1<const double> COEF, Vec1<const int> LIST) {
    if (auto why = refusal(s, K1, LIST)) {
        show_message(s, "OOOOPS", *why);
        return;
    }
    // Read before the sweep below overwrites anything: the current equation's swept element at
    // (NREG, NREG+1).
    const double alpha = s.SWEPT_MOM(s.NREG, s.NREG + 1);
    const int dep = s.NVAR + 1;

    for (int i = 1; i <= MAXLIST; ++i) {
        s.REG_VAR_SAVE(i) = s.REG_VAR(i);
        s.REG_LAG_SAVE(i) = s.REG_LAG(i);
        // Lags are cleared while the third-step list is in place, and both lists are put back at
        // the end.
        s.REG_LAG(i) = 0;
    }
    for (int t = s.NS; t <= s.NF; ++t) s.DATA_X(dep, t) = s.RESID(t);
    for (int j = 1; j <= K1; ++j) {
        const int col = dep + j;
        for (int t = s.NS; t <= s.NF; ++t) s.DATA_X(col, t) = -(alpha * s.DATA_X(LIST(j), t - 1));
        s.VAR_NAMES(col) = s.VAR_NAMES(LIST(j));
        s.REG_VAR(j) = col;
    }
    // The dependent column goes last, so it becomes row and column `order` of the moment matrix.
    s.REG_VAR(K1 + 1) = dep;

    const int order = K1 + 1;
    Mat1<double> M = s.WORK_MOM.view();
    // These are raw cross products over NS..NF with no constant term; only the lower triangle is
    // summed, then mirrored.
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= i; ++j) {
            double sum = 0.0;
            for (int t = s.NS; t <= s.NF; ++t) sum += s.DATA_X(s.REG_VAR(i), t) * s.DATA_X(s.REG_VAR(j), t);
            M(i, j) = M(j, i) = sum;
        }
    // Sweeping the K1 regressor pivots leaves the coefficients in column `order` and the residual
    // sum in (order, order).
    for (int kp = 1; kp <= K1; ++kp) regression_ls::SWEEP_PIVOT(s, M, kp, order);

    write_heading(s);
    const double R = swept_rss(M(order, order));
    const double df = s.NF - s.NS + 1 - K1;
    for (int j = 1; j <= K1; ++j) {
        const double se = std::sqrt(R * M(j, j) / df);
        // The coefficient from this regression is the correction added to the first-step
        // coefficient.
        const double adjusted = COEF(j) + M(j, order);
        report(s, Rec().X(7).A(8, s.VAR_NAMES(s.REG_VAR(j)).str()).X(2).G(16, 4, COEF(j)).G(16, 4, adjusted)
                      .G(16, 4, se).G(16, 4, adjusted / se).str());
    }

    // Only the lists are restored; the scratch columns and copied names keep the third-step data.
    for (int i = 1; i <= MAXLIST; ++i) {
        s.REG_VAR(i) = s.REG_VAR_SAVE(i);
        s.REG_LAG(i) = s.REG_LAG_SAVE(i);
    }
}

}  // namespace velta
