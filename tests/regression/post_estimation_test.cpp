// The post-estimation menu: stored residuals and fitted values (missing outside the
// report's observations, refused at column 80, warned of when a later regression reads
// past them), the two graph files, "continue" and Cancel keeping the equation; and the
// line-printer plot's columns, including a series without range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/edit.hpp"
#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/post_estimation.hpp"
#include "regression_fixture.hpp"

namespace velta {
namespace {

using testing::lines_of;
using testing::RegressionFixture;

// Annual data from 1950: Y on CNST and X over observations 11..50, five kept back.
struct Annual : RegressionFixture {
    explicit Annual(const std::string& input, int nfore = 5) : RegressionFixture(input) {
        calendar(1, 1950, 1);
        std::vector<double> x, y;
        for (int t = 1; t <= 60; ++t) {
            x.push_back(t);
            y.push_back(2 + 0.5 * t + std::sin(2.0 * t));
        }
        add_series("X", x);
        add_series("Y", y);
        set_equation("Y", {{"CNST", 0}, {"X", 0}}, 11, 50);
        r().NFORE = nfore;
        r().ACF_LAGS = 0;
        r().PRINT_COV = 0;
        r().EST_METHOD = 1;
        r().EQ_NO = 1;
    }
    void estimate() { estimate_ols(s, r()); }
};

TEST(PostEstimation, StoredSeriesAreMissingOutsideTheReportedObservations) {
    // Store the residuals as E, the fitted values as F, then continue.
    Annual f("\n1\nE\n2\nF\n\n");
    f.s.FITTED.fill(-7.0);  // values left from an earlier equation
    f.estimate();
    ASSERT_EQ(f.s.NVAR, 4);
    EXPECT_EQ(f.s.VAR_NAMES(3).trimmed(), "E");
    EXPECT_EQ(f.s.VAR_NAMES(4).trimmed(), "F");
    for (int t = 1; t <= MAXOBS; ++t) {
        const bool inside = t >= 11 && t <= 55;
        EXPECT_EQ(f.s.DATA_X(3, t), inside ? f.s.RESID(t) : MISSING_VALUE) << t;
        EXPECT_EQ(f.s.DATA_X(4, t), inside ? f.s.FITTED(t) : MISSING_VALUE) << t;
    }
    EXPECT_EQ(f.shown("NEW VARIABLE"), 2);
    EXPECT_NE(f.out.str().find("INPUT THE NAME OF THE NEW RESIDUAL VARIABLE"), std::string::npos);
    EXPECT_NE(f.out.str().find("INPUT THE NAME OF THE NEW FITTED VALUE VARIABLE"), std::string::npos);

    // The stored residuals in a regression over a wider sample: the gap is warned of.
    f.set_equation("Y", {{"CNST", 0}, {"E", 0}}, 1, 60);
    regression_ls::REG_MOMENTS(f.s, f.s.NREG1);
    EXPECT_GE(f.windows_shown("DANGER"), 1);
    EXPECT_NE(f.out.str().find("WARNING UNSET DATA USED IN REGRESSION"), std::string::npos);
}

TEST(PostEstimation, AStoreThatWouldReachTheConstantIsRefused) {
    Annual f("\n1\n\n");
    f.s.NVAR = 79;
    f.estimate();
    EXPECT_EQ(f.s.NVAR, 79);
    EXPECT_EQ(f.windows_shown("REGRESSION"), 1);
    EXPECT_NE(f.out.str().find("NO FREE COLUMN IS LEFT BELOW THE CONSTANT"), std::string::npos);
    for (int t = 1; t <= MAXOBS; ++t) ASSERT_EQ(f.s.DATA_X(CNST_COL, t), 1.0);
    EXPECT_EQ(f.s.VAR_NAMES(CNST_COL).trimmed(), "CNST");
}

TEST(PostEstimation, GraphFiles) {
    const struct {
        const char* choice;
        std::string title, name1, name2;
    } cases[] = {
        {"3", " PLOT OF THE RESIDUALS", "RESIDUAL", "ZERO    "},
        {"4", " PLOT OF THE FORECAST", "ACTUAL  ", "FORECAST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Annual f(std::string("\n") + c.choice + "\n\n\n");  // the graph, its dialog, continue
        f.estimate();
        const auto rec = lines_of(testing::slurp(f.dir / "DUMP1"));
        ASSERT_EQ(rec.size(), 8u + 2 * 45);
        EXPECT_EQ(std::stoi(rec[0]), 1);
        EXPECT_EQ(rec[1], c.title);
        EXPECT_EQ(std::stoi(rec[2]), 45);
        EXPECT_EQ(std::stoi(rec[3]), 2);
        EXPECT_EQ(rec[4], c.name1);
        EXPECT_EQ(rec[5], c.name2);
        EXPECT_EQ(std::stoi(rec[6]), 196001);
        EXPECT_EQ(std::stoi(rec[7]), 200401);
        for (int i = 0; i < 45; ++i) {
            const int t = 11 + i;
            const double first = c.choice[0] == '3' ? f.s.RESID(t) : f.s.DATA_X(2, t);
            const double second = c.choice[0] == '3' ? 0.0 : f.s.FITTED(t);
            EXPECT_EQ(rec[8 + static_cast<std::size_t>(i)], edit_F(first, 15, 6)) << t;
            EXPECT_EQ(rec[53 + static_cast<std::size_t>(i)], edit_F(second, 15, 6)) << t;
        }
        EXPECT_NE(f.out.str().find("graph window"), std::string::npos);
        EXPECT_EQ(f.shown("REGRESSION"), 2);  // the menu again after the graph
    }
}

TEST(PostEstimation, ContinueAndCancelKeepTheEquation) {
    for (const char* leave : {"\n", "5\n", "!cancel\n"}) {
        SCOPED_TRACE(leave);
        Annual f(std::string("\n\n") + leave);  // the standard estimation, no third step
        f.r().PREV_K = 7;  // an equation kept before, replaced
        f.estimate();
        ASSERT_EQ(f.r().PREV_K, 2);
        EXPECT_EQ(f.r().PREV_LIST(1), CNST_COL);
        EXPECT_EQ(f.r().PREV_LIST(2), 1);
        for (int i = 1; i <= 2; ++i) EXPECT_EQ(f.r().PREV_COEF(i), f.s.SWEPT_MOM(i, 3));
    }
}

TEST(PostEstimation, ThePlotGoesToTheOutputFileOnlyAndNeedsAnEquationNumber) {
    for (int eq_no : {1, 0}) {
        Annual f("\n\n");
        f.r().EQ_NO = eq_no;
        f.estimate();
        const std::string out = f.output_file();
        EXPECT_EQ(out.find("PLOT OF ACTUAL(X) AND FITTED(O)") != std::string::npos, eq_no > 0);
        EXPECT_EQ(f.results_file().find("PLOT OF ACTUAL"), std::string::npos);
        if (eq_no == 0) continue;
        const auto lines = lines_of(out);
        auto at = std::find(lines.begin(), lines.end(), "1DATE     ACTUAL         FITTED            PLOT OF ACTUAL(X) AND FITTED(O)");
        ASSERT_NE(at, lines.end());
        const std::string axis = std::string(38, ' ') + "I.........I.........I.........I.........I";
        EXPECT_EQ(*(at + 2), axis);
        EXPECT_EQ(*(at + 3 + 45), axis);  // one row per observation 11..55
        EXPECT_EQ((at + 3)->substr(0, 7), " 196001");
        // The scaled residuals, ten to a line after the heading.
        auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("      RESIDUALS / SCALING FACTOR OF", 0) == 0;
        });
        ASSERT_NE(head, lines.end());
        EXPECT_EQ(*(head + 2), " " + [&] {
            std::string r;
            for (int t = 11; t <= 20; ++t) r += edit_F(f.s.RESID(t) / f.s.SER, 7, 2);
            return r;
        }());
    }
}

// Plot rows: the 41 characters after the date and the two values.
std::vector<std::string> plot_rows(RegressionFixture& f, const std::vector<double>& y, const std::vector<double>& fit) {
    f.calendar(1, 1950, 1);
    f.add_series("Y", y);
    f.s.DEPVAR = 1;
    f.s.NS = 1;
    f.s.SER = 1.0;
    for (std::size_t i = 0; i < fit.size(); ++i) f.s.FITTED(static_cast<int>(i) + 1) = fit[i];
    write_line_printer_plot(f.s, static_cast<int>(y.size()));
    std::vector<std::string> rows;
    for (const auto& l : lines_of(f.output_file()))
        if (l.size() == 81 && l.substr(0, 3) == " 19") rows.push_back(l.substr(40));
    return rows;
}

TEST(LinePrinterPlot, Columns) {
    RegressionFixture f;
    // Values from 0 to 42: margin 1.05, 0 in column 2, 42 in column 40; an actual and a
    // fitted value in one column show only "O".
    const auto rows = plot_rows(f, {0, 42, 10}, {0, 42, 30});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], " O" + std::string(39, ' '));
    EXPECT_EQ(rows[1], std::string(39, ' ') + "O ");
    EXPECT_EQ(rows[2].find('X'), 10u);  // column INT((10 + 1.05) * 40 / 44.1 + 1.5) = 11
    EXPECT_EQ(rows[2].find('O'), 28u);  // column INT((30 + 1.05) * 40 / 44.1 + 1.5) = 29
}

TEST(LinePrinterPlot, ASeriesWithoutRangeStillPlots) {
    const struct {
        const char* what;
        std::vector<double> y, fit;
    } cases[] = {
        {"constant", {5, 5, 5}, {5, 5, 5}},
        {"not a number", {NAN, 1, 2}, {1, 2, 3}},
        {"infinite", {1, INFINITY, 2}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegressionFixture f;
        const auto rows = plot_rows(f, c.y, c.fit);
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& r : rows) EXPECT_EQ(r, std::string(20, ' ') + "O" + std::string(20, ' '));
    }
}

}  // namespace
}  // namespace velta
