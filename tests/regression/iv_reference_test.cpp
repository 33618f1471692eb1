// Two-stage least squares on the quarterly US data set against a textbook 2SLS in numpy,
// and the tests of its residuals (Sargan included) against statsmodels: values computed
// once by tests/reference/regression_iv.py, which states the adjustments.
#include <gtest/gtest.h>

#include <cmath>

#include "diagnostics_reference.hpp"
#include "regression/diagnostics.hpp"
#include "regression/iv.hpp"
#include "regression/least_squares.hpp"
#include "regression/results.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::expect_rel;
using testing::expect_residual_tests;
using testing::read_reference_cases;
using testing::RegressionFixture;
using testing::split_commas;

// Relative tolerance for every reference comparison except the Sargan statistic, which below gets
// a tolerance of 1e-7 scaled by its size, never less than 1e-7.
constexpr double REL = 1e-8;

// The I.V. lists of a case: columns by name.
void set_list(Session& s, Array1<int>& list, int& count, const std::string& names) {
    // The count restarts at zero, so the list holds only this case's names. Entries fill from 1 by
    // pre-increment, and each name is looked up with MAXVAR as the search bound.
    count = 0;
    for (const auto& n : split_commas(names)) list(++count) = find_variable(s, n, MAXVAR);
}

TEST(IvReference, TwoStageLeastSquaresEqualsTheTextbook) {
    // A case's words are its name, the dependent variable, two integers for set_equation, NFORE,
    // then the comma lists of regressors, endogenous variables and instruments.
    const auto cases = read_reference_cases("regression_iv.txt");
    ASSERT_EQ(cases.size(), 3u);
    for (const auto& c : cases) {
        RegressionFixture f;
        f.load_macro();
        Session& s = f.s;
        RegressionState& r = f.r();
        std::vector<std::pair<std::string, int>> regs;
        // Every regressor of a reference case enters without a lag.
        for (const auto& n : split_commas(c.words[5])) regs.emplace_back(n, 0);
        f.set_equation(c.words[1], regs, std::stoi(c.words[2]), std::stoi(c.words[3]));
        r.EST_METHOD = 2;
        r.NFORE = std::stoi(c.words[4]);
        set_list(s, r.ENDOG, r.NENDOG, c.words[6]);
        set_list(s, r.INSTR, r.NINSTR, c.words[7]);
        // The lists are set here directly instead of through the dialogs, so iv_refusal must find
        // nothing before the estimate is made.
        ASSERT_FALSE(iv_refusal(s, r).has_value()) << c.words[0];
        OPEN_RESULTS_FILE(s);

        two_stage_estimate(s, r);
        // The swept moment matrix holds the coefficients in column L = NREG1 and the RSS at (L,
        // L). n counts NS..NF inclusive, so NS = 2 and NF = 50 give n = 49.
        const int K = s.NREG, L = s.NREG1, n = s.NF - s.NS + 1;
        const auto& coef = c.at("coef");
        const auto& se = c.at("se");
        const double rss = s.SWEPT_MOM(L, L);
        expect_rel(rss, c.at("rss")[0], REL, c.words[0] + " RSS");
        for (int i = 1; i <= K; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            expect_rel(s.SWEPT_MOM(i, L), coef[k], REL, c.words[0] + " coefficient " + std::to_string(i));
            // The standard error is sqrt(RSS / (n - K) times the swept diagonal element of
            // regressor i).
            expect_rel(std::sqrt(rss * s.SWEPT_MOM(i, i) / (n - K)), se[k], REL,
                       c.words[0] + " standard error " + std::to_string(i));
        }
        // Only cases whose reference file has a first_stage_fitted row check the first-stage
        // values.
        if (c.v.count("first_stage_fitted")) {
            // FITTED runs through the kept-back observations; column 73 holds the sample only.
            const auto& fitted = c.at("first_stage_fitted");
            // The reference has one fitted value per observation from NS through NF + NFORE.
            ASSERT_EQ(fitted.size(), static_cast<std::size_t>(n + r.NFORE));
            for (int t = s.NS; t <= s.NF + r.NFORE; ++t) {
                const double ref = fitted[static_cast<std::size_t>(t - s.NS)];
                expect_rel(s.FITTED(t), ref, REL, "FITTED(" + std::to_string(t) + ")");
                if (t <= s.NF) expect_rel(s.DATA_X(FITTED_BASE + 1, t), ref, REL, "column 73");
                else EXPECT_EQ(s.DATA_X(FITTED_BASE + 1, t), MISSING_VALUE) << t;
            }
            // The observation just before the sample must also stay missing in column 73.
            EXPECT_EQ(s.DATA_X(FITTED_BASE + 1, s.NS - 1), MISSING_VALUE);
        }

        double rsq = 0;
        // OLS_TABLE hands the R-squared back through its reference argument.
        regression_ls::OLS_TABLE(s, rsq);
        expect_rel(rsq, c.at("rsq")[0], REL, c.words[0] + " R-squared");

        compute_residuals(s, r.NFORE);  // as the report does: RESID and FITTED = y - e
        // Sargan runs on the residuals just computed. Its second reference value is the degrees of
        // freedom, the instruments less the regressors.
        const AuxTestResult sargan = SARGAN_TEST(s, r.INSTR.view(), r.NINSTR);
        ASSERT_TRUE(sargan.ran);
        EXPECT_NEAR(sargan.nr2, c.at("sargan")[0], 1e-7 * std::max(1.0, std::fabs(c.at("sargan")[0])));
        EXPECT_EQ(r.NINSTR - K, static_cast<int>(c.at("sargan")[1]));
        expect_residual_tests(s, c, REL, REL);
    }
}

}  // namespace
}  // namespace velta
