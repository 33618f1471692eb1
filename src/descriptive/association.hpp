// Tests of association between two series over the same observations (option 2 of the
// bivariate analysis): Pearson's linear correlation with Fisher's z, Spearman's rank
// correlation with two tests, and Kendall's tau. X and Y are not changed. No routine
// checks N: degenerate samples (N below 3, a series that does not vary) give NaN.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// r, the two-tailed probability of its t with N - 2 degrees of freedom, and Fisher's z;
// a tiny constant keeps z and t finite at r = +-1.
void PEARSON_CORRELATION(Session& s, Vec1<const double> X, Vec1<const double> Y, int N, double& R, double& PROB,
                         double& Z);

// D, the sum of squared rank differences (ties take mean ranks), its deviation from its
// expectation in standard deviations ZD with the two-tailed normal probability PROBD;
// the rank correlation RS and the two-tailed probability PROBRS of its t. W1 and W2
// are work arrays of N entries.
void SPEARMAN_CORRELATION(Session& s, Vec1<const double> X, Vec1<const double> Y, int N, Vec1<double> W1,
                          Vec1<double> W2, double& D, double& ZD, double& PROBD, double& RS, double& PROBRS);

// W(1..N), sorted ascending, replaced by its ranks (mean ranks over runs of ties);
// S = sum of t^3 - t over the runs of t tied values.
void RANK_WITH_TIES(int N, Vec1<double> W, double& S);

// Ascending heapsort of RA(1..N) with RB permuted alongside.
void HEAP_SORT_PAIRED(int N, Vec1<double> RA, Vec1<double> RB);

// Kendall's tau (s over the root of the pairs untied in X times those untied in Y, that
// product in single precision), its deviation from zero in standard deviations under
// independence, and the two-tailed normal probability.
void KENDALL_TAU(Vec1<const double> X, Vec1<const double> Y, int N, double& TAU, double& Z, double& PROB);

}  // namespace velta
