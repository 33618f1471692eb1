// PHILLIPS_DF_TEST and ADF_TEST: one Dickey-Fuller regression of the differences of RESID
// on a constant, the lagged level and P lagged differences, built in scratch columns,
// swept in WORK_MOM; the Phillips statistics correct its coefficient with Bartlett
// long-run variances. Only the layout of the lines depends on the caller.
#include "regression/unit_root.hpp"

#include <cmath>
#include <string>

#include "core/edit.hpp"
#include "regression/aux_regression.hpp"
#include "regression/least_squares.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr int PHILLIPS_MIN_T = 13;  // fewer differences: the Phillips block is not written
constexpr int ADF_LABEL_WIDTH = 2;  // P in I2

struct Labels {
    const char* indent;
    const char* z_alpha;
    const char* z_t;
    const char* z_alpha_hat;
    const char* z_t_hat;
    const char* df;
    const char* adf_open;
    const char* adf_close;
};

constexpr Labels SINGLE_VARIABLE{"",
                                 " PHILLIPS(1990) Z(ALPHA)     TEST = ",
                                 " PHILLIPS(1990) Z(T)         TEST =   ",
                                 " PHILLIPS(1990) Z(ALPHA HAT) TEST = ",
                                 " PHILLIPS(1990) Z(T HAT)     TEST =   ",
                                 " DICKEY FULLER UNIT ROOT TEST = ",
                                 " AUGMENTED DICKEY FULLER UNIT ROOT TEST(",
                                 ") = "};
// The regression report indents by five blanks; its augmented line has no blank of its
// own before AUGMENTED and none before the equals sign.
constexpr Labels REGRESSION_REPORT{"     ",
                                   " PHILLIPS(1990) Z(ALPHA)     TEST = ",
                                   " PHILLIPS(1990) Z(T)         TEST =   ",
                                   " PHILLIPS(1990) Z(ALPHA HAT) TEST = ",
                                   " PHILLIPS(1990) Z(T HAT)     TEST =   ",
                                   " DICKEY FULLER UNIT ROOT TEST = ",
                                   "AUGMENTED DICKEY FULLER UNIT ROOT TEST(",
                                   ")= "};

const Labels& labels(UnitRootLayout layout) {
    return layout == UnitRootLayout::regression_report ? REGRESSION_REPORT : SINGLE_VARIABLE;
}

void write_value(Session& s, const Labels& l, const char* label, double v) {
    report(s, Rec().text(l.indent).text(label).G(13, 6, v).str());
}

// Why a test was not run, in place of its lines.
void write_skipped(Session& s, const Labels& l, const std::string& test, const char* why) {
    report(s, not_computed_line(l.indent, test, why));
}

bool sample_in_range(const Session& s) { return s.NS >= 1 && s.NF <= MAXOBS; }

std::string adf_name(const Labels& l, int P) {
    return Rec().text(l.adf_open).I(ADF_LABEL_WIDTH, P).text(")").str();
}

void first_differences(Session& s) {
    for (int t = 2; t <= MAXOBS; ++t) s.WORK_SERIES(t) = s.RESID(t) - s.RESID(t - 1);
}

// Steps 2 to 7 of the auxiliary regression, with WORK_SERIES holding the differences.
// REG_VAR is left holding the auxiliary list; the caller restores it from REG_VAR_SAVE.
DickeyFullerFit dickey_fuller_regression(Session& s, int P) {
    const int K = P + 2, M = P + 3, t0 = s.NS + P + 1;
    const int dep = s.NVAR + 1, level = s.NVAR + 2;
    for (int i = 1; i <= MAXLIST; ++i) s.REG_VAR_SAVE(i) = s.REG_VAR(i);
    for (int t = t0; t <= s.NF; ++t) {
        s.DATA_X(dep, t) = s.WORK_SERIES(t);
        s.DATA_X(level, t) = s.RESID(t - 1);
        for (int i = 1; i <= P; ++i) s.DATA_X(level + i, t) = s.WORK_SERIES(t - i);
    }
    s.REG_VAR(M) = dep;
    s.REG_VAR(1) = CNST_COL;
    s.REG_VAR(2) = level;
    for (int i = 1; i <= P; ++i) s.REG_VAR(2 + i) = level + i;
    aux_moments(s, M, t0, 0);
    for (int p = 1; p <= K; ++p) regression_ls::SWEEP_PIVOT(s, s.WORK_MOM.view(), p, M);

    DickeyFullerFit f;
    f.ran = true;
    f.n = s.NF - s.NS - P;
    f.b = s.WORK_MOM(2, M);
    f.a = s.WORK_MOM(1, M);
    f.rss = swept_rss(s.WORK_MOM(M, M));
    f.c = s.WORK_MOM(2, 2);
    f.t = f.b / std::sqrt(f.rss * f.c / (f.n - K));
    return f;
}

void restore_list(Session& s) {
    for (int i = 1; i <= MAXLIST; ++i) s.REG_VAR(i) = s.REG_VAR_SAVE(i);
}

