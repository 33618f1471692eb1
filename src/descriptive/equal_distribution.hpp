// Tests of whether two series come from one distribution (option 1 of the bivariate
// analysis): t tests of the difference in means (pooled, separate variances, paired),
// the F test of the difference in variances and the two-sample Kolmogorov-Smirnov
// test, with their probabilities. None checks its sample sizes: a degenerate sample
// gives NaN.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Mean and variance (divisor N - 1) of X(1..N), two passes.
void MEAN_VARIANCE(Vec1<const double> X, int N, double& AVE, double& VAR);

// t with the pooled variance and N1 + N2 - 2 degrees of freedom; two-tailed probability.
void T_TEST_EQUAL_VAR(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& T,
                      double& PROB);
// t with separate variances and Welch's degrees of freedom.
void T_TEST_UNEQUAL_VAR(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& T,
                        double& PROB);
// t of the mean difference of N pairs, N - 1 degrees of freedom.
void T_TEST_PAIRED(Session& s, Vec1<const double> X1, Vec1<const double> X2, int N, double& T, double& PROB);

// F = larger variance over smaller (equal variances: var2 / var1 with N2 - 1, N1 - 1
// degrees of freedom); PROB = 2 min(upper tail, lower tail), never above 1.
void F_TEST_VARIANCES(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& F,
                      double& PROB);

// The largest distance D between the two empirical distribution functions, and its
// significance KS_PROBABILITY(sqrt(N1 N2 / (N1 + N2)) D). Sorts X1 and X2 in place.
// At a value held by both samples every copy in both is passed before the distance is
// taken, so identical samples give D = 0.
void KS_TWO_SAMPLE(Vec1<double> X1, int N1, Vec1<double> X2, int N2, double& D, double& PROB);

// Q(lambda) = 2 sum over j >= 1 of (-1)^(j-1) exp(-2 j^2 lambda^2), at most 100 terms;
// 1.0 where the series does not settle (small lambda).
double KS_PROBABILITY(double LAMBDA);

// Ascending heapsort of X(1..N) in place.
void HEAP_SORT(int N, Vec1<double> X);

}  // namespace velta
