// The third step of a three-step estimation: the whole sequence through the report
// (first step kept by "continue", its residuals stored, the error-correction equation
// answering the offer) against tests/reference/regression_nw_errors.py; the worked
// example of a correction; the list restored; the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/edit.hpp"
#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/results.hpp"
#include "regression/three_step.hpp"
#include "newey_west_reference.hpp"
#include "shell/var_lists.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::expect_rel;
using testing::lines_of;
using testing::name_lags;
using testing::RefBlock;
using testing::RegressionFixture;

const std::string TITLE = "     THREE STAGE CORRECTION FOR  COINTEGRATING REGRESSIONS";

RefBlock three_step_case() {
    for (auto& b : testing::read_reference_blocks("reference/regression_nw_errors.txt"))
        if (b.head[0] == "three_step") return b;
    ADD_FAILURE() << "no three_step block";
    return {};
}

// The quarterly data with the first differences DTB and DINF of TBILRATE and INFL
// (from observation 2).
struct ThreeStep : RegressionFixture {
    explicit ThreeStep(const std::string& input) : RegressionFixture(input) {
        load_macro();
        for (const char* name : {"TBILRATE", "INFL"}) {
            const int col = find_variable(s, name, s.NVAR);
            std::vector<double> d;
            for (int t = 2; t <= s.NOBS; ++t) d.push_back(s.DATA_X(col, t) - s.DATA_X(col, t - 1));
            add_series(std::string("D") + (name[0] == 'T' ? "TB" : "INF"), d, 2);
        }
        // These settings go on the run record before any estimation, so every later estimate_ols
        // call in the fixture uses them.
        r().ACF_LAGS = 0;
        r().PRINT_COV = 0;
        r().EST_METHOD = 1;
    }
    // The first-step equation comes from the reference head: head[1] is the dependent variable,
    // head[7] onward are the regressors read by name_lags, and head[2] and head[3] give the
    // sample. estimate_ols then consumes the scripted answers given to the constructor.
    void first_step(const RefBlock& c) {
        set_equation(c.head[1], name_lags({c.head.begin() + 7, c.head.end()}), std::stoi(c.head[2]),
                     std::stoi(c.head[3]));
        estimate_ols(s, r());
    }
    // The second step only sets the equation (DTB on the constant, DINF and U lagged one, over
    // head[5]..head[6]); each caller decides whether to estimate it by hand or through the report.
    void second_step(const RefBlock& c) {
        set_equation("DTB", {{"CNST", 0}, {"DINF", 0}, {"U", -1}}, std::stoi(c.head[5]), std::stoi(c.head[6]));
    }
};

// The table's rows: name, original and adjusted coefficient, SE and T (G16.4 each).
std::vector<std::vector<std::string>> printed_rows(const std::string& out) {
    // Table rows begin four lines below the title. Each has exactly 81 characters: the name at
    // columns 7..14, then four 16-wide fields at 17, 33, 49 and 65. The first line of another
    // length ends the table. If the title is absent, i passes the end and no rows come back.
    const auto lines = lines_of(out);
    std::vector<std::vector<std::string>> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != TITLE) ++i;
    for (i += 4; i < lines.size() && lines[i].size() == 81; ++i) {
        std::vector<std::string> row{lines[i].substr(7, 8)};
        for (std::size_t p = 17; p < 81; p += 16) row.push_back(lines[i].substr(p, 16));
        rows.push_back(row);
    }
    return rows;
}

