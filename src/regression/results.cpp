// REG_RESULTS and its sections, in the order of the report. Every line goes to the
// output file and the results file through report(). Nothing here tests for missing
// values or guards a division: the caller has refused samples without degrees of
// freedom, and what remains (RSS = 0, SER = 0) prints as the IEEE value it gives.
#include "regression/results.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/edit.hpp"
#include "regression/diagnostics.hpp"
#include "regression/least_squares.hpp"
#include "regression/recursive.hpp"
#include "regression/newey_west.hpp"
#include "regression/post_estimation.hpp"
#include "regression/unit_root.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// The cap on the table's lags; write_autocorrelation_table also writes it back into the caller's
// ACF_LAGS, so the capped value stays in the module state.
constexpr int MAX_ACF_LAGS = 16;
constexpr int FORECASTS_PER_LINE = 5;
constexpr int COV_COLUMNS_PER_BLOCK = 4;
// Such a period still counts in the nfore divisor of PC.RMSE but adds nothing to SPE.
constexpr double NO_PERCENT_ERROR = 1.0e10;  // the percent error where y(t) is 0

// The sweep over pivots 1..NREG leaves the regression of the dependent on the regressors in column
// NREG+1, so row i there is b_i.
double coefficient(const Session& s, int i) { return s.SWEPT_MOM(i, s.NREG + 1); }

// ---- step 1: the type of estimation ---------------------------------------------

bool recursive_chosen(Session& s) {
    s.PROMPT_LINES(1) = "STANDARD ESTIMATION  OR";
    s.PROMPT_LINES(2) = "RECURSIVE ESTIMATION";
    int choice = 1;  // OK without a selection: the standard estimation
    CHOOSE_LINE(s, 2, choice, "TYPE OF ESTIMATION?");
    return choice == 2;
}

// Step 1's recursive estimation, with the report's two work arrays.
void recursive_estimation(Session& s, RegressionState& r) {
    // Both work arrays are allocated afresh on each recursive run, MOMDIM by MAXOBS, and dropped
    // on return.
    Array2<double> work_a(MOMDIM, MAXOBS), work_b(MOMDIM, MAXOBS);
    RECURSIVE_ESTIMATE(s, r, work_a.view(), work_b.view());
}

// ---- step 4: fit statistics -------------------------------------------------------

void write_fit_statistics(Session& s, double rsq, const FitSums& f) {
    const struct {
        const char* label;
        double value;
    } rows[] = {
        {" R-SQUARED                =", rsq},
        {" ST.ERROR OF REGRESSION   =", s.SER},
        {" MEAN OF DEPENDENT VAR.   =", f.mean_dep},
        {" SUM OF RESIDUALS         =", f.sum_resid},
        {" SUM OF SQUARED RESIDUALS =", f.rss},
        {" TOTAL SUM OF SQUARES     =", s.TSS},
        {" DURBIN-WATSON STATISTIC  =", f.dw},
    };
    // Four blank lines set the statistics apart from the coefficient table printed before this
    // report.
    for (int i = 0; i < 4; ++i) report(s, "");
    for (const auto& row : rows) report(s, Rec().X(5).text(row.label).G(13, 6, row.value).str());
    report(s, "");
}

// ---- step 6: the autocorrelation table ----------------------------------------------

void write_autocorrelation_table(Session& s, int& acf_lags, double rss) {
    // Example: ACF_LAGS = 20 gives p = 16 and ACF_LAGS becomes 16; with NOBS_EST = 30, 30 - 16 =
    // 14 < 16, so nothing is printed.
    int p = acf_lags;
    if (p <= 0) return;
    if (p > MAX_ACF_LAGS) p = acf_lags = MAX_ACF_LAGS;
    if (s.NOBS_EST - p < p) return;  // needs at least 2p observations
    mlkit::write_autocorrelation_heading(s, "AND LJUNG BOX STATISTIC");
    mlkit::write_autocorrelation_blocks(s, residual_autocorrelations(s, p, rss));
}

// ---- step 8: forecast tests -----------------------------------------------------------

void write_values(Session& s, const std::vector<double>& v) {
    auto lines = edit_list(std::span<const double>(v), FORECASTS_PER_LINE, [](double x) { return edit_G(x, 15, 4); });
    for (const auto& line : lines) report(s, line);
}

void write_forecast_tests(Session& s, int nfore) {
    const ForecastTests f = forecast_tests(s, nfore);
    report(s, "");
    report(s, Rec().X(5).text(" FORECAST ERRORS (ACT-CALC)").str());
    write_values(s, f.errors);
    report(s, Rec().X(5).text(" PERCENT FORECAST ERRORS").str());
    write_values(s, f.percent);
    report(s, "");
    report(s, Rec().X(5).text(" CHISQ  (").I(2, nfore).text(") = ").G(13, 6, f.chisq).str());
    report(s, Rec().X(5).text(" RMSE   (").I(2, nfore).text(") = ").G(13, 6, f.rmse).str());
    report(s, Rec().X(5).text(" PC.RMSE(").I(2, nfore).text(") = ").G(13, 6, f.pc_rmse).str());
}

// ---- step 9: the covariance matrix ------------------------------------------------------

