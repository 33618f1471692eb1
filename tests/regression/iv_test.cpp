// Two-stage instrumental variables through the regression menu: the endogenous and
// instrument list dialogs with the pre-fill, the first stages' scratch columns, the
// structural coefficient table and residuals, the refusals, and adapting the equation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/abandon.hpp"
#include "regression/iv.hpp"
#include "regression/regression.hpp"
#include "regression_fixture.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;

// W on CNST, X and the endogenous Y; Z an outside instrument. Quarterly from 1959Q1,
// 60 observations, made up for these tests.
struct Iv : ::testing::Test, RegressionFixture {
    Iv() {
        calendar(4, 1959, 1);
        std::vector<double> x, y, z, w;
        for (int t = 1; t <= 60; ++t) {
            const double u = std::sin(1.3 * t * t);
            x.push_back(0.1 * t + std::cos(0.4 * t));
            z.push_back(std::sin(0.9 * t) + 0.02 * t * t / 10.0);
            y.push_back(1.0 + 0.5 * x.back() + 0.8 * z.back() + 0.6 * u);
            w.push_back(2.0 + 1.5 * x.back() - 0.7 * y.back() + u);
        }
        add_series("X", x);
        add_series("Y", y);
        add_series("Z", z);
        add_series("W", w);
    }
    // A new I.V. regression of W with the constant over 1959Q2..1971Q2 (observations
    // 2..50), the given regressor, endogenous and instrument dialog lines, the standard
    // report, and the menu closed.
    // `report` answers the report's questions (the standard estimation, continue); a
    // refused equation asks none.
    void run(const std::string& regressors, const std::string& endogenous, const std::string& instruments,
             const std::string& report = "\n\n", const std::string& after = "") {
        answer("1\n195902\n197102\n2\n1\n0\nW\n" + regressors + "END\n\n\n\n" + endogenous + "END\n\n\n\n" +
               instruments + "END\n\n\n\n" + report + after + "6\n");
        int choice = 1;
        REGRESSION_MAIN(s, choice);
    }
    double w(int t) { return s.DATA_X(4, t); }
    double col(int c, int t) { return s.DATA_X(c, t); }
};

TEST_F(Iv, InstrumentsStartAsTheExogenousRegressors) {
    run("ADD\nX Y\n\n\n", "ADD\nY\n\n\n", "ADD\nZ\n\n\n");
    const RegressionState& st = r();
    ASSERT_EQ(st.NINSTR, 3);
    EXPECT_EQ(st.INSTR(1), CNST_COL);
    EXPECT_EQ(st.INSTR(2), 1);
    EXPECT_EQ(st.INSTR(3), 3);
    ASSERT_EQ(st.NENDOG, 1);
    EXPECT_EQ(st.ENDOG(1), 2);
    EXPECT_EQ(st.STRUCT_LIST(3), 2);

    // Column 73 holds the first stage over the estimation period only: Y less its fitted
    // value is orthogonal to every instrument there.
    double dot_c = 0, dot_x = 0, dot_z = 0;
    for (int t = 2; t <= 50; ++t) {
        const double v = col(2, t) - col(73, t);
        dot_c += v;
        dot_x += v * col(1, t);
        dot_z += v * col(3, t);
    }
    EXPECT_NEAR(dot_c, 0.0, 1e-9);
    EXPECT_NEAR(dot_x, 0.0, 1e-9);
    EXPECT_NEAR(dot_z, 0.0, 1e-9);
    EXPECT_EQ(col(73, 1), MISSING_VALUE);
    EXPECT_EQ(col(73, 51), MISSING_VALUE);
    EXPECT_TRUE(s.VAR_NAMES(73).blank());
    EXPECT_EQ(s.NVAR, 4);

    // The structural residuals use the actual Y.
    double rss = 0;
    for (int t = 2; t <= 50; ++t) {
        const double e = w(t) - s.SWEPT_MOM(1, 4) - s.SWEPT_MOM(2, 4) * col(1, t) - s.SWEPT_MOM(3, 4) * col(2, t);
        rss += e * e;
    }
    EXPECT_NEAR(s.SWEPT_MOM(4, 4), rss, 1e-9 * rss);

    const auto report = lines_of(results_file());
    auto has = [&](const std::string& line) { return std::find(report.begin(), report.end(), line) != report.end(); };
    EXPECT_TRUE(has(" INSTRUMENTAL VARIABLE ESTIMATION"));
    EXPECT_TRUE(has(" THE RHS ENDOGENOUS VARIABLES ARE   Y       "));
    EXPECT_TRUE(has(" THE INSTRUMENTS USED ARE   CNST      X         Z       "));
    int table = 0;
    for (const auto& l : report) {
        for (const char* name : {"       CNST    (  0)", "       X       (  0)", "       Y       (  0)"})
            table += l.rfind(name, 0) == 0;
        EXPECT_EQ(l.find("NEWEY-WEST"), std::string::npos);
    }
    EXPECT_EQ(table, 3);
    EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& l) {
        return l.rfind("     SARGAN INSTRUMENT TEST  WITH  0 D.F.=", 0) == 0;
    }));
}

