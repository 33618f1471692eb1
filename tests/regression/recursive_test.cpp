// Recursive estimation: the start-period rules and the 100-period limit, what a run
// leaves behind, singular end periods, the CUSUM without degrees of freedom, and the
// graph files. The numbers themselves are checked against strucchange in
// recursive_reference_test.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "core/paths.hpp"
#include "core/records.hpp"
#include "regression/least_squares.hpp"
#include "regression/recursive.hpp"
#include "regression_fixture.hpp"
#include "shell/graph_file.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::count_of;
using testing::lines_of;
using testing::RegressionFixture;

// Annual data from 1950: y = 1 + 0.5 x + a wiggle on a trend x, a dummy D that is 0 up
// to observation `dummy_from` - 1 and 1 from there, estimated over 1..n by OLS as the
// regression module does before the report.
struct Recursive : RegressionFixture {
    explicit Recursive(int n, std::vector<std::pair<std::string, int>> regressors = {{"CNST", 0}, {"X", 0}},
                       int dummy_from = 11, int ns = 1) {
        calendar(1, 1950, 1);
        std::vector<double> x, y, d;
        for (int t = 1; t <= 150; ++t) {
            x.push_back(t);
            d.push_back(t >= dummy_from ? 1.0 : 0.0);
            y.push_back(1 + 0.5 * t + std::sin(2.0 * t) + 3.0 * d.back());
        }
        add_series("X", x);
        add_series("Y", y);
        add_series("D", d);
        set_equation("Y", regressors, ns, n);
        OPEN_RESULTS_FILE(s);
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
        regression_ls::OLS_TABLE(s, r().RSQ);
    }
    static std::string code(int t) { return std::to_string((1949 + t) * 100 + 1) + "\n"; }
    // Runs with these answers; returns the results file.
    std::string run(const std::string& answers) {
        answer(answers);
        Array2<double> a(MOMDIM, MAXOBS), b(MOMDIM, MAXOBS);
        RECURSIVE_ESTIMATE(s, r(), a.view(), b.view());
        return results_file();
    }
    // Start at T0, no coefficient graph, leave the graph menu.
    std::string run_from(int t0) {
        std::string a = code(t0);
        for (int i = 1; i <= s.NREG; ++i) a += "2\n";
        return run(a + "5\n");
    }
    std::vector<std::string> dump() const {
        return read_all_records(work_file(s, "DUMP1")).value_or(std::vector<std::string>{});
    }
};

TEST(RecursiveStart, AHundredEndPeriodsAtMostAndTooEarlyOrBlankStartsAreRefused) {
    struct Case {
        std::string answer;
        const char* title;  // the message; nullptr: the run goes ahead
        int rows;           // coefficient rows per parameter
    } cases[] = {
        {Recursive::code(21), nullptr, 100},     // T1 - 99: 100 end periods
        {Recursive::code(20), "SORRY", 0},       // T1 - 100
        {"\n", "RECURSIVE ESTIMATION", 0},       // blank
        {"0\n", "RECURSIVE ESTIMATION", 0},
        {Recursive::code(1), "SORRY", 0},        // before NS + K - 1, and too many periods
        {Recursive::code(121), "RECURSIVE ESTIMATION", 0},  // after T1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Recursive f(120);
        const Array2<double> swept = f.s.SWEPT_MOM;
        const double tss = f.s.TSS;
        const std::string before = f.output_file();
        const std::string out = f.run(c.answer + "2\n2\n5\n");
        EXPECT_EQ(count_of(out, "       END-PERIOD  COEFFICIENT"), c.title ? 0 : 2);
        EXPECT_EQ(count_of(out, "\n       19") + count_of(out, "\n       20"), 2 * c.rows);
        if (c.title) {
            EXPECT_EQ(f.windows_shown(c.title), 1);
            EXPECT_EQ(f.output_file(), before);  // no heading, no line
            EXPECT_EQ(f.shown("GRAPH PARAMETERS?"), 0);
            if (std::string(c.title) == "SORRY") {
                EXPECT_NE(f.out.str().find("EXCEEDS MAX TIME PERIODS FOR RECURSIVE ESTIMATION"), std::string::npos);
            }
        } else {
            EXPECT_NE(f.output_file().find("                     RECURSIVE ESIMATION \r\n"), std::string::npos);
            EXPECT_EQ(out.find("RECURSIVE ESIMATION"), std::string::npos);  // output file only
        }
        EXPECT_EQ(f.s.NF, 120);
        EXPECT_EQ(f.s.TSS, tss);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.s.SWEPT_MOM(i, j), swept(i, j)) << i << " " << j;
    }
    // The lowest start for two regressors is NS + 1; one earlier is refused.
    Recursive low(40);
    low.run(Recursive::code(1) + "2\n2\n5\n");
    EXPECT_EQ(low.windows_shown("RECURSIVE ESTIMATION"), 1);
    EXPECT_NE(low.out.str().find("THE PERIOD TO BEGIN MUST LIE FROM 195101 TO 198901"), std::string::npos);
    EXPECT_EQ(recursive_state(low.s).start_code, 0);  // a refused start is not proposed again
    low.run_from(2);
    EXPECT_EQ(low.windows_shown("RECURSIVE ESTIMATION"), 0);
    EXPECT_EQ(recursive_state(low.s).start_code, 195101);
    // The next run proposes that start; an empty answer takes it.
    const std::string again = low.run("\n2\n2\n5\n");
    EXPECT_NE(low.out.str().find("195101]"), std::string::npos);
    EXPECT_EQ(count_of(again, "\n       195101      "), 4);
}

