/*
 * Computes Pearson's, Spearman's and Kendall's measures of association for two series indexed from
 * 1. Pearson's R and Spearman's RS become a t with N - 2 degrees of freedom, whose two-tailed
 * probability comes from BETAI. Spearman's D and Kendall's tau become normal deviates, which go
 * through ERFC_APPROX. Spearman sorts copies of the pairs on X and ranks them, then sorts on Y and
 * ranks again, so each Y rank ends beside its partner's X rank.
 */
#include "descriptive/association.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "descriptive/heap_sort.hpp"
#include "descriptive/probability.hpp"

namespace velta {
namespace {

// Single-precision constants widened.
const double TINY = double(1.0e-20f);
const double SQRT_2 = double(1.4142136f);

// The two-tailed probability of a standard normal deviate.
double normal_probability(double z) { return ERFC_APPROX(std::fabs(z) / SQRT_2); }

}  // namespace

void PEARSON_CORRELATION(Session& s, Vec1<const double> X, Vec1<const double> Y, int N, double& R, double& PROB,
                         double& Z) {
    double mx = 0.0, my = 0.0;
    for (int i = 1; i <= N; ++i) {
        mx += X(i);
        my += Y(i);
    }
    // The means are taken in a first pass and the deviations in a second, so large means do not
    // swamp the sums of squares.
    mx /= N;
    my /= N;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 1; i <= N; ++i) {
        const double dx = X(i) - mx, dy = Y(i) - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    R = sxy / std::sqrt(sxx * syy);
    // Fisher's z is atanh R; R = 0.5 gives 0.5 ln 3, about 0.549.
    Z = 0.5 * std::log(((1.0 + R) + TINY) / ((1.0 - R) + TINY));
    const double df = N - 2;
    const double t = R * std::sqrt(df / (((1.0 + R) + TINY) * ((1.0 - R) + TINY)));
    // The incomplete beta I_x(df/2, 1/2) at x = df/(df + t^2) is the two-tailed t probability.
    PROB = BETAI(s, 0.5 * df, 0.5, df / (df + t * t));
}

void SPEARMAN_CORRELATION(Session& s, Vec1<const double> X, Vec1<const double> Y, int N, Vec1<double> W1,
                          Vec1<double> W2, double& D, double& ZD, double& PROBD, double& RS, double& PROBRS) {
    for (int i = 1; i <= N; ++i) {
        W1(i) = X(i);
        W2(i) = Y(i);
    }
    double sf = 0.0, sg = 0.0;
    HEAP_SORT_PAIRED(N, W1, W2);
    RANK_WITH_TIES(N, W1, sf);  // ranks of X, beside their Y partners
    HEAP_SORT_PAIRED(N, W2, W1);
    RANK_WITH_TIES(N, W2, sg);  // ranks of Y, beside the ranks of their X partners
    D = 0.0;
    // After the second sort both arrays are in Y order, so each pair still lines up.
    for (int i = 1; i <= N; ++i) D += (W1(i) - W2(i)) * (W1(i) - W2(i));

    const double n = N, en3n = n * n * n - n;
    // With n = 5 and no ties the expected D is 120/6 = 20.
    const double aved = en3n / 6.0 - (sf + sg) / 12.0;
    const double fac = (1.0 - sf / en3n) * (1.0 - sg / en3n);
    // With n = 5 and no ties the variance is 4*25*36/36 = 100, so ZD = (D - 20)/10.
    const double vard = (n - 1.0) * n * n * (n + 1.0) * (n + 1.0) / 36.0 * fac;
    ZD = (D - aved) / std::sqrt(vard);
    PROBD = normal_probability(ZD);

    // Without ties this is 1 - 6D/(n^3 - n); with n = 5, D = 0 gives 1 and D = 40 gives -1.
    RS = (1.0 - (6.0 / en3n) * (D + (sf + sg) / 12.0)) / std::sqrt(fac);
    // Perfectly associated ranks may put RS a rounding error beyond +-1: the product is
    // then taken as 0, which makes t infinite and PROBRS 0, as at RS = +-1 exactly.
    const double df = n - 2.0;
    const double t = RS * std::sqrt(df / std::max((1.0 + RS) * (1.0 - RS), 0.0));
    PROBRS = BETAI(s, 0.5 * df, 0.5, df / (df + t * t));
}

void RANK_WITH_TIES(int N, Vec1<double> W, double& S) {
    S = 0.0;
    int j = 1;
    while (j < N) {
        if (W(j + 1) != W(j)) {
            W(j) = j;
            ++j;
            continue;
        }
        int jt = j + 1;
        while (jt <= N && W(jt) == W(j)) ++jt;
        const double rank = 0.5 * (j + jt - 1);
        for (int k = j; k < jt; ++k) W(k) = rank;
        const double t = jt - j;
        S += t * t * t - t;
        j = jt;
    }
    // The loop stops before N, so a final untied value is ranked here; a tie run that reaches N
    // leaves j = N + 1. With N = 1, W(1) becomes 1.
    if (j == N) W(N) = N;
}

void HEAP_SORT_PAIRED(int N, Vec1<double> RA, Vec1<double> RB) {
    heap_sort_by(RA, N, [RA, RB](int i, int j) {
        std::swap(RA(i), RA(j));
        std::swap(RB(i), RB(j));
    });
}

void KENDALL_TAU(Vec1<const double> X, Vec1<const double> Y, int N, double& TAU, double& Z, double& PROB) {
    // A pair tied in both series counts in neither nx nor ny.
    long nx = 0, ny = 0, score = 0;  // up to 1999000 pairs each
    for (int j = 1; j < N; ++j) {
        for (int k = j + 1; k <= N; ++k) {
            const double dx = X(j) - X(k), dy = Y(j) - Y(k);
            const double aa = dx * dy;
            if (aa != 0.0) {
                ++nx;
                ++ny;
                if (aa > 0.0) ++score;
                if (aa < 0.0) --score;
            } else {
                // A pair tied in one series only counts toward the other series' untied pairs.
                if (dx != 0.0) ++nx;
                if (dy != 0.0) ++ny;
            }
        }
    }
    // Each count is widened before the product, which single precision then holds.
    const float pairs = static_cast<float>(nx) * static_cast<float>(ny);
    TAU = static_cast<double>(score) / static_cast<double>(std::sqrt(pairs));
    // The variance of tau under independence; N = 10 gives 50/810, about 0.0617.
    const double var = (4.0 * N + 10.0) / (9.0 * N * (N - 1.0));
    Z = TAU / std::sqrt(var);
    PROB = normal_probability(Z);
}

}  // namespace velta
