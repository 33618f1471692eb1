// Newey-West and West standard errors against the script of their definitions
// (tests/reference/regression_nw_errors.py, numpy, cross-checked there against
// statsmodels' HAC where the two meet), as computed and as printed; the lag windows;
// when the West table is left out; a Newey-West table ended by a zero variance.
#include <gtest/gtest.h>

#include <cmath>

#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/newey_west.hpp"
#include "regression/results.hpp"
#include "newey_west_reference.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::expect_rel;
using testing::lines_of;
using testing::name_lags;
using testing::RefBlock;
using testing::RegressionFixture;

// Full precision: the normal equations against statsmodels' pseudo-inverse.
constexpr double REL = 1e-8;

struct Robust : RegressionFixture {
    explicit Robust(const RefBlock& b, const std::string& input = "") : RegressionFixture(input) {
        load_macro();
        set_equation(b.head[2], name_lags({b.head.begin() + 5, b.head.end()}), std::stoi(b.head[3]),
                     std::stoi(b.head[4]));
        r().NFORE = 0;
        r().ACF_LAGS = 0;
        r().PRINT_COV = 0;
        r().EST_METHOD = 1;
    }
    // The equation swept and its residuals, as the report has them before step 3.
    void sweep() {
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
        compute_residuals(s, 0);
    }
};

std::vector<RefBlock> robust_cases() {
    std::vector<RefBlock> cases;
    for (auto& b : testing::read_reference_blocks("reference/regression_nw_errors.txt"))
        if (b.head[0] == "case") cases.push_back(b);
    return cases;
}

// The rows of the table whose title line holds `title`: name, coefficient, SE, T.
struct Row {
    std::string name;
    double b, se, t;
};
std::vector<Row> printed_table(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<Row> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != title) ++i;
    for (i += 4; i < lines.size() && lines[i].size() == 68; ++i)
        rows.push_back({lines[i].substr(7, 8), std::stod(lines[i].substr(17, 17)), std::stod(lines[i].substr(34, 17)),
                        std::stod(lines[i].substr(51, 17))});
    return rows;
}

const std::string NW_TITLE = "   NEWEY-WEST CORRECTED STANDARD ERRORS";
const std::string WEST_TITLE = "   WEST CORRECTED STANDARD ERRORS FOR COINTEGRATING REGRESSIONS";

TEST(NeweyWest, LagWindows) {
    const struct {
        int n, nw, west;
    } cases[] = {{4, 0, 0}, {9, 0, 1}, {50, 5, 10}, {100, 10, 20}, {159, 15, 31}, {160, 16, 32}, {2000, 16, 400}};
    for (const auto& c : cases) {
        EXPECT_EQ(newey_west_lags(c.n), c.nw) << c.n;
        EXPECT_EQ(west_lags(c.n), c.west) << c.n;
    }
}

TEST(NeweyWest, AgainstTheDefinitionsOnQuarterlyData) {
    const auto cases = robust_cases();
    ASSERT_EQ(cases.size(), 8u);
    for (const RefBlock& c : cases) {
        SCOPED_TRACE(c.head[1]);
        Robust f(c);
        f.sweep();
        const int K = f.s.NREG;
        Array1<double> a(17, 0.0);
        Array2<double> w1(MOMDIM, MOMDIM, 0.0), w2(MOMDIM, MOMDIM, 0.0);
        NEWEY_WEST(f.s, a.view(), w1.view(), w2.view());

        const auto coef = c.num("coef"), nw = c.num("nw_se");
        ASSERT_EQ(static_cast<int>(nw.size()), K);
        EXPECT_EQ(newey_west_lags(f.s.NOBS_EST), static_cast<int>(c.one("nw_lags")));
        for (int i = 1; i <= K; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            expect_rel(f.s.SWEPT_MOM(i, K + 1), coef[k], REL, "coef");
            expect_rel(std::sqrt(f.s.WORK_MOM(i, i)), nw[k], REL, "Newey-West");
            if (c.has("statsmodels_hac_se")) expect_rel(std::sqrt(f.s.WORK_MOM(i, i)), c.num("statsmodels_hac_se")[k], REL, "HAC");
        }
        if (c.has("west_se")) {
            EXPECT_EQ(west_lags(f.s.NOBS_EST), static_cast<int>(c.one("west_lags")));
            const double s2 = west_variance(f.s);
            for (int i = 1; i <= K; ++i) {
                const auto k = static_cast<std::size_t>(i - 1);
                expect_rel(std::sqrt(s2 * f.s.SWEPT_MOM(i, i)), c.num("west_se")[k], REL, "West");
                if (c.has("statsmodels_west_se")) expect_rel(std::sqrt(s2 * f.s.SWEPT_MOM(i, i)), c.num("statsmodels_west_se")[k], REL, "West via HAC");
            }
        }
    }
}