TEST(ThreeStep, ErrorCorrectionSequenceAgainstTheReference) {
    const RefBlock c = three_step_case();
    // First step: store the residuals as U, then continue; second step: the offer
    // answered 1, then continue.
    ThreeStep f("\n" "1\nU\n" "\n" "\n1\n\n");
    f.first_step(c);
    const auto first = c.num("first_coef");
    // After "continue", the first-step equation is kept with its two regressors, the constant
    // first and INFL second.
    ASSERT_EQ(f.r().PREV_K, 2);
    EXPECT_EQ(f.r().PREV_LIST(1), CNST_COL);
    EXPECT_EQ(f.r().PREV_LIST(2), find_variable(f.s, "INFL", f.s.NVAR));
    for (int j = 1; j <= 2; ++j) expect_rel(f.r().PREV_COEF(j), first[static_cast<std::size_t>(j - 1)], 1e-9, "kept");

    // The sweep on its own, at full precision.
    f.second_step(c);
    // NVAR is recorded before the step to show that the step adds no variables of its own.
    const int nvar = f.s.NVAR;
    // Moments, sweep and residuals are run by hand so alpha can be read at full precision.
    // SWEPT_MOM(3, 4) is the third regressor, U(-1), against the dependent column that follows the
    // three regressors.
    regression_ls::REG_MOMENTS(f.s, f.s.NREG1);
    regression_ls::OLS_SWEEP(f.s);
    compute_residuals(f.s, 0);
    expect_rel(f.s.SWEPT_MOM(3, 4), c.num("second_coef")[2], 1e-8, "alpha");
    // These copies let the test show afterwards that THREE_STEP_CORRECTION puts back the regressor
    // list, the lags and the residuals it borrows.
    const Array1<int> var = f.s.REG_VAR, lag = f.s.REG_LAG;
    const Array1<double> resid = f.s.RESID;
    OPEN_RESULTS_FILE(f.s);
    THREE_STEP_CORRECTION(f.s, f.r().PREV_K, f.r().PREV_COEF.view(), f.r().PREV_LIST.view());
    // n counts the sample's observations; n - 2 is the residual degrees of freedom for the two
    // first-step regressors.
    const int n = f.s.NF - f.s.NS + 1;
    for (int j = 1; j <= 2; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        expect_rel(f.s.WORK_MOM(j, 3), c.num("correction")[k], 1e-7, "correction");
        // The standard error is derived from the step's moments as sqrt(WORK_MOM(3,3) *
        // WORK_MOM(j,j) / (n - 2)), which mirrors the formula the reference uses.
        expect_rel(std::sqrt(f.s.WORK_MOM(3, 3) * f.s.WORK_MOM(j, j) / (n - 2)), c.num("se")[k], 1e-7, "SE");
    }
    EXPECT_EQ(f.s.REG_VAR, var);
    EXPECT_EQ(f.s.REG_LAG, lag);
    EXPECT_EQ(f.s.RESID, resid);
    EXPECT_EQ(f.s.NVAR, nvar);
    EXPECT_EQ(f.s.VAR_NAMES(nvar + 2).trimmed(), "CNST");  // scratch copies of the names
    EXPECT_EQ(f.s.VAR_NAMES(nvar + 3).trimmed(), "INFL");

    // Through the report: the offer of the second equation's report.
    f.output_file();
    f.s.output.close();
    f.s.output.open(f.dir / "second.out", RecordFile::Mode::write);
    // This call consumes "\n1\n\n", answering the three-step offer with 1 and then continuing.
    estimate_ols(f.s, f.r());
    f.s.output.close();
    const std::string out = testing::slurp(f.dir / "second.out");
    EXPECT_EQ(f.shown("3-STEP ESTIMATION?"), 1);
    const auto rows = printed_rows(out);
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string> keys = {"first_coef", "adjusted", "se", "t"};
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(rows[k][0], k == 0 ? "CNST    " : "INFL    ");
        for (std::size_t v = 0; v < keys.size(); ++v)
            EXPECT_EQ(rows[k][v + 1], edit_G(c.num(keys[v])[k], 16, 4)) << keys[v] << " " << k;
    }
    // The table must come after the Newey-West section and before the R-squared line.
    EXPECT_LT(out.find("NEWEY-WEST"), out.find(TITLE));
    EXPECT_LT(out.find(TITLE), out.find(" R-SQUARED"));
}

// One first-step regressor, the constant, with coefficient 1.2; alpha = 2, so the
// third-step regressor is the constant -2, and residuals averaging 0.1 give the
// correction 0.1 / -2 = -0.05.
TEST(ThreeStep, TheCorrectionIsAddedToTheFirstStepCoefficient) {
    RegressionFixture f;
    f.calendar(1, 1950, 1);
    f.add_series("Y", std::vector<double>(20, 1.0));
    f.set_equation("Y", {{"CNST", 0}}, 2, 11);
    // With the constant as the only regressor, the dependent variable's column is 2, so setting
    // SWEPT_MOM(1, 2) puts alpha in place without a sweep.
    f.s.SWEPT_MOM(1, 2) = 2.0;
    // Even t gives 0.4 and odd t gives -0.2, five of each over 2..11, so the mean is 0.1.
    for (int t = 2; t <= 11; ++t) f.s.RESID(t) = 0.1 + (t % 2 == 0 ? 0.3 : -0.3);
    Array1<double> coef(MOMDIM, 0.0);
    Array1<int> list(MOMDIM, 0);
    coef(1) = 1.2;
    list(1) = CNST_COL;
    OPEN_RESULTS_FILE(f.s);
    THREE_STEP_CORRECTION(f.s, 1, coef.view(), list.view());
    const auto rows = printed_rows(f.output_file());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "CNST    ");
    EXPECT_EQ(rows[0][1], edit_G(1.2, 16, 4));
    // The adjusted coefficient is 1.2 + (-0.05) = 1.15.
    EXPECT_EQ(rows[0][2], edit_G(1.15, 16, 4));
    EXPECT_NEAR(f.s.WORK_MOM(1, 2), -0.05, 1e-15);
    // Scratch column NVAR + 2 carries the third-step regressor, the constant times -alpha, over
    // the sample.
    for (int t = 2; t <= 11; ++t) EXPECT_EQ(f.s.DATA_X(f.s.NVAR + 2, t), -2.0);
    EXPECT_EQ(f.s.DATA_X(f.s.NVAR + 2, 1), MISSING_VALUE);  // outside the sample: untouched
    const auto lines = lines_of(f.output_file());
    EXPECT_EQ(lines[6], "       VARIABLE    ORIG. COEF.    ADJ.COEF.      ST.ERROR          T-RATIO");
}

