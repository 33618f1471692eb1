// PHILLIPS_DF_TEST and ADF_TEST: the two layouts, the sample-size edges, what the
// routines leave in the shared storage, and the refusals that keep column 80 intact.
#include <gtest/gtest.h>

#include <cmath>

#include "core/edit.hpp"
#include "regression/unit_root.hpp"
#include "regression_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;

// A random-walk-like series with some mean reversion, made up for these tests.
double walk(int t) { return 3.0 + std::sin(0.7 * t) + 0.05 * t + 0.3 * std::cos(2.3 * t * t); }

// The results file is opened up front so every test can read back the lines the routines write.
struct UnitRoot : ::testing::Test, RegressionFixture {
    UnitRoot() {
        add_series("X", std::vector<double>(40, 1.0));
        OPEN_RESULTS_FILE(s);
    }
    // The routines read the series from RESID over NS..NF; zeroing RESID first means nothing from
    // a previous sample lies outside the new one.
    void sample(int ns, int nf) {
        s.RESID.fill(0.0);
        for (int t = ns; t <= nf; ++t) s.RESID(t) = walk(t);
        s.NS = ns;
        s.NF = nf;
    }
    std::vector<std::string> report_lines() { return lines_of(results_file()); }
};

TEST_F(UnitRoot, EachCallerHasItsLayout) {
    sample(5, 40);
    const PhillipsStats z = single_var_ur::PHILLIPS_DF_TEST(s);
    ASSERT_TRUE(z.written);
    single_var_ur::ADF_TEST(s, 4);
    regression_ur::PHILLIPS_DF_TEST(s);
    regression_ur::ADF_TEST(s, 12);
    const auto lines = report_lines();
    const std::vector<std::string> labels = {
        "",
        " PHILLIPS(1990) Z(ALPHA)     TEST = ",
        " PHILLIPS(1990) Z(T)         TEST =   ",
        " PHILLIPS(1990) Z(ALPHA HAT) TEST = ",
        " PHILLIPS(1990) Z(T HAT)     TEST =   ",
        "",
        " DICKEY FULLER UNIT ROOT TEST = ",
    };
    ASSERT_EQ(lines.size(), 16u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& single = lines[i];
        const std::string& regression = lines[8 + i];
        if (labels[i].empty()) {
            EXPECT_EQ(single, "");
            EXPECT_EQ(regression, "");
        } else {
            EXPECT_EQ(single.substr(0, labels[i].size()), labels[i]);
            EXPECT_EQ(single.size(), labels[i].size() + 13);
            EXPECT_EQ(regression, "     " + single);  // the same values, five blanks first
        }
    }
    EXPECT_EQ(lines[1], " PHILLIPS(1990) Z(ALPHA)     TEST = " + edit_G(z.z_alpha, 13, 6));
    EXPECT_EQ(lines[7].substr(0, 46), " AUGMENTED DICKEY FULLER UNIT ROOT TEST( 4) = ");
    EXPECT_EQ(lines[7].size(), 46u + 13);
    // The regression report's augmented line: the word after the five blanks, no blank
    // before the equals sign.
    EXPECT_EQ(lines[15].substr(0, 49), "     AUGMENTED DICKEY FULLER UNIT ROOT TEST(12)= ");
    EXPECT_EQ(lines[15].size(), 49u + 13);
}

// T counts the differences, one fewer than the observations. At T = 12 the routine is refused and
// writes nothing; at T = 13 it writes seven lines with L = 1.
TEST_F(UnitRoot, PhillipsNeedsThirteenDifferences) {
    sample(3, 15);  // 13 observations, T = 12
    EXPECT_FALSE(PHILLIPS_DF_TEST(s, UnitRootLayout::regression_report).written);
    EXPECT_TRUE(report_lines().empty());

    sample(3, 16);  // T = 13
    const PhillipsStats z = PHILLIPS_DF_TEST(s, UnitRootLayout::regression_report);
    EXPECT_TRUE(z.written);
    EXPECT_EQ(z.L, 1);
    EXPECT_EQ(report_lines().size(), 7u);
}

TEST_F(UnitRoot, LagWindowIsATenthOfT) {
    // The integer part of T / 10: nf 30 gives T 29 and L 2, nf 31 gives T 30 and L 3, and nf 40
    // gives T 39 and L 3.
    for (auto [nf, L] : {std::pair{30, 2}, {31, 3}, {40, 3}}) {
        sample(1, nf);
        EXPECT_EQ(PHILLIPS_DF_TEST(s, UnitRootLayout::single_variable).L, L) << nf;
    }
}

TEST_F(UnitRoot, AdfWithoutLagsIsTheDickeyFullerT) {
    sample(2, 27);
    const double df = PHILLIPS_DF_TEST(s, UnitRootLayout::single_variable).df_t;
    EXPECT_DOUBLE_EQ(ADF_TEST(s, 0, UnitRootLayout::single_variable).t, df);
}

