// The residual tests, and the unit-root tests of the residuals, of OLS equations on the
// quarterly US data set against statsmodels (values computed once by
// tests/reference/regression_diag.py, which states the adjustments).
#include <gtest/gtest.h>

#include "diagnostics_reference.hpp"
#include "regression/diagnostics.hpp"
#include "regression/least_squares.hpp"
#include "regression/results.hpp"
#include "regression/unit_root.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::expect_rel;
using testing::expect_residual_tests;
using testing::read_reference_cases;
using testing::RegressionFixture;

constexpr double REL = 1e-8;
// RESET sweeps the raw moments of f^2, f^3 and f^4, which are nearly collinear when the
// fitted values span a narrow range (UNEMP: 4 to 8): some 7 digits survive, more than
// the six the report prints.
constexpr double RESET_REL = 1e-6;

TEST(DiagnosticsReference, OlsResidualTestsEqualStatsmodels) {
    const auto cases = read_reference_cases("regression_diag.txt");
    ASSERT_EQ(cases.size(), 2u);
    for (const auto& c : cases) {
        RegressionFixture f;
        f.load_macro();
        std::vector<std::pair<std::string, int>> regs;
        for (std::size_t i = 4; i < c.words.size(); ++i) {
            const auto colon = c.words[i].find(':');
            regs.emplace_back(c.words[i].substr(0, colon), std::stoi(c.words[i].substr(colon + 1)));
        }
        f.set_equation(c.words[1], regs, std::stoi(c.words[2]), std::stoi(c.words[3]));
        Session& s = f.s;
        OPEN_RESULTS_FILE(s);
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
        compute_residuals(s, 0);

        expect_residual_tests(s, c, REL, RESET_REL);
        // Where its pinv keeps all three powers, statsmodels' RESET F is the F form.
        if (c.words[0] == "static") expect_rel(RESET_TEST(s).F, c.at("reset_statsmodels_f")[0], RESET_REL, "RESET F");
        for (int P : {0, 1, 2, 4, 8})
            expect_rel(ADF_TEST(s, P, UnitRootLayout::regression_report).t, c.at("adf" + std::to_string(P))[0], REL,
                       c.words[0] + " ADF(" + std::to_string(P) + ")");
    }
}

}  // namespace
}  // namespace velta