TEST(RecursiveStart, MoreRegressorsThanTheInverseHoldsAreRefusedBeforeAnyQuestion) {
    std::vector<std::pair<std::string, int>> many = {{"CNST", 0}};
    for (int lag = 0; lag <= 19; ++lag) many.push_back({"X", -lag});
    // 21 regressors, so collinear that the estimate itself is not needed: refuse first.
    Recursive f(60, {{"CNST", 0}, {"X", 0}});
    f.set_equation("Y", many, 30, 100);
    f.run("");
    EXPECT_EQ(f.shown("RECURSIVE ESTIMATION"), 1);
    EXPECT_NE(f.out.str().find("AT MOST 20 REGRESSORS, THE EQUATION HAS 21"), std::string::npos);
    EXPECT_EQ(f.s.NF, 100);
}

TEST(RecursiveRun, OneEndPeriodGivesOneRowPerParameterAndNoResiduals) {
    Recursive f(30);
    const std::string out = f.run_from(30);
    EXPECT_EQ(count_of(out, "\n       197901      "), 2);
    EXPECT_NE(out.find("           ANALYSIS OF RECURSIVE RESIDUALS\r\n END-PERIOD     RESIDUAL       CUSUM  "
                       "       CUSUMSQ         CHOW\r\n"),
              std::string::npos);
    EXPECT_EQ(count_of(out, "(1,"), 0);
    EXPECT_EQ(f.shown("YOU MAY"), 0);
}

TEST(RecursiveRun, LeavesTheFullSampleEstimateAndTouchesNoSeries) {
    Recursive f(40, {{"CNST", 0}, {"X", 0}, {"Y", -1}}, 11, 2);
    f.s.RESID.fill(-3.0);
    f.s.FITTED.fill(-4.0);
    const Session& s = f.s;
    const Array2<double> swept = s.SWEPT_MOM, data = s.DATA_X;
    const Array1<int> reg_var = s.REG_VAR, reg_lag = s.REG_LAG;
    const double tss = s.TSS, ser = s.SER;
    f.run_from(4);  // NS + K - 1
    EXPECT_EQ(s.NF, 40);
    EXPECT_EQ(s.NS, 2);
    EXPECT_EQ(s.TSS, tss);  // the sum of squares about the mean, not the sweep's
    EXPECT_EQ(s.SER, ser);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(s.SWEPT_MOM(i, j), swept(i, j)) << i << " " << j;
    EXPECT_TRUE(s.REG_VAR == reg_var);
    EXPECT_TRUE(s.REG_LAG == reg_lag);
    for (int t = 1; t <= MAXOBS; ++t) {
        ASSERT_EQ(s.RESID(t), -3.0);
        ASSERT_EQ(s.FITTED(t), -4.0);
        for (int v = 1; v <= MAXVAR; ++v) ASSERT_EQ(s.DATA_X(v, t), data(v, t));
    }
    // In an OLS run RSS at the start plus the squared residuals is each period's RSS.
    const RecursiveState& rs = recursive_state(f.s);
    double rss = rs.RSS_START;
    for (int t = 5; t <= 40; ++t) rss += rs.REC_RESID(t) * rs.REC_RESID(t);
    EXPECT_NEAR(rss, s.SWEPT_MOM(4, 4), 1e-9 * s.SWEPT_MOM(4, 4));
}

