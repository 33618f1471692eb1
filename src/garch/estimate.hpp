// GARCH_ESTIMATE: the estimation driver of GARCH-M. It maximises the likelihood with the
// kit, reports the estimates with three covariance estimators (inverse Hessian, outer
// product of the per-period scores, White's sandwich of the two), prints the
// log-likelihood and runs the filter's final reporting pass. GARCH_SCORES, OPG_COV and
// WHITE_COV serve it.
#pragma once

#include <string_view>

#include "core/array.hpp"
#include "core/session.hpp"
#include "garch/objective.hpp"

namespace velta {

// What one estimation cost, for the benchmark and the tests.
struct GarchEstimateCounts {
    int iterations = 0;       // DFPMIN iterations, over every run
    int restarts = 0;         // runs of DFPMIN after the first
    long passes = 0;          // filter passes, all of them
    long score_passes = 0;    // of which for the scores
    bool end_line = false;    // the report says the gradient at the solution is not small
    double end_worst = 0.0;   // the end check's statistic
    bool ridge = false;       // the report says the maximum is not identified
};

// The report lines of a solution on the ridge where c2 (and q) go to zero as DELTA grows.
inline constexpr std::string_view NOT_IDENTIFIED_LINE =
    " THE MAXIMUM IS NOT IDENTIFIED: THE LIKELIHOOD DOES NOT FALL AS GARC.ERR GOES TO 0 AND DELTA GROWS";
inline constexpr std::string_view NOT_IDENTIFIED_STOCHASTIC_LINE =
    " THE MAXIMUM IS NOT IDENTIFIED: THE LIKELIHOOD DOES NOT FALL AS GARC.ERR AND VAR Q GO TO 0 AND DELTA GROWS";

// P = GARCH_PAR, NP its length, NLEAD the cell NLEAD_PAR (s + 4 on entry, 0 from the
// tables on), NK (out) the number of mean-equation coefficients; GARCH_HCOV receives the
// inverse Hessian.
GarchEstimateCounts GARCH_ESTIMATE(Session& s, int NP, int& NLEAD, int& NK);

// The scores of periods NS+1..NF for parameters 1..NP into G(t, i): period t's
// contribution to the central difference of the log-likelihood, step 1.0E-4 P(i)
// (at least 1.0E-5 in magnitude). Formed from the prefix objectives of one pass per
// perturbation, equal bit for bit to differences of passes with NF lowered to each t.
// P holds its entry values again however the call ends; NF is never moved.
void GARCH_SCORES(Session& s, GarchObjective& obj, Vec1<double> P, int NP, Mat1<double> G);

// W := the sum over NS+1..NF of g g' (g the period's scores), V := its inverse.
void OPG_COV(Session& s, int NP, Mat1<double> g, Mat1<double> gT, Mat1<double> W, Mat1<double> V,
             Mat1<const double> G);

// W := the inverse of V (the sum of outer products again); V := H W H.
void WHITE_COV(Session& s, int NP, Mat1<double> W, Mat1<const double> H, Mat1<double> V);

}  // namespace velta
