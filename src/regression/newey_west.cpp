// NEWEY_WEST, the West variance and the two tables. The covariance goes through the
// results module's inverse and product, so its products leave out the terms that
// product leaves out (factors below 1.0E-13 or above 1.0E16 in magnitude).
#include "regression/newey_west.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "regression/least_squares.hpp"
#include "regression/three_step.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr int MAX_NW_LAGS = 16;

void write_heading(Session& s, const char* title) {
    report(s, edit_X(8));
    for (int i = 0; i < 3; ++i) report(s, "");
    report(s, title);
    report(s, "");
    report(s, Rec().X(7).text("VARIABLE    COEFFICIENT").X(8).text("ST.ERROR").X(10).text("T-RATIO").str());
    report(s, "");
}

void write_row(Session& s, int i, double se) {
    const double b = s.SWEPT_MOM(i, s.NREG + 1);
    report(s, Rec().X(7).A(8, s.VAR_NAMES(s.REG_VAR(i)).str()).X(2).G(17, 6, b).G(17, 6, se).G(17, 6, b / se).str());
}

// The Newey-West table; false when a variance that is not positive (or not a number)
// ended it early.
bool write_newey_west_table(Session& s) {
    write_heading(s, "   NEWEY-WEST CORRECTED STANDARD ERRORS");
    for (int i = 1; i <= s.NREG; ++i) {
        const double v = s.WORK_MOM(i, i);
        if (!(v > 0.0)) return false;
        write_row(s, i, std::sqrt(v));
    }
    return true;
}

void write_west_table(Session& s) {
    const double s2 = west_variance(s);
    write_heading(s, "   WEST CORRECTED STANDARD ERRORS FOR COINTEGRATING REGRESSIONS");
    for (int i = 1; i <= s.NREG; ++i) write_row(s, i, std::sqrt(s2 * s.SWEPT_MOM(i, i)));
}

bool static_equation(const Session& s) {
    return std::all_of(s.REG_LAG.begin(), s.REG_LAG.end(), [](int lag) { return lag == 0; });
}

}  // namespace

int newey_west_lags(int n) { return std::clamp(n / 10, 0, MAX_NW_LAGS); }

int west_lags(int n) { return std::max(n / 5, 0); }

void NEWEY_WEST(Session& s, Vec1<double> A, Mat1<double> W1, Mat1<double> W2) {
    const int K = s.NREG, n = s.NF - s.NS + 1;
    Mat1<double> M = s.WORK_MOM.view();

    for (int i = 1; i <= K; ++i)
        for (int j = 1; j <= i; ++j) {
            double sum = 0.0;
            for (int t = s.NS; t <= s.NF; ++t) sum += entry_value(s, i, t) * entry_value(s, j, t);
            M(i, j) = M(j, i) = sum;
        }
    // The inverse keeps its copy of X'X in GRAPH_Y (as a 60 x 60 block) and its row
    // scales in WORK_SERIES.
    std::vector<int> pivots(static_cast<std::size_t>(std::max(K, 1)));
    regression_results_matrix::MATINV(s, M, W1, MOMDIM, K, Mat1<double>(s.GRAPH_Y.data(), MOMDIM, MOMDIM, MOMDIM),
                                      s.WORK_SERIES.view(), Vec1<int>(pivots.data(), K));

    const int L = newey_west_lags(n);
    for (int m = 0; m <= L; ++m) {
        double g = 0.0;
        for (int t = s.NS + m; t <= s.NF; ++t) g += s.RESID(t) * s.RESID(t - m);
        g /= n - m;
        A(m + 1) = m == 0 ? g : (1.0 - static_cast<double>(m) / (L + 1)) * g;
    }

    // S = X'GX, one row of G applied to regressor i at a time: h(t) = sum over the
    // neighbours t-L..t+L inside the sample of a_|m| x_i(t+m).
    std::vector<double> h(static_cast<std::size_t>(n));
    for (int i = 1; i <= K; ++i) {
        for (int t = s.NS; t <= s.NF; ++t) {
            double v = A(1) * entry_value(s, i, t);
            for (int m = 1; m <= L; ++m) {
                if (t + m <= s.NF) v += A(m + 1) * entry_value(s, i, t + m);
                if (t - m >= s.NS) v += A(m + 1) * entry_value(s, i, t - m);
            }
            h[static_cast<std::size_t>(t - s.NS)] = v;
        }
        for (int j = 1; j <= i; ++j) {
            double sum = 0.0;
            for (int t = s.NS; t <= s.NF; ++t) sum += entry_value(s, j, t) * h[static_cast<std::size_t>(t - s.NS)];
            M(i, j) = M(j, i) = sum;
        }
    }

    regression_results_matrix::MPROD(s, W1, K, K, M, K, K, W2, MOMDIM);
    regression_results_matrix::MPROD(s, W2, K, K, W1, K, K, M, MOMDIM);
}

double west_variance(const Session& s) {
    const int K = s.NREG, n = s.NF - s.NS + 1, LW = west_lags(n);
    double s2 = s.SWEPT_MOM(K + 1, K + 1) / static_cast<double>(n - K);
    for (int j = 1; j <= LW; ++j) {
        const double w = 2.0 * (1.0 - static_cast<double>(j) / (LW + 1)) / n;
        for (int t = s.NS + j; t <= s.NF; ++t) s2 += s.RESID(t) * s.RESID(t - j) * w;
    }
    return s2;
}

void robust_standard_errors(Session& s, RegressionState& r) {
    Array1<double> a(MAX_NW_LAGS + 1, 0.0);
    Array2<double> w1(MOMDIM, MOMDIM, 0.0), w2(MOMDIM, MOMDIM, 0.0);
    NEWEY_WEST(s, a.view(), w1.view(), w2.view());
    if (write_newey_west_table(s) && static_equation(s)) write_west_table(s);
    if (r.PREV_K > 0 && r.PREV_K < 100) offer_three_step(s, r);
}

}  // namespace velta