TEST(RecursiveRun, SingularEndPeriodsAreLeftOutAndTheRecursionStartsAfterThem) {
    // D is 0 over 1..10: the end periods 3..10 cannot be estimated.
    Recursive f(40, {{"CNST", 0}, {"X", 0}, {"D", 0}}, 11);
    const std::string out = f.run_from(3);
    EXPECT_EQ(count_of(out, "LEFT OUT: SINGULAR MOMENT MATRIX"), 8);
    EXPECT_NE(out.find(" END-PERIOD 195201 LEFT OUT: SINGULAR MOMENT MATRIX\r\n"), std::string::npos);
    EXPECT_NE(out.find(" END-PERIOD 195901 LEFT OUT"), std::string::npos);
    EXPECT_EQ(out.find(" END-PERIOD 196001 LEFT OUT"), std::string::npos);
    EXPECT_EQ(f.shown("OOOOPS"), 0);  // nothing abandoned
    EXPECT_EQ(count_of(out, "\n       196001      "), 3);  // every table starts at 11
    EXPECT_EQ(count_of(out, "\n       195901      "), 0);
    const RecursiveState first_run = recursive_state(f.s);

    // The same as a run that starts at 11.
    Recursive g(40, {{"CNST", 0}, {"X", 0}, {"D", 0}}, 11);
    const std::string from_11 = g.run_from(11);
    const RecursiveState& rs = recursive_state(g.s);
    EXPECT_DOUBLE_EQ(first_run.RSS_START, rs.RSS_START);
    for (int t = 12; t <= 40; ++t) EXPECT_DOUBLE_EQ(first_run.REC_RESID(t), rs.REC_RESID(t)) << t;
    const auto table = [](const std::string& text) { return text.substr(text.find("ANALYSIS OF RECURSIVE")); };
    EXPECT_EQ(table(out), table(from_11));
    EXPECT_EQ(f.s.NF, 40);
}

TEST(RecursiveRun, ACusumWithoutDegreesOfFreedomIsSaidSoNotPrintedAsZeros) {
    struct Case {
        int t0;
        int divisor;  // n_w - 1 - K with K = 2
    } cases[] = {{27, 0}, {28, -1}, {26, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t0);
        Recursive f(30);
        // Coefficients without graphs, then the CUSUM graph, then leave.
        const std::string out = f.run(Recursive::code(c.t0) + "2\n2\n2\n\n5\n");
        const RecursiveState& rs = recursive_state(f.s);
        const StabilityTests st = stability_tests(rs, c.t0, 30, 1, 2, rs.RSS_START);
        EXPECT_EQ(st.divisor, c.divisor);
        EXPECT_EQ(st.cusum_scaled, c.divisor > 0);
        const auto lines = lines_of(out);
        const auto heads = std::find(lines.begin(), lines.end(),
                                     " END-PERIOD     RESIDUAL       CUSUM         CUSUMSQ         CHOW");
        ASSERT_NE(heads, lines.end());
        const std::string first_row = *(heads + 1);
        if (c.divisor > 0) {
            EXPECT_NE(first_row.substr(26, 14), std::string(14, ' '));
            EXPECT_NE(f.out.str().find("graph window \"                           THE CUSUM TEST"), std::string::npos);
            EXPECT_EQ(out.find("CUSUM NOT FORMED"), std::string::npos);
        } else {
            EXPECT_EQ(first_row.substr(26, 14), std::string(14, ' ')) << first_row;
            EXPECT_NE(out.find(" CUSUM NOT FORMED: THE VARIANCE OF " + std::to_string(30 - c.t0) +
                               " RECURSIVE RESIDUALS HAS " + std::to_string(c.divisor) + " DEGREES OF FREEDOM\r\n"),
                      std::string::npos);
            EXPECT_EQ(f.out.str().find("graph window"), std::string::npos);
            EXPECT_NE(f.out.str().find("THE CUSUM IS NOT FORMED"), std::string::npos);
        }
    }
}