// s0 and sL of e(t) = WORK_SERIES(t), t = NS+1..NF: autocovariances divided by T,
// Bartlett weights 1 - j/(L+1).
struct LongRunVariance {
    double s0 = 0, sL = 0;
};
LongRunVariance long_run_variance(const Session& s, int T, int L) {
    LongRunVariance v;
    for (int t = s.NS + 1; t <= s.NF; ++t) v.s0 += s.WORK_SERIES(t) * s.WORK_SERIES(t);
    v.s0 /= T;
    double sum = 0.0;
    for (int j = 1; j <= L; ++j) {
        double c = 0.0;
        for (int t = s.NS + 1 + j; t <= s.NF; ++t) c += s.WORK_SERIES(t) * s.WORK_SERIES(t - j);
        sum += (1.0 - static_cast<double>(j) / (L + 1)) * c;
    }
    v.sL = v.s0 + 2.0 / T * sum;
    return v;
}

double z_alpha(int T, double b, double Sm, const LongRunVariance& v) { return T * b - 0.5 * (v.sL - v.s0) / Sm; }

double z_t(double b, double Syy, double Sm, const LongRunVariance& v) {
    return std::sqrt(Syy) * b / std::sqrt(v.sL) - 0.5 * (v.sL - v.s0) / (std::sqrt(Sm) * std::sqrt(v.sL));
}

bool negative_or_nan(double x) { return !(x >= 0.0); }

}  // namespace

DickeyFullerFit ADF_TEST(Session& s, int P, UnitRootLayout layout) {
    const Labels& l = labels(layout);
    const char* why = P < 0 || !scratch_columns_free(s, P + 2) ? NO_FREE_COLUMNS
                      : !sample_in_range(s)                        ? SAMPLE_OUT_OF_RANGE
                      : s.NF - s.NS - P <= P + 2                   ? TOO_FEW_OBSERVATIONS // n <= K
                                                                   : nullptr;
    if (why) {
        write_skipped(s, l, adf_name(l, P), why);
        return {};
    }
    first_differences(s);
    const DickeyFullerFit f = dickey_fuller_regression(s, P);
    report(s, Rec().text(l.indent).text(l.adf_open).I(ADF_LABEL_WIDTH, P).text(l.adf_close).G(13, 6, f.t).str());
    restore_list(s);
    return f;
}

PhillipsStats PHILLIPS_DF_TEST(Session& s, UnitRootLayout layout) {
    const Labels& l = labels(layout);
    PhillipsStats z;
    const int T = s.NF - s.NS;
    if (!scratch_columns_free(s, 2) || !sample_in_range(s)) {
        write_skipped(s, l, "PHILLIPS AND DICKEY FULLER TESTS", sample_in_range(s) ? NO_FREE_COLUMNS : SAMPLE_OUT_OF_RANGE);
        return z;
    }
    first_differences(s);
    if (T < PHILLIPS_MIN_T) {
        // Nothing is written; the regression still runs where it can, as its scratch
        // state is part of what the caller may see.
        if (T > 2) {
            dickey_fuller_regression(s, 0);
            restore_list(s);
        }
        return z;
    }
    const DickeyFullerFit f = dickey_fuller_regression(s, 0);
    z.T = T;
    z.L = T / 10;
    z.df_t = f.t;

    // First pass: the demeaned differences.
    double mean = 0.0;
    for (int t = s.NS + 1; t <= s.NF; ++t) mean += s.WORK_SERIES(t);
    mean /= T;
    for (int t = s.NS + 1; t <= s.NF; ++t) s.WORK_SERIES(t) -= mean;
    const LongRunVariance first = long_run_variance(s, T, z.L);

    // Syy leaves out y(NS): it runs over y(NS+1)..y(NF-1) about the mean of y(NS+1)..y(NF).
    double ybar = 0.0;
    for (int t = s.NS + 1; t <= s.NF; ++t) ybar += s.RESID(t);
    ybar /= T;
    double Syy = 0.0, Sm = 0.0;
    for (int t = s.NS + 2; t <= s.NF; ++t) {
        const double d = s.RESID(t - 1) - ybar;
        Syy += d * d;
        Sm += d * d / (static_cast<double>(T) * T);
    }
    if (negative_or_nan(first.sL) || negative_or_nan(Sm) || negative_or_nan(Syy)) {
        restore_list(s);
        return z;
    }
    z.z_alpha = z_alpha(T, f.b, Sm, first);
    z.z_t = z_t(f.b, Syy, Sm, first);
    report(s, "");
    write_value(s, l, l.z_alpha, z.z_alpha);
    write_value(s, l, l.z_t, z.z_t);

    // Second pass: the residuals of the Dickey-Fuller regression, not demeaned.
    for (int t = s.NS + 1; t <= s.NF; ++t)
        s.WORK_SERIES(t) = (s.RESID(t) - s.RESID(t - 1)) - f.b * s.RESID(t - 1) - f.a;
    const LongRunVariance second = long_run_variance(s, T, z.L);
    z.z_alpha_hat = z_alpha(T, f.b, Sm, second);
    z.z_t_hat = z_t(f.b, Syy, Sm, second);
    write_value(s, l, l.z_alpha_hat, z.z_alpha_hat);
    write_value(s, l, l.z_t_hat, z.z_t_hat);

    report(s, "");
    write_value(s, l, l.df, z.df_t);
    z.written = true;
    restore_list(s);
    return z;
}

void residual_unit_root_tests(Session& s) {
    const int n = s.NF - s.NS + 1;
    regression_ur::PHILLIPS_DF_TEST(s);
    regression_ur::ADF_TEST(s, 1);
    if (n > 10) regression_ur::ADF_TEST(s, 2);
    if (n > 12) regression_ur::ADF_TEST(s, 4);
    if (n > 20) regression_ur::ADF_TEST(s, 8);
}

}  // namespace velta
