// The unit-root tests on real series against independent references: ADF against
// statsmodels' adfuller (tests/reference/unit_root.py), the Phillips statistics against
// urca's ur.pp and a hand computation in R (tests/reference/unit_root.R), which state
// the adjustments that make them comparable.
#include <gtest/gtest.h>

#include "diagnostics_reference.hpp"
#include "regression/unit_root.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::expect_rel;
using testing::read_reference_cases;
using testing::RegressionFixture;

constexpr double REL = 1e-9;

struct UnitRootRef : ::testing::Test, RegressionFixture {
    UnitRootRef() {
        load_macro();
        OPEN_RESULTS_FILE(s);
    }
    // RESID := the column over first..last, 0 elsewhere, as the single-variable analysis
    // leaves it; the sample first..last.
    void series(const std::string& name, int first, int last) {
        const int col = find_variable(s, name, s.NVAR);
        ASSERT_NE(col, 0) << name;
        s.RESID.fill(0.0);
        for (int t = first; t <= last; ++t) s.RESID(t) = s.DATA_X(col, t);
        s.NS = first;
        s.NF = last;
    }
};

TEST_F(UnitRootRef, AugmentedDickeyFullerEqualsAdfuller) {
    const auto cases = read_reference_cases("unit_root.txt");
    ASSERT_EQ(cases.size(), 2u);
    for (const auto& c : cases) {
        series(c.words[1], std::stoi(c.words[2]), std::stoi(c.words[3]));
        for (int P : {0, 1, 2, 4, 8, 12}) {
            const DickeyFullerFit f = ADF_TEST(s, P, UnitRootLayout::single_variable);
            ASSERT_TRUE(f.ran);
            expect_rel(f.t, c.at("adf" + std::to_string(P))[0], REL, c.words[0] + " ADF(" + std::to_string(P) + ")");
        }
    }
}

TEST_F(UnitRootRef, PhillipsStatisticsEqualUrcaAndTheHandComputation) {
    const auto cases = read_reference_cases("unit_root_R.txt");
    ASSERT_EQ(cases.size(), 4u);
    for (const auto& c : cases) {
        const int first = std::stoi(c.words[2]), last = std::stoi(c.words[3]);
        series(c.words[1], first, last);
        s.RESID(last) = c.at("last")[0];  // the last value at the mean: see the script
        const PhillipsStats z = PHILLIPS_DF_TEST(s, UnitRootLayout::regression_report);
        ASSERT_TRUE(z.written) << c.words[0];
        const auto& hand = c.at("hand");
        expect_rel(z.z_alpha, hand[0], REL, c.words[0] + " Z(alpha)");
        expect_rel(z.z_t, hand[1], REL, c.words[0] + " Z(t)");
        expect_rel(z.z_alpha_hat, hand[2], REL, c.words[0] + " Z(alpha hat)");
        expect_rel(z.z_t_hat, hand[3], REL, c.words[0] + " Z(t hat)");
        expect_rel(z.df_t, hand[4], REL, c.words[0] + " DF");
        expect_rel(z.z_alpha_hat, c.at("urca_z_alpha")[0], REL, c.words[0] + " urca Z-alpha");
        expect_rel(z.df_t, c.at("urca_df_t0")[0], REL, c.words[0] + " urca DF");
        for (int P : {1, 2, 4}) {
            const std::string key = "urca_df_t" + std::to_string(P);
            if (c.v.count(key) == 0) continue;
            expect_rel(ADF_TEST(s, P, UnitRootLayout::regression_report).t, c.at(key)[0], REL,
                       c.words[0] + " urca ADF(" + std::to_string(P) + ")");
        }
    }
}

}  // namespace
}  // namespace velta