TEST(RecursiveGraphs, AnExactFitWhoseSumOfSquaresRoundsBelowZeroHasBandsOfWidthZero) {
    // y on x alone from one observation: 1.5^2 - (0.15 / 0.01) 0.15 is -4.4E-16 in doubles.
    RegressionFixture f("195001\n\n\n5\n");
    f.calendar(1, 1950, 1);
    f.add_series("X", {0.1, 0.2, 0.35, 0.3, 0.5, 0.45, 0.7});
    f.add_series("Y", {1.5, 2.5, 3.0, 3.5, 5.5, 4.0, 7.5});
    f.set_equation("Y", {{"X", 0}}, 1, 7);
    OPEN_RESULTS_FILE(f.s);
    regression_ls::REG_MOMENTS(f.s, 2);
    regression_ls::OLS_SWEEP(f.s);
    regression_ls::OLS_TABLE(f.s, f.r().RSQ);
    Array2<double> a(MOMDIM, MAXOBS), b(MOMDIM, MAXOBS);
    RECURSIVE_ESTIMATE(f.s, f.r(), a.view(), b.view());
    const RecursiveState& rs = recursive_state(f.s);
    EXPECT_EQ(rs.RSS_START, 0.0);  // rounded below zero by the sweep, taken as 0
    EXPECT_EQ(rs.REC_SE(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(rs.REC_COEF(1, 1), 15.0);
    EXPECT_NE(f.out.str().find("graph window \"" + std::string(27, ' ') + "RECURSIVE ESTIMATE FOR X"),
              std::string::npos);
    EXPECT_EQ(f.shown("OOOOPS"), 0);
}

TEST(RecursiveGraphs, CoefficientBandsAndTheFourResidualGraphs) {
    Recursive f(40);
    Array2<double> a(MOMDIM, MAXOBS), b(MOMDIM, MAXOBS);
    struct Graph {
        int line;
        const char* title;
        const char* name;
    } graphs[] = {{1, "STANDARDIZED RECURSIVE RESIDUALS", "RESIDUAL"},
                  {2, "THE CUSUM TEST", "CUSUM"},
                  {3, "THE CUSUM SQUARED TEST", "CUSUMSQ"},
                  {4, "THE SEQUENTIAL CHOW TEST", "SEQ CHOW"}};
    // One run per graph, so that each graph file can be read back: the first graphs
    // coefficient 1 (OK without a selection is line 1; then OK in "continue or print
    // graph") and not coefficient 2; the others draw one residual graph each.
    std::vector<std::vector<std::string>> files;
    for (int k = 0; k <= 4; ++k) {
        std::string answers = Recursive::code(31) + (k == 0 ? "\n\n2\n" : "2\n2\n");
        if (k > 0) answers += std::to_string(graphs[k - 1].line) + "\n\n";
        f.answer(answers + "5\n");
        RECURSIVE_ESTIMATE(f.s, f.r(), a.view(), b.view());
        files.push_back(f.dump());
    }
    const RecursiveState& rs = recursive_state(f.s);

    // Coefficient 1: three series of T1 - T0 + 1 points, the bands at two standard errors.
    GraphFile g;
    ASSERT_EQ(read_graph_file(f.s, files[0], g), "");
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.title, "RECURSIVE ESTIMATE FOR CNST" + std::string(13, ' '));
    ASSERT_EQ(g.n, 10);
    ASSERT_EQ(g.nser, 3);
    EXPECT_EQ(g.names[1].str(), "+2*S.E. ");
    EXPECT_EQ(g.names[2].str(), "-2*S.E. ");
    EXPECT_EQ(g.first_date, 198001);
    EXPECT_EQ(g.last_date, 198901);
    for (int j = 1; j <= 10; ++j) {
        EXPECT_NEAR(f.s.GRAPH_Y(j), rs.REC_COEF(j, 1), 5e-7);
        EXPECT_NEAR(f.s.GRAPH_Y(10 + j), rs.REC_COEF(j, 1) + 2 * rs.REC_SE(j, 1), 5e-7);
        EXPECT_NEAR(f.s.GRAPH_Y(20 + j), rs.REC_COEF(j, 1) - 2 * rs.REC_SE(j, 1), 5e-7);
    }

    // The residual graphs: T1 - T0 points from T0 + 1; the CUSUM of squares ends at 1.
    const StabilityTests st = stability_tests(rs, 31, 40, 1, 2, rs.RSS_START);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(graphs[k - 1].title);
        GraphFile r;
        ASSERT_EQ(read_graph_file(f.s, files[static_cast<std::size_t>(k)], r), "");
        EXPECT_EQ(r.title.substr(0, std::string(graphs[k - 1].title).size()), graphs[k - 1].title);
        EXPECT_EQ(r.names[0].trimmed(), graphs[k - 1].name);
        ASSERT_EQ(r.n, 9);
        EXPECT_EQ(r.nser, 1);
        EXPECT_EQ(r.first_date, 198101);
        EXPECT_EQ(r.last_date, 198901);
        for (int i = 1; i <= 9; ++i) {
            const StabilityRow& row = st.rows[static_cast<std::size_t>(i - 1)];
            const double want = k == 1 ? row.w : k == 2 ? row.cusum : k == 3 ? row.share : row.chow;
            EXPECT_NEAR(f.s.GRAPH_Y(i), want, 5e-7 + 1e-12 * std::fabs(want)) << i;
        }
        if (k == 3) {
            EXPECT_EQ(f.s.GRAPH_Y(9), 1.0);
        }
    }
}

}  // namespace
}  // namespace velta