TEST_F(Iv, ListDialogsAddDeleteAndRefuse) {
    run("ADD\nX Y\n\n\n",
        "ADD\nY NOSUCH\n\n\nDEL\nX\n\n\n",  // not found; not in the list
        "DEL\nCNST\n\n\nADD\nZ CNST\n\n\n",  // CNST only through the pre-fill
        "");
    EXPECT_EQ(windows_shown("REGRESSION ANALYSIS"), 4);  // three for the names, one refusal
    const std::string t = out.str();
    EXPECT_NE(t.find("VARIABLE NAME TO BE ADDED NOT FOUND"), std::string::npos);
    EXPECT_NE(t.find("VARIABLE NAME TO BE DELETED NOT FOUND"), std::string::npos);
    // VAR is offered by the regressor list alone, where it sets up a vector autoregression.
    for (const char* list : {"REGRESSION ANALYSIS\" ---\n  (*) ADD  ( ) DEL  ( ) VAR  ( ) END\n",
                             "ENDOGENOUS VARIABLE LIST\" ---\n  (*) ADD  ( ) DEL  ( ) END\n",
                             "INSTRUMENT LIST\" ---\n  (*) ADD  ( ) DEL  ( ) END\n"})
        EXPECT_NE(t.find(list), std::string::npos) << list;
    // Instruments X, Z: the constant deleted and not found again; two instruments for
    // three regressors is refused.
    EXPECT_EQ(r().NINSTR, 2);
    EXPECT_NE(t.find("THERE ARE 2 INSTRUMENTS FOR 3 REGRESSORS:"), std::string::npos);
    EXPECT_EQ(windows_shown("REGRESSION RESULTS"), 0);
}

TEST_F(Iv, RefusalsNameTheirReason) {
    s.NREG = 3;
    s.NREG1 = 4;
    s.DEPVAR = 4;
    RegressionState& st = r();
    st.NINSTR = 3;
    st.NENDOG = 1;
    st.ENDOG(1) = 2;
    EXPECT_FALSE(iv_refusal(s, st).has_value());

    st.NENDOG = 8;
    EXPECT_EQ(iv_refusal(s, st)->at(0), "AT MOST 7 ENDOGENOUS REGRESSORS");
    st.NENDOG = 2;
    st.ENDOG(2) = 4;
    EXPECT_EQ(iv_refusal(s, st)->at(0), "THE DEPENDENT VARIABLE W");
    st.NENDOG = 1;
    st.NINSTR = 2;
    EXPECT_EQ(iv_refusal(s, st)->at(0), "THERE ARE 2 INSTRUMENTS FOR 3 REGRESSORS:");
    st.NINSTR = 3;
    st.NENDOG = 2;
    st.ENDOG(2) = 3;
    while (s.NVAR < 73) add_series("V" + std::to_string(s.NVAR + 1), {1.0});
    const auto lines = *iv_refusal(s, st);
    EXPECT_EQ(lines.at(2), "  COLUMN 73: V73");
    EXPECT_EQ(lines.size(), 4u) << "column 74 is free";
}

TEST_F(Iv, TheDependentListedAsEndogenousIsRefused) {
    run("ADD\nX Y\n\n\n", "ADD\nY W\n\n\n", "ADD\nZ\n\n\n", "");
    EXPECT_NE(out.str().find("IS IN THE ENDOGENOUS LIST"), std::string::npos);
    EXPECT_EQ(windows_shown("REGRESSION RESULTS"), 0);
    EXPECT_EQ(r().EQ_NO, 1);
    EXPECT_EQ(col(73, 10), MISSING_VALUE);
}

