// The least-squares routines on small data worked out by hand: moment matrix with lags
// and the constant, the missing-value warning, lags outside the data set, the sweep step,
// OLS_SWEEP's TSS, OLS_TABLE's TSS, SER and R-squared, singular lists, and the copies of
// the other modules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/abandon.hpp"
#include "regression/least_squares.hpp"
#include "regression_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;

TEST(RegMoments, LagsAndTheConstantOverTheSample) {
    RegressionFixture f;
    f.add_series("X", {1, 2, 3, 4, 5});
    f.add_series("Y", {0, 0, 0, 0, 0});
    f.set_equation("Y", {{"CNST", 0}, {"X", -1}, {"X", 0}}, 2, 4);
    f.s.SWEPT_MOM(5, 5) = 7.0;  // outside the block: untouched
    regression_ls::REG_MOMENTS(f.s, 3);
    // CNST: 1 1 1; X(-1): 1 2 3; X: 2 3 4.
    const double expected[3][3] = {{3, 6, 9}, {6, 14, 20}, {9, 20, 29}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.s.SWEPT_MOM(i, j), expected[i - 1][j - 1]) << i << "," << j;
    EXPECT_EQ(f.s.SWEPT_MOM(5, 5), 7.0);
    EXPECT_EQ(f.windows_shown("DANGER"), 0);

    regression_ls::REG_MOMENTS(f.s, 1);  // one entry: the observation count of the constant
    EXPECT_EQ(f.s.SWEPT_MOM(1, 1), 3.0);
}

TEST(RegMoments, MissingValuesAreCountedWhereTheSumsUseThem) {
    RegressionFixture f;
    // X missing at 3 (in the sample); Z missing at 1 (reached through its lag) and at 5
    // (in the sample, but its lag skips it); W missing at 6, outside the sample.
    f.add_series("X", {1, 2, MISSING_VALUE, 4, 5, 6});
    f.add_series("Z", {MISSING_VALUE, 2, 3, 4, MISSING_VALUE, 6});
    f.add_series("W", {1, 2, 3, 4, 5, MISSING_VALUE});
    f.set_equation("W", {{"X", 0}, {"Z", -1}}, 2, 5);
    regression_ls::REG_MOMENTS(f.s, 3);
    EXPECT_EQ(f.windows_shown("DANGER"), 1);  // once for the whole matrix
    EXPECT_NE(f.out.str().find("WARNING UNSET DATA USED IN REGRESSION"), std::string::npos);
    EXPECT_NE(f.out.str().find("2 MISSING VALUES"), std::string::npos) << f.out.str();
    // The missing values enter the sums as they are.
    EXPECT_GT(f.s.SWEPT_MOM(1, 1), 1e60);

    f.answer("");
    garch_ls::REG_MOMENTS(f.s, 3);
    EXPECT_EQ(f.windows_shown("GARCH-M"), 1);
    EXPECT_EQ(f.windows_shown("DANGER"), 0);
}

TEST(RegMoments, AListReachingOutsideTheDataSetIsRefusedBeforeReading) {
    struct Case {
        int lag, ns, nf;
    } cases[] = {
        {-2, 2, 10},     // reaches observation 0
        {-1, 1, 10},
        {1, 1990, 2000},  // a lead past observation 2000
        {3, 1995, 1998},
    };
    for (const auto& c : cases) {
        RegressionFixture f;
        f.add_series("X", std::vector<double>(2000, 1.0));
        f.set_equation("X", {{"CNST", 0}, {"X", c.lag}}, c.ns, c.nf);
        f.s.SWEPT_MOM(1, 1) = -5.0;
        try {
            regression_ls::REG_MOMENTS(f.s, 3);
            ADD_FAILURE() << "lag " << c.lag << " accepted";
        } catch (const CommandAbandoned& a) {
            EXPECT_EQ(a.title, "DANGER");
            ASSERT_FALSE(a.lines.empty());
            EXPECT_EQ(a.lines[0], "WARNING INCORRECT DATA PERIOD");
            EXPECT_NE(a.lines[1].find("X(" + std::to_string(c.lag) + ")"), std::string::npos) << a.lines[1];
        }
        EXPECT_EQ(f.s.SWEPT_MOM(1, 1), -5.0) << "nothing computed";
    }
}

