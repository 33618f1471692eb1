#include "descriptive/equal_distribution.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "descriptive/heap_sort.hpp"
#include "descriptive/probability.hpp"

namespace velta {
namespace {

// Constants of KS_PROBABILITY, single-precision values widened.
constexpr int KS_MAX_TERMS = 100;
const double KS_EPS_SUM = double(1.0e-8f);
const double KS_EPS_TERM = double(0.001f);
const double KS_EXP_FLOOR = double(-50.0f);

// The two-tailed probability of Student's t with df degrees of freedom.
double t_probability(Session& s, double df, double t) { return BETAI(s, 0.5 * df, 0.5, df / (df + t * t)); }

}  // namespace

void MEAN_VARIANCE(Vec1<const double> X, int N, double& AVE, double& VAR) {
    double sum = 0.0;
    for (int i = 1; i <= N; ++i) sum += X(i);
    AVE = sum / N;
    double ss = 0.0;
    for (int i = 1; i <= N; ++i) ss += (X(i) - AVE) * (X(i) - AVE);
    VAR = ss / (N - 1);
}

void T_TEST_EQUAL_VAR(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& T,
                      double& PROB) {
    double mean1, var1, mean2, var2;
    MEAN_VARIANCE(X1, N1, mean1, var1);
    MEAN_VARIANCE(X2, N2, mean2, var2);
    const double df = N1 + N2 - 2;
    const double v = ((N1 - 1) * var1 + (N2 - 1) * var2) / df;
    T = (mean1 - mean2) / std::sqrt(v * (1.0 / N1 + 1.0 / N2));
    PROB = t_probability(s, df, T);
}

void T_TEST_UNEQUAL_VAR(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& T,
                        double& PROB) {
    double mean1, var1, mean2, var2;
    MEAN_VARIANCE(X1, N1, mean1, var1);
    MEAN_VARIANCE(X2, N2, mean2, var2);
    const double v1 = var1 / N1, v2 = var2 / N2;
    T = (mean1 - mean2) / std::sqrt(v1 + v2);
    const double df = (v1 + v2) * (v1 + v2) / (v1 * v1 / (N1 - 1) + v2 * v2 / (N2 - 1));
    PROB = t_probability(s, df, T);
}

void T_TEST_PAIRED(Session& s, Vec1<const double> X1, Vec1<const double> X2, int N, double& T, double& PROB) {
    double mean1, var1, mean2, var2;
    MEAN_VARIANCE(X1, N, mean1, var1);
    MEAN_VARIANCE(X2, N, mean2, var2);
    double cov = 0.0;
    for (int i = 1; i <= N; ++i) cov += (X1(i) - mean1) * (X2(i) - mean2);
    cov /= N - 1;
    const double sd = std::sqrt((var1 + var2 - 2.0 * cov) / N);
    T = (mean1 - mean2) / sd;
    PROB = t_probability(s, N - 1, T);
}

void F_TEST_VARIANCES(Session& s, Vec1<const double> X1, int N1, Vec1<const double> X2, int N2, double& F,
                      double& PROB) {
    double mean1, var1, mean2, var2;
    MEAN_VARIANCE(X1, N1, mean1, var1);
    MEAN_VARIANCE(X2, N2, mean2, var2);
    double df1, df2;  // df1 belongs to the numerator
    if (var1 <= var2) {
        F = var2 / var1;
        df1 = N2 - 1;
        df2 = N1 - 1;
    } else {
        F = var1 / var2;
        df1 = N1 - 1;
        df2 = N2 - 1;
    }
    // F >= 1 is not enough to make the upper tail the smaller one: with few numerator
    // degrees of freedom over many the distribution's median lies above 1.
    const double upper = BETAI(s, 0.5 * df2, 0.5 * df1, df2 / (df2 + df1 * F));
    const double lower = BETAI(s, 0.5 * df1, 0.5 * df2, df1 / (df1 + df2 / F));
    PROB = 2.0 * std::min(upper, lower);
}

void KS_TWO_SAMPLE(Vec1<double> X1, int N1, Vec1<double> X2, int N2, double& D, double& PROB) {
    HEAP_SORT(N1, X1);
    HEAP_SORT(N2, X2);
    int j1 = 1, j2 = 1;
    D = 0.0;
    // Both distribution functions are stepped past the smallest value left, every copy
    // of it in both samples, before they are compared. Once one sample is used up its
    // function stands at 1 and the distance can only shrink.
    while (j1 <= N1 && j2 <= N2) {
        const double v = std::min(X1(j1), X2(j2));
        const int was1 = j1, was2 = j2;
        while (j1 <= N1 && X1(j1) == v) ++j1;
        while (j2 <= N2 && X2(j2) == v) ++j2;
        if (j1 == was1 && j2 == was2) {  // a value that is not a number compares with nothing
            D = std::numeric_limits<double>::quiet_NaN();
            break;
        }
        const double fn1 = static_cast<double>(j1 - 1) / N1, fn2 = static_cast<double>(j2 - 1) / N2;
        D = std::max(D, std::fabs(fn1 - fn2));
    }
    PROB = KS_PROBABILITY(std::sqrt(static_cast<double>(N1) * N2 / (N1 + N2)) * D);
}

double KS_PROBABILITY(double LAMBDA) {
    const double c = -2.0 * LAMBDA * LAMBDA;
    double fac = 2.0, sum = 0.0, previous = 0.0, first_term = 0.0;
    for (int j = 1; j <= KS_MAX_TERMS; ++j) {
        const double x = static_cast<double>(j) * j * c;
        const double term = x < KS_EXP_FLOOR ? 0.0 : fac * std::exp(x);
        if (j == 1) first_term = term;
        sum += term;
        if (std::fabs(term) < KS_EPS_TERM * previous || std::fabs(term) < KS_EPS_SUM * sum) return sum;
        fac = -fac;
        previous = std::fabs(term);
    }
    return first_term != 0.0 ? 1.0 : sum;
}

void HEAP_SORT(int N, Vec1<double> X) {
    heap_sort_by(X, N, [X](int i, int j) { std::swap(X(i), X(j)); });
}

}  // namespace velta
