// The residual tests, and the unit-root tests of the residuals, of OLS equations on the
// quarterly US data set against statsmodels (values computed once by
// tests/reference/regression_diag.py, which states the adjustments).
#include <gtest/gtest.h>

#include <cmath>

#include "core/edit.hpp"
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
// RESET sweeps the moments of centred and scaled powers of the fitted values; in log
// levels (case "logs") the powers of the raw fitted values would be collinear to 1e8
// and keep about 5 digits, now about 9 survive.
constexpr double RESET_REL = 1e-9;

TEST(DiagnosticsReference, OlsResidualTestsEqualStatsmodels) {
    const auto cases = read_reference_cases("regression_diag.txt");
    ASSERT_EQ(cases.size(), 3u);
    for (const auto& c : cases) {
        RegressionFixture f;
        f.load_macro();
        // The series in logs that the reference script names.
        for (const auto& [name, of] : {std::pair{"LRC", "REALCONS"}, std::pair{"LRDPI", "REALDPI"}}) {
            const int col = find_variable(f.s, of, f.s.NVAR);
            std::vector<double> logs;
            for (int t = 1; t <= f.s.NOBS; ++t) logs.push_back(std::log(f.s.DATA_X(col, t)));
            f.add_series(name, logs);
        }
        f.set_equation(c.words[1], testing::name_lags({c.words.begin() + 4, c.words.end()}), std::stoi(c.words[2]),
                       std::stoi(c.words[3]));
        Session& s = f.s;
        OPEN_RESULTS_FILE(s);
        regression_ls::REG_MOMENTS(s, s.NREG1);
        regression_ls::OLS_SWEEP(s);
        compute_residuals(s, 0);

        expect_residual_tests(s, c, REL, RESET_REL);
        // RESET prints n R^2 and the F form in G13.6: every printed digit is the reference's.
        const AuxTestResult reset = RESET_TEST(s);
        EXPECT_EQ(edit_G(reset.nr2, 13, 6), edit_G(c.at("reset")[0], 13, 6)) << c.words[0];
        EXPECT_EQ(edit_G(reset.F, 13, 6), edit_G(c.at("reset")[1], 13, 6)) << c.words[0];
        // Where its pinv keeps all three powers, statsmodels' RESET F is the F form.
        if (c.words[0] == "static") expect_rel(RESET_TEST(s).F, c.at("reset_statsmodels_f")[0], RESET_REL, "RESET F");
        for (int P : {0, 1, 2, 4, 8})
            expect_rel(ADF_TEST(s, P, UnitRootLayout::regression_report).t, c.at("adf" + std::to_string(P))[0], REL,
                       c.words[0] + " ADF(" + std::to_string(P) + ")");
    }
}

}  // namespace
}  // namespace velta
