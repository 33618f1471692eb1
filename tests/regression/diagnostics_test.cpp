// The residual diagnostic tests: report lines and degrees of freedom, which tests the
// report runs for a sample size, what they leave in the regression list, and the
// refusals that keep column 80 intact.
#include <gtest/gtest.h>

#include <cmath>

#include "core/edit.hpp"
#include "regression/diagnostics.hpp"
#include "regression/least_squares.hpp"
#include "regression/results.hpp"
#include "regression_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;

// Runs each test on a fresh RegressionFixture, so s, r(), add_series and results_file are members
// of the test.
struct Diagnostics : ::testing::Test, RegressionFixture {
    // Y = 1 + 2 X + a made-up disturbance over observations 1..60.
    Diagnostics() {
        std::vector<double> x, y, z;
        for (int t = 1; t <= 60; ++t) {
            x.push_back(std::sin(0.3 * t) + 0.1 * t);
            z.push_back(std::cos(0.7 * t));
            // The equation omits Z, so its 0.2 cos term joins 0.5 sin(1.7 t^2) in the residuals.
            y.push_back(1.0 + 2.0 * x.back() + 0.5 * std::sin(1.7 * t * t) + 0.2 * z.back());
        }
        add_series("X", x);
        add_series("Y", y);
        add_series("Z", z);
        OPEN_RESULTS_FILE(s);
    }
    // OLS of Y on CNST and X over ns..nf, residuals and fitted values as the report has them.
    void estimate(int ns, int nf) {
        set_equation("Y", {{"CNST", 0}, {"X", 0}}, ns, nf);
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
        compute_residuals(s, 0);
        // After closing and reopening, the results file holds only what the tests write after
        // estimate, as the exact line counts below expect.
        s.results.close();
        OPEN_RESULTS_FILE(s);
    }
    std::vector<std::string> lines() { return lines_of(results_file()); }
};

TEST_F(Diagnostics, ReportLinesAndDegreesOfFreedom) {
    estimate(1, 30);  // n = 30, K = 2
    const AuxTestResult arch = ARCH_TEST(s);
    const AuxTestResult lm2 = LM_TEST(s, 2);
    const AuxTestResult reset = RESET_TEST(s);
    // ARCH loses one observation to its lag (29), LM(2) loses two (28) and RESET loses none (30).
    EXPECT_EQ(arch.n, 29);
    EXPECT_EQ(lm2.n, 28);
    EXPECT_EQ(reset.n, 30);
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u);
    // The F degrees of freedom are the auxiliary n less its regressors: ARCH 29 - 2 = 27, LM(2) 28
    // - (2 + 2) = 24, RESET 30 - (2 + 3) = 25.
    EXPECT_EQ(l[0], "      ARCH TEST  WITH  1 D.F.=" + edit_G(arch.nr2, 13, 6));
    EXPECT_EQ(l[1], "                    F FORM(  1, 27)=" + edit_G(arch.F, 13, 6));
    EXPECT_EQ(l[2], "      LM STATISTIC WITH  2 D.F.=" + edit_G(lm2.nr2, 13, 6));
    EXPECT_EQ(l[3], "                    F FORM(  2, 24)=" + edit_G(lm2.F, 13, 6));
    EXPECT_EQ(l[4], "      RESET TEST FOR LINEARITY WITH  3 D.F.=" + edit_G(reset.nr2, 13, 6));
    EXPECT_EQ(l[5], "                    F FORM(  3, 25)=" + edit_G(reset.F, 13, 6));
    // The F form from R^2, with the ratio D2 / P in real arithmetic.
    EXPECT_DOUBLE_EQ(lm2.F, 24.0 / 2.0 * lm2.r2 / (1.0 - lm2.r2));
    EXPECT_DOUBLE_EQ(lm2.nr2, 28 * lm2.r2);
}

TEST_F(Diagnostics, ResetTotalIsTheEquationsResidualSumOfSquares) {
    estimate(3, 50);
    // With CNST and X in slots 1 and 2, the dependent is in slot 3, and its swept diagonal is the
    // residual sum of squares.
    const double rss = s.SWEPT_MOM(3, 3);
    EXPECT_NEAR(RESET_TEST(s).tss, rss, 1e-10 * rss);
}