TEST(NeweyWest, WestAtFourObservationsIsTheOlsStandardError) {
    for (const RefBlock& c : robust_cases()) {
        if (c.head[1] != "n4") continue;
        Robust f(c);
        f.sweep();
        const int K = f.s.NREG;
        const double rss = f.s.SWEPT_MOM(K + 1, K + 1);
        EXPECT_EQ(west_variance(f.s), rss / (4 - K));
    }
}

// The tables as the report prints them: every row to the six digits of G17.6, the West
// table for static lists only.
TEST(NeweyWest, PrintedTablesInTheReport) {
    for (const RefBlock& c : robust_cases()) {
        SCOPED_TRACE(c.head[1]);
        Robust f(c);
        f.sweep();
        OPEN_RESULTS_FILE(f.s);
        robust_standard_errors(f.s, f.r());
        const auto lines = lines_of(f.output_file());
        EXPECT_EQ(lines, lines_of(f.results_file()));
        const auto nw = printed_table(lines, NW_TITLE), west = printed_table(lines, WEST_TITLE);
        const auto coef = c.num("coef"), nw_se = c.num("nw_se");
        ASSERT_EQ(nw.size(), coef.size());
        EXPECT_EQ(west.size(), c.has("west_se") ? coef.size() : 0u);
        for (std::size_t k = 0; k < coef.size(); ++k) {
            EXPECT_EQ(nw[k].name, f.s.VAR_NAMES(f.s.REG_VAR(static_cast<int>(k) + 1)).str());  // no lag shown
            expect_rel(nw[k].b, coef[k], 1e-5, "printed coefficient");
            expect_rel(nw[k].se, nw_se[k], 1e-5, "printed Newey-West");
            expect_rel(nw[k].t, coef[k] / nw_se[k], 1e-5, "printed t-ratio");
            if (!west.empty()) expect_rel(west[k].se, c.num("west_se")[k], 1e-5, "printed West");
        }
    }
}

// In the report both come right after the coefficient table, before the fit statistics.
TEST(NeweyWest, PlaceInTheReport) {
    for (const RefBlock& c : robust_cases()) {
        if (c.head[1] != "n100") continue;
        Robust f(c, "\n\n");
        estimate_ols(f.s, f.r());
        const std::string out = f.output_file();
        EXPECT_LT(out.find("T-RATIO"), out.find(NW_TITLE));
        EXPECT_LT(out.find(NW_TITLE), out.find(WEST_TITLE));
        EXPECT_LT(out.find(WEST_TITLE), out.find(" R-SQUARED"));
    }
}

TEST(NeweyWest, ALagBeyondTheListSuppressesTheWestTable) {
    for (const RefBlock& c : robust_cases()) {
        if (c.head[1] != "n100") continue;
        Robust f(c, "\n\n");
        f.s.REG_LAG(MAXLIST) = -1;  // left over, outside the list
        estimate_ols(f.s, f.r());
        const auto lines = lines_of(f.output_file());
        EXPECT_EQ(printed_table(lines, NW_TITLE).size(), 3u);
        EXPECT_EQ(f.output_file().find(WEST_TITLE), std::string::npos);
    }
}

// Zero residuals give zero variances: the heading and no row, and no West table.
TEST(NeweyWest, ANonPositiveVarianceEndsTheTable) {
    for (const RefBlock& c : robust_cases()) {
        if (c.head[1] != "n100") continue;
        Robust f(c);
        f.sweep();
        f.s.RESID.fill(0.0);
        OPEN_RESULTS_FILE(f.s);
        robust_standard_errors(f.s, f.r());
        const auto lines = lines_of(f.output_file());
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0], "        ");
        EXPECT_EQ(lines[4], NW_TITLE);
        EXPECT_EQ(lines[6], "       VARIABLE    COEFFICIENT        ST.ERROR          T-RATIO");
        EXPECT_EQ(lines[7], "");
        EXPECT_EQ(f.output_file().find(WEST_TITLE), std::string::npos);
    }
}

}  // namespace
}  // namespace velta