TEST(SweepPivot, NetEffectAndSweepingTwiceRestores) {
    RegressionFixture f;
    Mat1<double> A = f.s.WORK_MOM.view();
    const double a[3][3] = {{4, 2, 6}, {2, 5, 3}, {6, 3, 9}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) A(i, j) = a[i - 1][j - 1];
    A(4, 4) = 11.0;
    single_var_ls::SWEEP_PIVOT(f.s, A, 1, 3);
    EXPECT_DOUBLE_EQ(A(1, 1), 0.25);
    EXPECT_DOUBLE_EQ(A(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(A(2, 1), -0.5);
    EXPECT_DOUBLE_EQ(A(2, 2), 5 - 2.0 * 2 / 4);
    EXPECT_DOUBLE_EQ(A(3, 2), 3 - 6.0 * 2 / 4);
    EXPECT_EQ(A(4, 4), 11.0);
    single_var_ls::SWEEP_PIVOT(f.s, A, 1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(A(i, j), a[i - 1][j - 1], 1e-14) << i << "," << j;

    // A larger symmetric matrix, pivots in a different order: still restored.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    Array2<double> B(60, 60, 0.0), orig(60, 60, 0.0);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= i; ++j) orig(i, j) = orig(j, i) = u(gen) + (i == j ? 8 : 0);
    B = orig;
    for (int p : {3, 1, 5, 5, 1, 3}) garch_ls::SWEEP_PIVOT(f.s, B.view(), p, 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_NEAR(B(i, j), orig(i, j), 1e-12);
}

TEST(OlsSweep, ConstantAloneGivesTheMeanAndRawTss) {
    RegressionFixture f;
    f.add_series("Y", {2, 4, 9});
    f.set_equation("Y", {{"CNST", 0}}, 1, 3);
    regression_ls::REG_MOMENTS(f.s, 2);
    regression_ls::OLS_SWEEP(f.s);
    EXPECT_DOUBLE_EQ(f.s.SWEPT_MOM(1, 2), 5.0);          // the mean
    EXPECT_DOUBLE_EQ(f.s.SWEPT_MOM(2, 2), 9 + 1 + 16);   // sum of (y - 5)^2
    EXPECT_DOUBLE_EQ(f.s.SWEPT_MOM(1, 1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(f.s.TSS, 4 + 16 + 81);               // K = 1: the raw sum of squares
    double rsq = -1;
    OPEN_RESULTS_FILE(f.s);
    regression_ls::OLS_TABLE(f.s, rsq);
    EXPECT_DOUBLE_EQ(f.s.TSS, 26.0);
    EXPECT_DOUBLE_EQ(rsq, 0.0);
    EXPECT_DOUBLE_EQ(f.s.SER, std::sqrt(26.0 / 2));
}

// y = 0.6 + 0.8 x: x'x about the mean 10, x'y 8, RSS 3.6.
void five_points(RegressionFixture& f) {
    f.add_series("X", {1, 2, 3, 4, 5});
    f.add_series("Y", {1, 3, 2, 5, 4});
    f.set_equation("Y", {{"CNST", 0}, {"X", 0}}, 1, 5);
}

TEST(OlsSweep, LineThroughFivePoints) {
    RegressionFixture f;
    five_points(f);
    regression_ls::REG_MOMENTS(f.s, 3);
    regression_ls::OLS_SWEEP(f.s);
    EXPECT_NEAR(f.s.SWEPT_MOM(1, 3), 0.6, 1e-14);
    EXPECT_NEAR(f.s.SWEPT_MOM(2, 3), 0.8, 1e-14);
    EXPECT_NEAR(f.s.SWEPT_MOM(3, 1), -0.6, 1e-14);
    EXPECT_NEAR(f.s.SWEPT_MOM(3, 3), 3.6, 1e-13);
    EXPECT_NEAR(f.s.SWEPT_MOM(2, 2), 0.1, 1e-15);  // 1 / Sxx
    EXPECT_NEAR(f.s.TSS, 10.0, 1e-13);             // about the mean, after the constant's pivot
    double rsq = 0;
    OPEN_RESULTS_FILE(f.s);
    regression_ls::OLS_TABLE(f.s, rsq);
    EXPECT_NEAR(rsq, 0.64, 1e-14);
    EXPECT_NEAR(f.s.SER, std::sqrt(3.6 / 3), 1e-14);
    const auto out = lines_of(f.output_file());
    ASSERT_EQ(out.size(), 8u);
    // Slope: se = sqrt(3.6 / 3 / 10), t = 0.8 / se.
    EXPECT_EQ(out[7], "       X       (  0)       0.800000         0.346410          2.30940    ");
    EXPECT_EQ(f.output_file(), f.results_file());  // every record to both files
}

TEST(OlsSweep, WithoutConstantTssIsAboutTheMeanAndRSquaredCanBeNegative) {
    RegressionFixture f;
    f.add_series("X1", {1, -1, 1, -1, 1, -1});
    f.add_series("X2", {-1, -1, 1, 1, -1, 1});
    f.add_series("Y", {100, 101, 99, 100, 102, 98});
    f.set_equation("Y", {{"X1", 0}, {"X2", 0}}, 1, 6);
    regression_ls::REG_MOMENTS(f.s, 3);
    const double yy = f.s.SWEPT_MOM(3, 3), x1y = f.s.SWEPT_MOM(3, 1), x1x1 = f.s.SWEPT_MOM(1, 1);
    regression_ls::OLS_SWEEP(f.s);
    EXPECT_DOUBLE_EQ(f.s.TSS, yy - x1y * x1y / x1x1);
    double rsq = 0;
    OPEN_RESULTS_FILE(f.s);
    regression_ls::OLS_TABLE(f.s, rsq);
    EXPECT_DOUBLE_EQ(f.s.TSS, 10.0);  // about the mean 100
    EXPECT_DOUBLE_EQ(rsq, 1.0 - f.s.SWEPT_MOM(3, 3) / 10.0);
    EXPECT_LT(rsq, -1000.0);
}

TEST(OlsSweep, ASingularListAbandonsInEveryCopy) {
    struct Case {
        std::vector<double> z;  // the third regressor beside CNST and X
        const char* why;
    } cases[] = {
        {{2, 4, 6, 8, 10, 12}, "twice X"},
        {{3, 5, 7, 9, 11, 13}, "1 + 2 X"},
        {{0, 0, 0, 0, 0, 0}, "all zero"},
    };
    for (const auto& c : cases) {
        RegressionFixture f;
        f.add_series("X", {1, 2, 3, 4, 5, 6});
        f.add_series("Z", c.z);
        f.add_series("Y", {1, 3, 2, 5, 4, 7});
        f.set_equation("Y", {{"CNST", 0}, {"X", 0}, {"Z", 0}}, 1, 6);
        regression_ls::REG_MOMENTS(f.s, 4);
        OPEN_RESULTS_FILE(f.s);
        try {
            regression_ls::OLS_SWEEP(f.s);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const CommandAbandoned& a) {
            ASSERT_FALSE(a.lines.empty());
            EXPECT_NE(a.lines[0].find("SINGULAR MOMENT MATRIX: REGRESSOR Z"), std::string::npos) << c.why;
            EXPECT_NE(f.output_file().find("SINGULAR MOMENT MATRIX"), std::string::npos) << c.why;
        }

        // The start regressions of GARCH-M and the time-varying parameter model are
        // refused alike.
        regression_ls::REG_MOMENTS(f.s, 4);
        EXPECT_THROW(garch_ls::OLS_SWEEP(f.s), CommandAbandoned) << c.why;
        regression_ls::REG_MOMENTS(f.s, 4);
        EXPECT_THROW(tvp_ls::OLS_SWEEP(f.s), CommandAbandoned) << c.why;
    }
}

// A degree-5 polynomial fitted exactly: the swept residual sum of squares is rounding
// noise, which falls below zero for some polynomials. Every copy reports 0 for it and
// for the standard errors, never NaN.
TEST(OlsSweep, AnExactFitHasResidualSumOfSquaresAndStandardErrorsZero) {
    const LeastSquaresPolicy* copies[] = {&ls_policy::regression, &ls_policy::garch, &ls_policy::tvp};
    for (const LeastSquaresPolicy* policy : copies) {
        RegressionFixture f;
        std::vector<std::vector<double>> powers(6);
        std::vector<double> y;
        for (int t = 1; t <= 20; ++t) {  // y = 1 + t + ... + t^5 (swept rss about -0.2E-02)
            double x = 1.0, sum = 0.0;
            for (auto& p : powers) {
                p.push_back(x);
                sum += x;
                x *= t;
            }
            y.push_back(sum);
        }
        for (int k = 1; k <= 5; ++k) f.add_series("P" + std::to_string(k), powers[static_cast<std::size_t>(k)]);
        f.add_series("Y", y);
        f.set_equation("Y", {{"CNST", 0}, {"P1", 0}, {"P2", 0}, {"P3", 0}, {"P4", 0}, {"P5", 0}}, 1, 20);
        REG_MOMENTS(f.s, *policy, 7);
        OLS_SWEEP(f.s);
        EXPECT_GE(f.s.SWEPT_MOM(7, 7), 0.0) << policy->warning_title;
        EXPECT_LT(f.s.SWEPT_MOM(7, 7), 1e-6 * f.s.TSS);
        OLS_TABLE(f.s, *policy);
        EXPECT_GE(f.s.SER, 0.0);
        const std::string out = f.out.str();
        EXPECT_EQ(out.find("NaN"), std::string::npos) << out;
        EXPECT_EQ(out.find("nan"), std::string::npos) << out;
    }
}

TEST(OlsTable, ModelCopiesEndWithStandardErrorAndRsq) {
    RegressionFixture f;
    five_points(f);
    tvp_ls::REG_MOMENTS(f.s, 3);
    tvp_ls::OLS_SWEEP(f.s);
    tvp_ls::OLS_TABLE(f.s);
    const auto out = lines_of(f.output_file());
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[8], " ");
    EXPECT_EQ(out[9], "");
    EXPECT_EQ(out[10], "  STANDARD ERROR =       1.09545    ");
    EXPECT_EQ(out[11], "  RSQ            =      0.640000    ");
}

}  // namespace
}  // namespace velta
