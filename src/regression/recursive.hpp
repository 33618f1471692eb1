// RECURSIVE_ESTIMATE: the equation in the regression block re-estimated once for every
// end period from a start the user types up to NF, every end period a full estimation
// over NS..T. It reports the path of each coefficient with its standard error and
// t-ratio, and the recursive residuals with the CUSUM, CUSUM of squares and one-step
// Chow statistics, as tables and on request as graphs.
//
// It moves NF through the end periods and always puts it back, with TSS, so the report
// that follows sees the full-sample estimate (SWEPT_MOM holds the estimate over NS..NF
// again: the last end period is NF). It never writes a data column in an OLS run; an
// instrumental-variable run re-estimates with two_stage_estimate (iv.hpp), which leaves
// the first-stage columns 73.., RESID and FITTED as the estimation itself does.
#pragma once

#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

inline constexpr int REC_MAX_PERIODS = 100;   // end periods one run can hold
inline constexpr int REC_MAX_REGRESSORS = 20; // order limit of the inverse of M

// What a run keeps, for the report, its graphs and the next run.
struct RecursiveState {
    Array2<double> REC_COEF{REC_MAX_PERIODS, MOMDIM, 0.0};  // (j, i): coefficient i over NS..T0+j-1
    Array2<double> REC_SE{REC_MAX_PERIODS, MOMDIM, 0.0};    // its standard error
    Array1<double> REC_RESID{MAXOBS, 0.0};  // recursive residual of observation t; other entries kept
    double RSS_START = 0.0;                 // residual sum of squares over NS..first end period
    int start_code = 0;                     // the start date last accepted, proposed next time
};

inline RecursiveState& recursive_state(Session& s) { return s.state<RecursiveState>(); }

// One row of the analysis of the recursive residuals w(t), t = first+1..T1.
struct StabilityRow {
    int t = 0;
    double w = 0;        // the recursive residual
    double cusum = 0;    // running sum of w / sigma (meaningless when !cusum_scaled)
    double cusumsq = 0;  // running sum of w^2
    double share = 0;    // running sum of w^2 over the sum of all w^2 (the CUSUMSQ graph)
    double chow = 0;     // w^2 / (R / df), R = RSS at the start plus the earlier w^2 (by OLS, RSS(t-1))
    int df = 0;          // (t - NS + 1) - K
};

struct StabilityTests {
    std::vector<StabilityRow> rows;
    int divisor = 0;          // n_w - 1 - K, the divisor of the CUSUM variance
    bool cusum_scaled = true; // false: that divisor is 0 or less and the CUSUM is not formed
    double sigma2 = 1;        // the CUSUM variance (1 where it came out <= 0 or NaN)
};

// The CUSUM, CUSUM of squares and one-step Chow statistics of REC_RESID(first+1..T1),
// the Chow denominators accumulated from rss_start = RSS over NS..first.
StabilityTests stability_tests(const RecursiveState& rs, int first, int T1, int NS, int K, double rss_start);

// The whole recursive estimation of the equation the regression block holds, estimated
// by r.EST_METHOD (1 OLS, 2 instrumental variables with r's lists; r.STRUCT_LIST
// receives the structural list). REC_WORK_A and REC_WORK_B are the report's 60 x 2000
// work arrays: A takes the regressors of NS..T as columns, B the K x K matrices of the
// variance factor side by side (4 K + 2 columns).
void RECURSIVE_ESTIMATE(Session& s, RegressionState& r, Mat1<double> REC_WORK_A, Mat1<double> REC_WORK_B);

}  // namespace velta