TEST_F(Iv, MoreThanSevenEndogenousAreNotTaken) {
    for (int k = 0; k < 8; ++k) add_series("E" + std::to_string(k), std::vector<double>(60, 1.0 + k));
    run("ADD\nX Y\n\n\n", "ADD\nE0 E1 E2 E3 E4 E5 E6 E7\n\n\n", "ADD\nZ\n\n\n");
    EXPECT_EQ(r().NENDOG, 7);
    EXPECT_NE(out.str().find("THE ENDOGENOUS VARIABLE LIST HOLDS AT MOST 7"), std::string::npos);
}

TEST_F(Iv, ALaggedEndogenousRegressorReadsLaggedFittedValues) {
    // VAR with one lag puts Y(-1) into the list; the structural residuals use the actual
    // Y(t-1), and column 73 is filled from observation NS - 1 on.
    run("ADD\nX\n\n\nVAR\nY\n\n\n1\n", "ADD\nY\n\n\n", "ADD\nZ\n\n\n");
    ASSERT_EQ(s.REG_LAG(3), -1);
    double rss = 0;
    for (int t = 2; t <= 50; ++t) {
        const double e = w(t) - s.SWEPT_MOM(1, 4) - s.SWEPT_MOM(2, 4) * col(1, t) - s.SWEPT_MOM(3, 4) * col(2, t - 1);
        rss += e * e;
    }
    EXPECT_NEAR(s.SWEPT_MOM(4, 4), rss, 1e-9 * rss);
    EXPECT_NE(col(73, 1), MISSING_VALUE);
    EXPECT_NE(col(73, 50), MISSING_VALUE);
    EXPECT_EQ(col(73, 51), MISSING_VALUE);
}

TEST_F(Iv, ASingularFirstStagePutsTheEquationBack) {
    add_series("X2", std::vector<double>(60, 0.0));
    for (int t = 1; t <= 60; ++t) s.DATA_X(5, t) = 2.0 * s.DATA_X(1, t);  // X2 = 2 X
    EXPECT_THROW(run("ADD\nX Y\n\n\n", "ADD\nY\n\n\n", "ADD\nX2 Z\n\n\n"), CommandAbandoned);
    EXPECT_EQ(s.NREG1, 4);
    EXPECT_EQ(s.REG_VAR(1), CNST_COL);
    EXPECT_EQ(s.REG_VAR(2), 1);
    EXPECT_EQ(s.REG_VAR(3), 2);
    EXPECT_EQ(s.REG_VAR(4), 4);
}

TEST_F(Iv, AdaptOffersTheListsAgainWithoutAnotherPrefill) {
    // The instruments CNST Z are too few; adapt: continue, the regressors and the
    // endogenous list as they are, X added back to the instruments.
    run("ADD\nX Y\n\n\n", "ADD\nY\n\n\n", "ADD\nZ\n\n\nDEL\nX\n\n\n", "",
        "2\n4\nEND\n\n\n\nEND\n\n\n\nADD\nX\n\n\nEND\n\n\n\n\n\n");
    EXPECT_EQ(r().NINSTR, 3);
    EXPECT_EQ(r().INSTR(2), 3);
    EXPECT_EQ(r().INSTR(3), 1);
    EXPECT_EQ(windows_shown("REGRESSION RESULTS"), 1);
}

}  // namespace
}  // namespace velta

namespace velta {
namespace {

TEST_F(Iv, LongListsRepeatTheirHeading) {
    std::string more;
    for (int k = 1; k <= 7; ++k) {
        add_series("V" + std::to_string(k), std::vector<double>(60, 0.0));
        for (int t = 1; t <= 60; ++t) s.DATA_X(s.NVAR, t) = std::sin(0.37 * k * t + k);
        more += " V" + std::to_string(k);
    }
    run("ADD\nX Y\n\n\n", "ADD\nY\n\n\n", "ADD\nZ" + more + "\n\n\n");
    const auto report = lines_of(results_file());
    const auto first = std::find(report.begin(), report.end(),
                                 " THE INSTRUMENTS USED ARE   CNST      X         Z         V1        V2        V3   "
                                 "     V4        V5      ");
    ASSERT_NE(first, report.end());
    EXPECT_EQ(*(first + 1), " THE INSTRUMENTS USED ARE   V6        V7      ");
}

}  // namespace
}  // namespace velta