TEST_F(UnitRoot, AdfEightOnTwentyFiveObservations) {
    sample(4, 28);
    // With P = 8, one observation is lost to the difference and eight to the lagged differences,
    // so the first usable observation is 4 + 9 = 13, and n = 28 - 13 + 1 = 16.
    const DickeyFullerFit f = ADF_TEST(s, 8, UnitRootLayout::regression_report);
    EXPECT_EQ(f.n, 16);
    // Its scratch columns hold the differences and levels from NS + 9 on only.
    const int dep = s.NVAR + 1, level = s.NVAR + 2;
    EXPECT_DOUBLE_EQ(s.DATA_X(dep, 13), walk(13) - walk(12));
    EXPECT_DOUBLE_EQ(s.DATA_X(level, 13), walk(12));
    // Column level + 8 is the eighth lagged difference, so at t = 28 it holds the difference at t
    // = 20.
    EXPECT_DOUBLE_EQ(s.DATA_X(level + 8, 28), walk(20) - walk(19));
    EXPECT_EQ(s.DATA_X(dep, 12), MISSING_VALUE);
}

TEST_F(UnitRoot, SharedStorageIsLeftAsDefined) {
    sample(1, 35);
    for (int i = 1; i <= MAXLIST; ++i) {
        // Distinct patterns in the lists, moments and TSS let the test show that both routines
        // restore them rather than leave their own values behind.
        s.REG_VAR(i) = i % 7 + 1;
        s.REG_LAG(i) = -(i % 3);
    }
    s.SWEPT_MOM(3, 4) = 12.5;
    s.TSS = 7.0;
    const int nvar = s.NVAR;
    PHILLIPS_DF_TEST(s, UnitRootLayout::regression_report);
    ADF_TEST(s, 2, UnitRootLayout::regression_report);
    for (int i = 1; i <= MAXLIST; ++i) {
        EXPECT_EQ(s.REG_VAR(i), i % 7 + 1);
        EXPECT_EQ(s.REG_VAR_SAVE(i), i % 7 + 1);
        EXPECT_EQ(s.REG_LAG(i), -(i % 3));
    }
    EXPECT_EQ(s.SWEPT_MOM(3, 4), 12.5);
    EXPECT_EQ(s.TSS, 7.0);
    EXPECT_EQ(s.NVAR, nvar);
    EXPECT_DOUBLE_EQ(s.WORK_SERIES(20), walk(20) - walk(19));  // ADF leaves the differences
    EXPECT_DOUBLE_EQ(s.RESID(20), walk(20));
}

TEST_F(UnitRoot, ScratchColumnsNeverReachTheConstant) {
    sample(1, 40);
    s.NVAR = 70;  // ADF(8) would need columns 71..80
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(s.DATA_X(CNST_COL, t), 1.0);
    // ADF(8) would need ten scratch columns, 71..80, and is refused. ADF(7) needs only nine,
    // 71..79, and runs.
    EXPECT_FALSE(ADF_TEST(s, 8, UnitRootLayout::regression_report).ran);
    EXPECT_TRUE(ADF_TEST(s, 7, UnitRootLayout::regression_report).ran);
    s.NVAR = 78;
    // With NVAR at 78, the Phillips test does not find enough free columns and is refused.
    EXPECT_FALSE(PHILLIPS_DF_TEST(s, UnitRootLayout::single_variable).written);
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(s.DATA_X(CNST_COL, t), 1.0) << t;
    const auto lines = report_lines();
    // The three lines are the ADF(8) refusal, the ADF(7) result and the Phillips refusal. The
    // refusal lines are indented differently in the two layouts.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "      AUGMENTED DICKEY FULLER UNIT ROOT TEST( 8): NOT COMPUTED, TOO FEW FREE DATA COLUMNS");
    EXPECT_EQ(lines[2], " PHILLIPS AND DICKEY FULLER TESTS: NOT COMPUTED, TOO FEW FREE DATA COLUMNS");
}

TEST_F(UnitRoot, AdfWithoutDegreesOfFreedomSaysSo) {
    sample(1, 12);  // P = 4: 7 observations for 6 regressors is fine, P = 5: 6 for 7 is not
    EXPECT_TRUE(ADF_TEST(s, 4, UnitRootLayout::single_variable).ran);
    EXPECT_FALSE(ADF_TEST(s, 5, UnitRootLayout::single_variable).ran);
    EXPECT_EQ(report_lines().back(), "  AUGMENTED DICKEY FULLER UNIT ROOT TEST( 5): NOT COMPUTED, TOO FEW OBSERVATIONS");
}

TEST_F(UnitRoot, ResidualSectionRunsAdfByTheSampleSize) {
    // The number of augmented tests grows with the sample size: 10 observations give one, 11..12
    // give two, 13..20 give three, and 21 give four.
    for (auto [n, adf_lines] : {std::pair{10, 1}, {11, 2}, {12, 2}, {13, 3}, {20, 3}, {21, 4}}) {
        sample(1, n);
        // The results file is closed and opened again for each size so that only this call's lines
        // are counted.
        s.results.close();
        OPEN_RESULTS_FILE(s);
        residual_unit_root_tests(s);
        int count = 0;
        for (const auto& l : report_lines()) count += l.find("AUGMENTED") != std::string::npos;
        EXPECT_EQ(count, adf_lines) << n;
    }
}

}  // namespace
}  // namespace velta
