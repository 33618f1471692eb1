// REG_RESULTS: the rest of the report of one estimated equation, after the heading and
// the coefficient table: residuals and fitted values, fit statistics, the residual
// autocorrelation table, the forecast tests over the kept-back observations and the
// covariance matrix of the coefficients, then the results window.
//
// The statistics are computed by the functions below, which print nothing, so that
// each can be checked on its own; the report prints what they return.
#pragma once

#include <vector>

#include "core/session.hpp"
#include "mlkit/series_stats.hpp"
#include "regression/state.hpp"

namespace velta {

// Sums over the estimation sample NS..NF of the residuals that compute_residuals left.
struct FitSums {
    double rss = 0;       // the swept residual sum of squares, SWEPT_MOM(K+1, K+1)
    double sum_resid = 0; // sum of e(t)
    double mean_dep = 0;  // sum of y(t) / NOBS_EST
    double dw = 0;        // sum of (e(t) - e(t-1))^2 over NS+1..NF, divided by rss
};

// RESID := 0 at every observation, then for t = NS..NF + nfore the residual
// e(t) = y(t) - sum_i b_i x_i(t) and FITTED(t) = y(t) - e(t); FITTED is not touched
// elsewhere. After NF the fitted values are one-step-ahead forecasts from the observed
// regressors. Returns the sums over NS..NF.
FitSums compute_residuals(Session& s, int nfore);

// Autocorrelations r_1..r_p of RESID over NS..NF, r_j = N c_j / ((N - j) rss) with
// c_j = sum e(t) e(t-j) and N = NOBS_EST (no demeaning), with the cumulative Box-Pierce
// N sum r_k^2 and Ljung-Box N (N + 2) sum r_k^2 / (N - k).
using mlkit::Autocorrelations;
Autocorrelations residual_autocorrelations(const Session& s, int p, double rss);

// The forecast errors e(NF+1..NF+nfore), their percent errors 100 e / y (1.0E10 where y
// is 0, left out of the sum), and CHISQ = SSQ / SER^2, RMSE = sqrt(SSQ / nfore),
// PC.RMSE = sqrt(SPE / nfore).
struct ForecastTests {
    std::vector<double> errors, percent;
    double chisq = 0, rmse = 0, pc_rmse = 0;
};
ForecastTests forecast_tests(const Session& s, int nfore);

// The whole report of the equation in the regression block. Reads and writes the
// module's fifteen report values in `r` (ACF_LAGS is capped at 16 here).
void REG_RESULTS(Session& s, RegressionState& r);

}  // namespace velta
