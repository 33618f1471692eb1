// The results report: the layout of a whole report against a reviewed expected file,
// and the report's own rules (autocorrelation table size, forecast percent errors,
// residuals outside the sample, the covariance switch, the type of estimation).
#include <gtest/gtest.h>

#include <cmath>

#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/regression.hpp"
#include "regression/results.hpp"
#include "regression_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;
using testing::test_path;

// Consumption on its lag, income, lagged income and inflation two quarters back,
// 1960Q1-2007Q4, with the four quarters to 2008Q4 kept back: every section of the
// report, two blocks of autocorrelations and two of the covariance matrix.
TEST(ReportLayout, WholeReportMatchesTheReviewedFile) {
    RegressionFixture f("1\n196001\n200804\n1\n1\n4\nREALCONS\n"
                        "ADD\nREALCONS(-1) REALDPI REALDPI(-1) INFL(-2)\n\n\n"
                        "END\n\n\n\n"
                        "\n"   // the standard estimation
                        "\n"   // the post-estimation menu: continue
                        "6\n");
    f.load_macro();
    int choice = 1;
    REGRESSION_MAIN(f.s, choice);
    const auto got = lines_of(f.results_file());
    const auto want = lines_of(testing::slurp(test_path("fixtures/regression/golden_report.txt")));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(f.windows_shown("REGRESSION RESULTS"), 1);
}

// y = 1 + 0.5 x + a wiggle, over `n` observations from 1; x a trend.
struct SmallEquation : RegressionFixture {
    // Default answers: the standard estimation, then "continue".
    SmallEquation(int n, int extra, const std::string& input = "\n\n") : RegressionFixture(input) {
        calendar(1, 1950, 1);
        std::vector<double> x, y;
        for (int t = 1; t <= n + extra; ++t) {
            x.push_back(t);
            y.push_back(1 + 0.5 * t + std::sin(2.0 * t));
        }
        add_series("X", x);
        add_series("Y", y);
        set_equation("Y", {{"CNST", 0}, {"X", 0}}, 1, n);
        r().NFORE = extra;
        r().ACF_LAGS = 32;
        r().PRINT_COV = 1;
        r().EST_METHOD = 1;
    }
    std::string report() {
        estimate_ols(s, r());
        return output_file();
    }
};

TEST(ReportRules, AutocorrelationTableNeedsTwiceItsLags) {
    struct Case {
        int n, acf_lags;
        int blocks;      // blocks of lags printed (0: no table)
        int lags_after;  // ACF_LAGS afterwards
    } cases[] = {
        {31, 32, 0, 16},
        {32, 32, 2, 16},
        {40, 5, 1, 5},
        {40, 0, 0, 0},
        {40, 9, 2, 9},
    };
    for (const auto& c : cases) {
        SmallEquation f(c.n, 0);
        f.r().ACF_LAGS = c.acf_lags;
        const std::string out = f.report();
        int blocks = 0;
        for (std::size_t p = 0; (p = out.find("\n      LAG  ", p)) != std::string::npos; ++p) ++blocks;
        EXPECT_EQ(blocks, c.blocks) << c.n << " " << c.acf_lags;
        EXPECT_EQ(out.find("AUTOCORRELATION FUNCTION") != std::string::npos, c.blocks > 0);
        EXPECT_EQ(f.r().ACF_LAGS, c.lags_after);
        if (c.acf_lags == 5) {
            EXPECT_NE(out.find("      LAG           1       2       3       4       5 \r\n"), std::string::npos) << out;
        }
    }
}

TEST(ReportRules, ForecastTestsAndTheResidualsAroundTheSample) {
    SmallEquation f(30, 3);
    f.s.NS = 5;
    f.s.NOBS_EST = 26;
    f.s.DATA_X(2, 32) = 0.0;  // y at NF + 2
    f.s.FITTED.fill(-7.0);
    const std::string out = f.report();

    const ForecastTests fc = forecast_tests(f.s, 3);
    EXPECT_EQ(fc.percent[1], 1.0e10);
    const double pe1 = 100 * f.s.RESID(31) / f.s.DATA_X(2, 31), pe3 = 100 * f.s.RESID(33) / f.s.DATA_X(2, 33);
    EXPECT_DOUBLE_EQ(fc.percent[0], pe1);
    EXPECT_DOUBLE_EQ(fc.pc_rmse, std::sqrt((pe1 * pe1 + pe3 * pe3) / 3));
    EXPECT_NE(out.find("0.1000E+11"), std::string::npos);
    EXPECT_NE(out.find("      PC.RMSE( 3) = "), std::string::npos);

    for (int t = 1; t <= MAXOBS; ++t) {
        const bool inside = t >= 5 && t <= 33;
        EXPECT_EQ(f.s.FITTED(t) == -7.0, !inside) << t;
        if (inside) {
            EXPECT_DOUBLE_EQ(f.s.FITTED(t) + f.s.RESID(t), f.s.DATA_X(2, t)) << t;
        } else {
            EXPECT_EQ(f.s.RESID(t), 0.0) << t;
        }
    }

    SmallEquation none(30, 0);
    EXPECT_EQ(none.report().find("FORECAST ERRORS"), std::string::npos);
}

TEST(ReportRules, WithoutCovarianceNoMatrixAndNoWindow) {
    SmallEquation f(30, 0);
    f.r().PRINT_COV = 0;
    const std::string out = f.report();
    EXPECT_EQ(out.find("VAR/COV MATRIX"), std::string::npos);
    EXPECT_EQ(f.windows_shown("REGRESSION RESULTS"), 0);
    EXPECT_TRUE(f.s.results.is_open());  // the next report is appended
}

TEST(ReportRules, RecursiveEstimationComesFirstAndTheStandardReportFollowsUnchanged) {
    // Recursive from 1951 (NS + K - 1), no coefficient graphs, leave the graph menu, then
    // "continue" in the post-estimation menu.
    // The trend first: the sweep's own sum of squares of y is then not the one about the
    // mean that the report prints.
    SmallEquation f(30, 0, "2\n195101\n2\n2\n5\n\n");
    f.set_equation("Y", {{"X", 0}, {"CNST", 0}}, 1, 30);
    const std::string out = f.report();
    const std::size_t recursive = out.find(" TIME PATH FOR PARAMETER X       (  0)");
    const std::size_t standard = out.find("      R-SQUARED  ");
    ASSERT_NE(recursive, std::string::npos);
    ASSERT_NE(standard, std::string::npos);
    EXPECT_LT(recursive, standard);
    // The same statistics as without the recursive run, the total sum of squares included.
    SmallEquation plain(30, 0);
    plain.set_equation("Y", {{"X", 0}, {"CNST", 0}}, 1, 30);
    const std::string want = plain.report();
    EXPECT_EQ(out.substr(standard), want.substr(want.find("      R-SQUARED  ")));
}

}  // namespace
}  // namespace velta
