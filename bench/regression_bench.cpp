// Timing of the regression menu on 2000 observations: the moment matrix and the sweep
// alone; an OLS equation with its report, alone and as the menu runs it from the
// dialogs; the augmented Dickey-Fuller test; a Johansen analysis of four variables; and
// recursive estimation over the last 96 periods with its graphs.
#include "bench_session.hpp"
#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/state.hpp"
#include "regression/unit_root.hpp"

namespace velta::bench {
namespace {

// The list CNST X1..X4 with Y as entry 6, over the whole data set.
void set_list(Session& s) {
    s.REG_VAR(1) = CNST_COL;
    for (int v = 1; v <= 4; ++v) s.REG_VAR(v + 1) = v + 1;
    s.REG_VAR(6) = 1;
    for (int i = 1; i <= 6; ++i) s.REG_LAG(i) = 0;
    s.NREG = 5;
    s.NREG1 = 6;
    s.DEPVAR = 1;
    s.NS = 1;
    s.NF = MAXOBS;
    s.NOBS_EST = MAXOBS;
}

void BM_RegMomentsAndSweep(benchmark::State& state) {
    BenchSession b;
    set_list(b.s);
    for (auto _ : state) {
        regression_ls::REG_MOMENTS(b.s, b.s.NREG1);
        regression_ls::OLS_SWEEP(b.s);
        benchmark::DoNotOptimize(b.s.SWEPT_MOM(6, 6));
    }
}
BENCHMARK(BM_RegMomentsAndSweep);

void BM_OlsEquationWithReport(benchmark::State& state) {
    BenchSession b;
    RegressionState& r = regression_state(b.s);
    r.PRINT_COV = 1;
    r.EST_METHOD = 1;
    for (auto _ : state) {
        set_list(b.s);
        r.ACF_LAGS = 32;
        r.NFORE = 0;
        r.EQ_NO = 1;
        r.PREV_K = 0;  // no kept equation: no offer of a third step
        b.answer("\n"    // the type of estimation: the standard report
                 "\n");  // the post-estimation menu: continue
        try {
            estimate_ols(b.s, r);
        } catch (const InputEnded& e) {
            fail("OLS report: input ended while " + e.where + " was waiting\n" + b.tail());
        }
        b.check("OLS report", "=== window \"REGRESSION RESULTS\" ===");
        benchmark::DoNotOptimize(r.RSQ);
    }
}
BENCHMARK(BM_OlsEquationWithReport)->Unit(benchmark::kMillisecond);

// Regression menu, a new OLS regression with constant of Y on its own lag and five
// regressors (one lagged), 1901Q1 to 2399Q4, no stability periods.
const std::string NEW_EQUATION = "1\n190101\n239904\n1\n1\n0\nY\n"
                                 "ADD\nY(-1) X1 X2 X2(-1) X3 X4\n\n\n"
                                 "END\n\n\n\n";

void BM_OlsReportFromTheMenu(benchmark::State& state) {
    BenchSession b;
    for (auto _ : state) {
        regression_state(b.s).PREV_K = 0;  // as in a fresh session: no third step offered
        b.command(30, NEW_EQUATION + "\n"  // the standard estimation
                                     "\n"  // the post-estimation menu: continue
                                     "6\n",
                  "=== window \"REGRESSION RESULTS\" ===");
    }
}
BENCHMARK(BM_OlsReportFromTheMenu)->Unit(benchmark::kMillisecond);

void BM_RecursiveEstimation(benchmark::State& state) {
    BenchSession b;
    for (auto _ : state) {
        regression_state(b.s).PREV_K = 0;
        b.command(30, NEW_EQUATION + "2\n"            // recursive estimation
                                     "237501\n"       // 96 end periods
                                     "1\n\n"          // graph the constant's path
                                     "2\n2\n2\n2\n2\n2\n"  // not the other six
                                     "3\n\n"          // the CUSUM of squares
                                     "5\n"            // leave the graph menu
                                     "\n"             // the post-estimation menu: continue
                                     "6\n",
                  "THE CUSUM SQUARED TEST");
        b.remove_pictures(state);
    }
}
BENCHMARK(BM_RecursiveEstimation)->Unit(benchmark::kMillisecond);

void BM_AugmentedDickeyFuller(benchmark::State& state) {
    BenchSession b;
    for (int t = 1; t <= MAXOBS; ++t) b.s.RESID(t) = series_value(2, t);
    for (auto _ : state) {
        b.s.NS = 1;
        b.s.NF = MAXOBS;
        const DickeyFullerFit fit = single_var_ur::ADF_TEST(b.s, 12);
        if (!fit.ran) fail("ADF: the test did not run");
        benchmark::DoNotOptimize(fit.t);
    }
}
BENCHMARK(BM_AugmentedDickeyFuller);

// Johansen from the regression menu: the VAR of Y X1 X2 X3 with two lags, no exogenous
// variables, the whole sample, no restriction, every eigenvalue, the suggested vectors.
void BM_JohansenFourVariables(benchmark::State& state) {
    BenchSession b;
    for (auto _ : state)
        b.command(30, "4\n2\nADD\nY X1 X2 X3\n\n\nEND\n\n\n\nEND\n\n\n\n190001\n239904\n2\n1\n"
                      "1\n1\n1\n1\n1\n"  // no restriction, four eigenvalues
                      "\n"               // the suggested vectors
                      "6\n",
                  "=== window \"CAUSALITY\" ===");
}
BENCHMARK(BM_JohansenFourVariables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