void write_covariance_matrix(Session& s, double rss) {
    const int K = s.NREG;
    // The degrees of freedom are sample length minus K: NS = 1, NF = 40, K = 3 gives rss / 37.
    // Multiplied by the swept block SWEPT_MOM(1..K, 1..K), this gives s^2 (X'X)^-1.
    const double s2 = rss / static_cast<double>(s.NF - s.NS + 1 - K);
    // Names are cut to their first four characters (so two names alike in those cannot
    // be told apart), right-aligned in eight columns.
    auto name4 = [&s](int i) { return edit_A(s.VAR_NAMES(s.REG_VAR(i)).str().substr(0, 4), 8); };

    for (int i = 0; i < 3; ++i) report(s, "");
    report(s, Rec().X(14).text("VAR/COV MATRIX OF COEFFICIENTS").str());
    report(s, "");
    // Columns go four to a block, each block listing all K rows: K = 6 gives blocks 1..4 and 5..6.
    for (int c = 1; c <= K; c += COV_COLUMNS_PER_BLOCK) {
        const int last = std::min(K, c + COV_COLUMNS_PER_BLOCK - 1);
        Rec names, dots;
        names.X(11);
        dots.X(10).text(".");
        for (int j = c; j <= last; ++j) {
            names.X(5).text(name4(j)).X(2);
            dots.text(std::string(15, '.'));
        }
        report(s, names.str());
        report(s, dots.str());
        for (int i = 1; i <= K; ++i) {
            Rec row;
            row.X(1).text(name4(i)).text(" .");
            for (int j = c; j <= last; ++j) row.G(15, 6, s2 * s.SWEPT_MOM(i, j));
            report(s, row.str());
        }
        // Each block ends with a record holding only "0".
        report(s, "0");
    }
}

}  // namespace

// ---- the statistics -------------------------------------------------------------------

FitSums compute_residuals(Session& s, int nfore) {
    const int K = s.NREG;
    FitSums f;
    // RSS is read from the corner OLS_SWEEP left, not summed from the residuals below.
    f.rss = s.SWEPT_MOM(K + 1, K + 1);
    // Observations outside NS..NF+nfore keep a residual of 0 for later readers of RESID.
    s.RESID.fill(0.0);
    // The loop runs nfore observations past NF, so forecast_tests can read e(NF+1..NF+nfore).
    for (int t = s.NS; t <= s.NF + nfore; ++t) {
        double fit = 0.0;
        for (int i = 1; i <= K; ++i) fit += coefficient(s, i) * entry_value(s, i, t);
        s.RESID(t) = dependent_value(s, t) - fit;
        s.FITTED(t) = dependent_value(s, t) - s.RESID(t);
    }
    double sum_dep = 0.0, d = 0.0;
    for (int t = s.NS; t <= s.NF; ++t) {
        f.sum_resid += s.RESID(t);
        sum_dep += dependent_value(s, t);
        // The differences start at NS+1: residuals 1, -1, 2 give d = 4 + 9 = 13.
        if (t > s.NS) d += (s.RESID(t) - s.RESID(t - 1)) * (s.RESID(t) - s.RESID(t - 1));
    }
    f.dw = d / f.rss;
    // NOBS_EST is used as the sample count, not NF - NS + 1.
    f.mean_dep = sum_dep / s.NOBS_EST;
    return f;
}

Autocorrelations residual_autocorrelations(const Session& s, int p, double rss) {
    // The 0.0 is the mean taken off the residuals, so they are not demeaned.
    return mlkit::autocorrelations(s.RESID.view(), s.NS, s.NF, 0.0, s.NOBS_EST, rss, p);
}

ForecastTests forecast_tests(const Session& s, int nfore) {
    ForecastTests f;
    double ssq = 0.0, spe = 0.0;
    for (int i = 1; i <= nfore; ++i) {
        const int t = s.NF + i;
        const double e = s.RESID(t);
        ssq += e * e;
        double pe = NO_PERCENT_ERROR;
        if (dependent_value(s, t) != 0.0) {
            pe = 100.0 * e / dependent_value(s, t);
            spe += pe * pe;
        }
        f.errors.push_back(e);
        f.percent.push_back(pe);
    }
    // The report calls this only when NFORE > 0, so nfore is never 0 here.
    f.rmse = std::sqrt(ssq / nfore);
    f.pc_rmse = std::sqrt(spe / nfore);
    // SER is the session's standard error of the regression, set before this report runs.
    f.chisq = ssq / (s.SER * s.SER);
    return f;
}

// ---- the report -------------------------------------------------------------------------

void REG_RESULTS(Session& s, RegressionState& r) {
    // The type of estimation is asked before any line of the report is written.
    if (recursive_chosen(s)) recursive_estimation(s, r);
    const FitSums fit = compute_residuals(s, r.NFORE);
    // Robust standard errors are skipped for instrumental variables (EST_METHOD 2).
    if (r.EST_METHOD != 2) robust_standard_errors(s, r);
    write_fit_statistics(s, r.RSQ, fit);
    residual_diagnostic_tests(s, r);
    write_autocorrelation_table(s, r.ACF_LAGS, fit.rss);
    residual_unit_root_tests(s);
    residual_normality_test(s);
    if (r.NFORE > 0) write_forecast_tests(s, r.NFORE);
    // Only when PRINT_COV > 0 does this function show the results window; otherwise it is left to
    // what follows.
    if (r.PRINT_COV > 0) {
        write_covariance_matrix(s, fit.rss);
        SHOW_RESULTS(s, "REGRESSION RESULTS");
    }
    // Runs on every path, after everything above has been printed.
    post_estimation(s, r);
}

}  // namespace velta
