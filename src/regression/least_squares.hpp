// The least-squares routines that every estimating analysis shares: the moment matrix
// of the regression list (REG_MOMENTS), one Gauss-Jordan sweep step (SWEEP_PIVOT), the
// sweep of a whole regression (OLS_SWEEP) and the coefficient table (OLS_TABLE). They
// work on the regression block of the Session.
//
// Each family is implemented once; what the using modules' copies do differently is a
// LeastSquaresPolicy. A module calls only its own namespace:
//
//     regression_ls::REG_MOMENTS(s, s.NREG1);  regression_ls::OLS_SWEEP(s);
//     double rsq = 0;  regression_ls::OLS_TABLE(s, rsq);
//     garch_ls::OLS_TABLE(s);       // prints STANDARD ERROR and RSQ itself
//     single_var_ls::SWEEP_PIVOT(s, s.WORK_MOM.view(), kp, n);
//
// Nothing here asks a question; REG_MOMENTS and OLS_SWEEP may show a message window and
// abandon the command (CommandAbandoned) when their input cannot give a result.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

struct LeastSquaresPolicy {
    const char* warning_title;  // title of the missing-data warning of REG_MOMENTS
    bool table_summary;         // OLS_TABLE ends with the STANDARD ERROR and RSQ records
};

namespace ls_policy {
inline constexpr LeastSquaresPolicy regression{"DANGER", false};
inline constexpr LeastSquaresPolicy garch{"GARCH-M", true};
inline constexpr LeastSquaresPolicy tvp{"DANGER", true};
}  // namespace ls_policy

// A pivot counts as singular in OLS_SWEEP when what is left of it is no more than this
// fraction of the regressor's own sum of squares: the regressor is, to rounding, a linear
// combination of the ones swept before it.
inline constexpr double SINGULAR_FRACTION = 1.0e-12;

// The residual sum of squares that a sweep leaves in the last diagonal element of its
// block. An exact fit leaves rounding noise there, which may fall below zero and would
// give NaN standard errors and negative variances; it is 0.
inline double swept_rss(double v) { return v < 0.0 ? 0.0 : v; }

// The value of list entry i at observation t: its column read at its lag.
inline double entry_value(const Session& s, int i, int t) { return s.DATA_X(s.REG_VAR(i), t + s.REG_LAG(i)); }
// The dependent variable at observation t, unlagged.
inline double dependent_value(const Session& s, int t) { return s.DATA_X(s.DEPVAR, t); }

// SWEPT_MOM(i, j), i, j = 1..N := sum over t = NS..NF of entry_value(i, t) entry_value(j, t).
// Nothing outside the leading N x N block is touched. Before any value is read the list
// is checked: N outside 1..60, a column outside 1..80, or a lag that reaches before
// observation 1 or after 2000 shows "WARNING INCORRECT DATA PERIOD" (policy title
// "DANGER") and abandons the command.
// Missing values that enter the sums are counted and announced once per matrix.
void REG_MOMENTS(Session& s, const LeastSquaresPolicy& policy, int N);

// One sweep step on pivot KP of the leading N x N block of A (no pivot test):
// a(KP,KP) <- 1/d, a(KP,j) <- a(KP,j)/d, a(i,KP) <- -a(i,KP)/d,
// a(i,j) <- a(i,j) - a(i,KP) a(KP,j)/d, with d the old a(KP,KP).
void SWEEP_PIVOT(Session& s, Mat1<double> A, int KP, int N);

// TSS := SWEPT_MOM(K+1, K+1); sweeps SWEPT_MOM on pivots 1..K (K = NREG, pivot 1 even
// when K is 0), resetting TSS after pivot 1 as the regression defines. Afterwards the
// leading K x K block holds (X'X)^-1, column K+1 the coefficients, row K+1 their
// negatives, and (K+1, K+1) the residual sum of squares (swept_rss: never below 0).
// A regressor that adds no variation (SINGULAR_FRACTION) abandons the command, in every
// module alike.
void OLS_SWEEP(Session& s);

// The coefficient table of the swept regression to the output and results files; sets
// TSS (about the mean of the unlagged dependent over NS..NF) and SER; returns R-squared.
double OLS_TABLE(Session& s, const LeastSquaresPolicy& policy);

// ---- the modules' copies --------------------------------------------------------

// Regression analysis: equations, Johansen set-up, recursive estimation, the tests.
namespace regression_ls {
inline void REG_MOMENTS(Session& s, int N) { velta::REG_MOMENTS(s, ls_policy::regression, N); }
inline void SWEEP_PIVOT(Session& s, Mat1<double> A, int KP, int N) { velta::SWEEP_PIVOT(s, A, KP, N); }
inline void OLS_SWEEP(Session& s) { velta::OLS_SWEEP(s); }
inline void OLS_TABLE(Session& s, double& R2) { R2 = velta::OLS_TABLE(s, ls_policy::regression); }
}  // namespace regression_ls

// GARCH-M: the OLS start regression.
namespace garch_ls {
inline void REG_MOMENTS(Session& s, int N) { velta::REG_MOMENTS(s, ls_policy::garch, N); }
inline void SWEEP_PIVOT(Session& s, Mat1<double> A, int KP, int N) { velta::SWEEP_PIVOT(s, A, KP, N); }
inline void OLS_SWEEP(Session& s) { velta::OLS_SWEEP(s); }
inline void OLS_TABLE(Session& s) { velta::OLS_TABLE(s, ls_policy::garch); }
}  // namespace garch_ls

// Time-varying parameter regression: the OLS start regression.
namespace tvp_ls {
inline void REG_MOMENTS(Session& s, int N) { velta::REG_MOMENTS(s, ls_policy::tvp, N); }
inline void SWEEP_PIVOT(Session& s, Mat1<double> A, int KP, int N) { velta::SWEEP_PIVOT(s, A, KP, N); }
inline void OLS_SWEEP(Session& s) { velta::OLS_SWEEP(s); }
inline void OLS_TABLE(Session& s) { velta::OLS_TABLE(s, ls_policy::tvp); }
}  // namespace tvp_ls

// Single-variable analysis: the sweep of its unit-root regressions.
namespace single_var_ls {
inline void SWEEP_PIVOT(Session& s, Mat1<double> A, int KP, int N) { velta::SWEEP_PIVOT(s, A, KP, N); }
}  // namespace single_var_ls

}  // namespace velta