TEST(ThreeStep, RefusedBeforeAnythingChanges) {
    const struct {
        const char* what;
        int ns, nf, nvar_extra, k1;
        const char* message;
    } cases[] = {
        {"sample from observation 1", 1, 10, 0, 1, "THE SAMPLE STARTS AT THE FIRST OBSERVATION:"},
        {"scratch columns reach 80", 2, 10, 76, 2, "NOT ENOUGH FREE COLUMNS FOR THE THIRD STEP:"},
        {"no degrees of freedom", 2, 3, 0, 2, "THE SAMPLE HAS NO MORE OBSERVATIONS THAN"},
        {"no first step", 2, 10, 0, 0, "THE KEPT FIRST-STEP EQUATION HAS 0 REGRESSORS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegressionFixture f;
        f.calendar(1, 1950, 1);
        f.add_series("X", std::vector<double>(20, 2.0));
        f.add_series("Y", std::vector<double>(20, 1.0));
        f.set_equation("Y", {{"CNST", 0}, {"X", 0}}, c.ns, c.nf);
        // Adding 76 to NVAR leaves too few free columns before column 80 for the step's scratch
        // copies.
        f.s.NVAR += c.nvar_extra;
        f.s.REG_LAG(2) = -1;
        const Array1<int> var = f.s.REG_VAR, lag = f.s.REG_LAG;
        const Array2<double> data = f.s.DATA_X;
        Array1<double> coef(MOMDIM, 1.0);
        Array1<int> list(MOMDIM, 1);
        OPEN_RESULTS_FILE(f.s);
        // Every case must be refused before any work: one error window, the message, an empty
        // output file, and the lists and all data columns exactly as they were.
        THREE_STEP_CORRECTION(f.s, c.k1, coef.view(), list.view());
        EXPECT_EQ(f.windows_shown("OOOOPS"), 1);
        EXPECT_NE(f.out.str().find(c.message), std::string::npos);
        EXPECT_EQ(f.output_file(), "");
        EXPECT_EQ(f.s.REG_VAR, var);
        EXPECT_EQ(f.s.REG_LAG, lag);
        for (int v = 1; v <= MAXVAR; ++v)
            for (int t = 1; t <= 20; ++t) ASSERT_EQ(f.s.DATA_X(v, t), data(v, t));
    }
}

// The offer appears only once an equation has been kept, and only 1 runs the step.
TEST(ThreeStep, TheOfferNeedsAKeptEquation) {
    const struct {
        int prev_k;
        std::string answers;  // type of estimation, [the offer], the post-estimation menu
        bool offered, table;
    } cases[] = {
        {1, "\n0\n\n", true, false},
        {1, "\n2\n\n", true, false},
        {1, "\n1\n\n", true, true},
        {0, "\n\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        RegressionFixture f(c.answers);
        f.calendar(1, 1950, 1);
        std::vector<double> x, y;
        // The series x = sin t and y = 1 + x + cos 2t give a well-posed regression over 30
        // observations.
        for (int t = 1; t <= 30; ++t) {
            x.push_back(std::sin(t));
            y.push_back(1 + x.back() + std::cos(2.0 * t));
        }
        f.add_series("X", x);
        f.add_series("Y", y);
        f.set_equation("Y", {{"CNST", 0}, {"X", 0}}, 2, 30);
        f.r().EST_METHOD = 1;
        // PREV_K alone decides whether the offer appears; the answer string therefore carries an
        // offer line only when PREV_K is 1.
        f.r().PREV_K = c.prev_k;
        f.r().PREV_LIST(1) = 1;
        estimate_ols(f.s, f.r());
        EXPECT_EQ(f.shown("3-STEP ESTIMATION?"), c.offered ? 1 : 0);
        EXPECT_EQ(f.output_file().find(TITLE) != std::string::npos, c.table);
    }
}

}  // namespace
}  // namespace velta
