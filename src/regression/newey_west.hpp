// Robust standard errors of an OLS equation, printed by the results report right after
// the coefficient table: the Newey-West table (Bartlett-weighted autocovariances of the
// residuals in a Toeplitz middle matrix) and, for a list without lags, the West table
// (the OLS inverse moment matrix scaled by a long-run residual variance). Then the
// offer of the third step of a three-step estimation.
//
// Both read the residuals that compute_residuals (results.hpp) has just left in RESID.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// Lag window of NEWEY_WEST: n div 10, held to 0..16.
int newey_west_lags(int n);
// Lag window of the West variance: n div 5, uncapped (0 for n < 5).
int west_lags(int n);

// The Newey-West covariance V = (X'X)^-1 S (X'X)^-1 of the regression block's equation
// over NS..NF, left in WORK_MOM(1..K, 1..K). S = X'GX with G(t, s) = a_|t-s| for
// |t - s| <= L, 0 beyond: a_0 = g_0, a_m = (1 - m / (L + 1)) g_m, g_m = (sum of
// e(t) e(t-m) over the sample) / (n - m); no neighbour outside the sample is used.
// A(1..L+1) receives a_0..a_L (17 entries); W1 (ld 60) receives (X'X)^-1, W2 (ld 60)
// W1 S. GRAPH_Y and WORK_SERIES serve the inverse as work space and are overwritten.
// A regressor that is zero over the whole sample abandons the command.
void NEWEY_WEST(Session& s, Vec1<double> A, Mat1<double> W1, Mat1<double> W2);

// The West long-run residual variance RSS / (n - K) + sum over j = 1..LW and
// t = NS+j..NF of e(t) e(t-j) 2 (1 - j / (LW + 1)) / n, summed in that order.
double west_variance(const Session& s);

// Step 3 of the report for an OLS equation: NEWEY_WEST and its table, the West table
// when the Newey-West table is whole and every REG_LAG entry is 0, then the third-step
// offer when an equation has been kept (0 < PREV_K < 100).
void robust_standard_errors(Session& s, RegressionState& r);

}  // namespace velta