TEST_F(Diagnostics, TheReportRunsLmOrdersByDegreesOfFreedom) {
    for (auto [nf, orders] : {std::pair{23, std::string("8421")}, {22, std::string("421")}, {14, std::string("21")}}) {
        estimate(1, nf);  // n - K = 21, 20, 12
        // With EST_METHOD 1 no Sargan test is run, as the line count below expects.
        r().EST_METHOD = 1;
        residual_diagnostic_tests(s, r());
        std::string seen;
        for (const auto& line : lines())
            if (line.find("LM STATISTIC WITH") != std::string::npos) seen += line.substr(25, 1);
        EXPECT_EQ(seen, orders) << nf;
        // Each test prints two lines, the statistic and the F form, for ARCH, each LM order and
        // RESET: 21 free degrees give 2 * (4 + 2) = 12.
        EXPECT_EQ(lines().size(), 2 * (orders.size() + 2)) << "ARCH, LM, RESET, no Sargan";
    }
}

TEST_F(Diagnostics, TheListIsPutBack) {
    estimate(2, 40);
    // The save slots start at zero, so the checks below pass only if the tests write the list back
    // into them.
    for (int i = 1; i <= MAXLIST; ++i) s.REG_VAR_SAVE(i) = s.REG_LAG_SAVE(i) = 0;
    // Slot 4 past the equation's list and the lag of slot 2 are altered, so the checks show that
    // the tests keep whatever the list holds.
    s.REG_VAR(4) = 77;
    s.REG_LAG(2) = -1;  // the equation's X at lag 1, as a test reads it
    std::vector<int> vars, lags;
    for (int i = 1; i <= MAXLIST; ++i) {
        vars.push_back(s.REG_VAR(i));
        lags.push_back(s.REG_LAG(i));
    }
    ARCH_TEST(s);
    LM_TEST(s, 4);
    RESET_TEST(s);
    r().INSTR(1) = 80;
    r().INSTR(2) = 1;
    r().INSTR(3) = 3;
    SARGAN_TEST(s, r().INSTR.view(), 3);
    for (int i = 1; i <= MAXLIST; ++i) {
        EXPECT_EQ(s.REG_VAR(i), vars[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(s.REG_LAG(i), lags[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(s.REG_VAR_SAVE(i), vars[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(s.REG_LAG_SAVE(i), lags[static_cast<std::size_t>(i - 1)]) << i;
    }
}

TEST_F(Diagnostics, AppendedEntriesAreReadUnlagged) {
    estimate(1, 40);
    const AuxTestResult plain = LM_TEST(s, 2);
    for (int i = 3; i <= 6; ++i) s.REG_LAG(i) = -1;  // left by some earlier use of the slots
    const AuxTestResult again = LM_TEST(s, 2);
    // Stale lags of -1 in slots 3 to 6 leave LM(2) unchanged and are still there afterwards.
    EXPECT_EQ(again.nr2, plain.nr2);
    EXPECT_EQ(s.REG_LAG(3), -1);
}

TEST_F(Diagnostics, SarganDegreesOfFreedomAndASingleInstrument) {
    estimate(1, 40);
    r().INSTR(1) = 80;
    // With one instrument the test is refused and writes nothing.
    EXPECT_FALSE(SARGAN_TEST(s, r().INSTR.view(), 1).ran);
    EXPECT_TRUE(lines().empty());

    r().INSTR(2) = 1;  // as many instruments as regressors
    // The degrees of freedom are instruments less regressors: 2 - 2 = 0, then 3 - 2 = 1.
    const AuxTestResult a = SARGAN_TEST(s, r().INSTR.view(), 2);
    r().INSTR(3) = 3;
    const AuxTestResult b = SARGAN_TEST(s, r().INSTR.view(), 3);
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "     SARGAN INSTRUMENT TEST  WITH  0 D.F.=" + edit_G(a.nr2, 13, 6));
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "     SARGAN INSTRUMENT TEST  WITH  1 D.F.=" + edit_G(b.nr2, 13, 6));
    EXPECT_NEAR(a.nr2, 0.0, 1e-9);  // OLS residuals are orthogonal to the regressors
}

TEST_F(Diagnostics, ArchSquaresEveryObservation) {
    estimate(5, 40);
    // RESID(1999) lies outside the sample 5..40 yet is still squared into WORK_SERIES.
    s.RESID(1999) = 3.0;
    ARCH_TEST(s);
    EXPECT_EQ(s.WORK_SERIES(1999), 9.0);
    EXPECT_EQ(s.WORK_SERIES(2), 0.0);
    // Column NVAR + 2 holds the squared residual lagged once, so observation 6 holds RESID(5)
    // squared.
    EXPECT_EQ(s.DATA_X(s.NVAR + 2, 6), s.RESID(5) * s.RESID(5));
}

TEST_F(Diagnostics, NormalityOfSymmetricResiduals) {
    s.NS = 1;
    s.NF = 4;
    for (auto [t, e] : {std::pair{1, -2.0}, {2, -1.0}, {3, 1.0}, {4, 2.0}}) s.RESID(t) = e;
    residual_normality_test(s);
    // m2 = 2.5, m4 = 8.5: kurtosis 1.36, Bera-Jarque 4 (1.64)^2 / 24.
    const NormalityResult n = NORMALITY_TEST(s);
    EXPECT_EQ(n.skewness, 0.0);
    EXPECT_DOUBLE_EQ(n.kurtosis, 8.5 / 6.25);
    EXPECT_DOUBLE_EQ(n.bera_jarque, 4.0 * (n.kurtosis - 3.0) * (n.kurtosis - 3.0) / 24.0);
    const auto l = lines();
    // Each of the three results is followed by a blank line.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "      SKEWNESS (CENTERED ON 0 )  =" + edit_G(0.0, 13, 6));
    EXPECT_EQ(l[2], "      KURTOSIS (CENTERED ON 3 )  =" + edit_G(n.kurtosis, 13, 6));
    EXPECT_EQ(l[4], "      BERA-JARQUE NORMALITY TEST (CHI SQ(2)) =" + edit_G(n.bera_jarque, 13, 6));
    EXPECT_EQ(l[1] + l[3] + l[5], "");
}

TEST_F(Diagnostics, ATestWithoutRoomSaysWhy) {
    estimate(1, 40);
    s.NVAR = 72;  // LM(8) would need columns 73..81, RESET 73..76
    EXPECT_FALSE(LM_TEST(s, 8).ran);
    // RESET takes the four columns past NVAR: it runs at 72 and is refused at 76.
    EXPECT_TRUE(RESET_TEST(s).ran);
    s.NVAR = 76;
    EXPECT_FALSE(RESET_TEST(s).ran);
    s.NVAR = 77;
    // ARCH takes NVAR + 1 and NVAR + 2, so there is room at 77 and none at 78.
    EXPECT_TRUE(ARCH_TEST(s).ran);
    s.NVAR = 78;
    EXPECT_FALSE(ARCH_TEST(s).ran);
    // The refused tests leave the constant's column all ones at every observation.
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(s.DATA_X(CNST_COL, t), 1.0) << t;
    const auto l = lines();
    // The seven lines are the LM refusal, RESET's two, the RESET refusal, ARCH's two and the ARCH
    // refusal.
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], "      LM TEST(8): NOT COMPUTED, TOO FEW FREE DATA COLUMNS");
    EXPECT_EQ(l[3], "      RESET TEST FOR LINEARITY: NOT COMPUTED, TOO FEW FREE DATA COLUMNS");
    EXPECT_EQ(l[6], "      ARCH TEST: NOT COMPUTED, TOO FEW FREE DATA COLUMNS");

    // Setting NVAR back to 3 frees the columns, so only the observation count can refuse LM(2).
    s.NVAR = 3;
    estimate(1, 5);  // LM(2): 3 observations for 4 auxiliary regressors
    EXPECT_FALSE(LM_TEST(s, 2).ran);
    EXPECT_EQ(lines().back(), "      LM TEST(2): NOT COMPUTED, TOO FEW OBSERVATIONS");
}

}  // namespace
}  // namespace velta
