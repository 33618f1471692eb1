// The filter and its concentrated likelihood at fixed parameters against statsmodels
// and R's KalmanLike (tests/reference/tvp_statsmodels.py, tvp_kalmanlike.R), and the
// penalty for vectors the likelihood cannot be formed at.
#include <gtest/gtest.h>

#include <cmath>

#include "tvp/filter.hpp"
#include "tvp_fixture.hpp"

namespace velta {
namespace {

using testing::near_rel;
using testing::tvp_reference;
using testing::TvpCase;
using testing::TvpFixture;

const TvpCase* const CASES[] = {&testing::NILE, &testing::LLT, &testing::REG};

struct FilterCase : TvpFixture {
    int npar = 0;
    void model(const TvpCase& c) { npar = set_model(c); }
    TvpPass pass(int K) {
        const TvpModel m = tvp_model(s, npar, K);
        return tvp_silent_pass(s, st(), m, st().TVP_PAR.view());
    }
};

// v_t, F_t, the filtered states and covariances of every period against a reference
// case, to `rel` relative. Covariance elements are taken relative to the largest
// variance of the period: early off-diagonal terms are differences of much larger numbers.
void expect_arrays(FilterCase& f, const TvpCase& c, const testing::TvpReference& ref, double rel) {
    const int nstate = static_cast<int>(c.stoch.size()) + (c.trend ? 1 : 0);
    ASSERT_EQ(static_cast<int>(ref.periods.size()), c.nf - c.ns);
    auto& st = f.st();
    for (const auto& [t, r] : ref.periods) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(near_rel(st.TVP_RESID(t), r.v, rel, rel * std::fabs(f.s.DATA_X(f.s.DEPVAR, t))));
        EXPECT_TRUE(near_rel(st.TVP_FVAR(t), r.Ft, rel));
        for (int i = 1; i <= nstate; ++i) EXPECT_TRUE(near_rel(st.TVP_FILT_STATE(i, t), r.a[i - 1], rel, rel));
        double big = 0;
        for (int i = 1; i <= nstate; ++i) big = std::max(big, std::fabs(st.TVP_FILT_COV(i, i, t)));
        std::size_t k = 0;
        for (int j = 1; j <= nstate; ++j)
            for (int i = j; i <= nstate; ++i) {
                EXPECT_TRUE(near_rel(st.TVP_FILT_COV(i, j, t), r.P[k++], rel, big));
                EXPECT_EQ(st.TVP_FILT_COV(i, j, t), st.TVP_FILT_COV(j, i, t));
            }
    }
}

TEST(TvpFilter, AgreesWithStatsmodelsAtFixedParameters) {
    for (const TvpCase* m : CASES) {
        const TvpCase& c = *m;
        SCOPED_TRACE(c.name);
        FilterCase f;
        f.model(c);
        const auto ref = tvp_reference("tvp_statsmodels.txt", std::string(c.name) + " FIXED");
        f.set_par(ref.values.at("PARAMS"));
        const TvpPass p = f.pass(c.nfix());
        ASSERT_EQ(p.penalty, TvpPenalty::none);
        EXPECT_TRUE(near_rel(p.F, ref.at("F"), 1e-9));
        EXPECT_TRUE(near_rel(p.s2, ref.at("S2"), 1e-9));
        EXPECT_EQ(p.n, c.nf - (c.ns + f.npar + 3) + 1);
        // With two loaded states the first updates after the diffuse prior cancel about
        // six digits: there statsmodels' arrays are off the exact values by up to 1e-8
        // relative and ours by up to 4e-9 (periods t1 and t1 + 1), which bounds what two
        // double-precision filters can agree to. The exact values are the 50-digit ones.
        const bool two_loaded = c.stoch.size() > 1;
        expect_arrays(f, c, ref, two_loaded ? 3e-8 : 1e-9);
        if (two_loaded) expect_arrays(f, c, tvp_reference("tvp_statsmodels.txt", std::string(c.name) + " EXACT"), 5e-9);
    }
}

TEST(TvpFilter, AgreesWithKalmanLike) {
    for (const TvpCase* m : CASES) {
        const TvpCase& c = *m;
        if (std::string(c.name) == "reg") continue;  // KalmanLike takes a constant design only
        SCOPED_TRACE(c.name);
        FilterCase f;
        f.model(c);
        const auto ref = tvp_reference("tvp_kalmanlike.txt", std::string(c.name) + " FIXED");
        f.set_par(ref.values.at("PARAMS"));
        const TvpPass p = f.pass(0);
        EXPECT_TRUE(near_rel(p.F, ref.at("F"), 1e-9));
        EXPECT_TRUE(near_rel(p.s2, ref.at("S2"), 1e-9));
    }
}

TEST(TvpFilter, SignOfTheHyperParametersDoesNotMatterAndPassesRepeat) {
    FilterCase f;
    f.model(testing::REG);
    f.set_par({0.09, 0.0006, 0.28});
    const TvpPass a = f.pass(1);
    const std::vector<double> resid(f.st().TVP_RESID.begin(), f.st().TVP_RESID.end());
    f.set_par({-0.09, -0.0006, 0.28});
    const TvpPass b = f.pass(1);
    EXPECT_EQ(a.F, b.F);
    EXPECT_EQ(resid, std::vector<double>(f.st().TVP_RESID.begin(), f.st().TVP_RESID.end()));
    const TvpPass c = f.pass(1);
    EXPECT_EQ(b.F, c.F);
    // The fixed coefficient's sign does matter.
    f.set_par({0.09, 0.0006, -0.28});
    EXPECT_NE(f.pass(1).F, a.F);
}

TEST(TvpFilter, WithoutStatesTheObjectiveIsTheFixedRegressionsSumOfSquares) {
    FilterCase f;
    f.load_macro();
    f.npar = f.set_model("INFL", {}, false, {{"CNST", 0}, {"TBILRATE", -1}}, 2, 203);
    f.set_par({1.5, 0.4});
    const TvpPass p = f.pass(2);
    const int t1 = 2 + 2 + 3;
    double S = 0;
    for (int t = t1; t <= 203; ++t) {
        const double e = f.s.DATA_X(f.s.DEPVAR, t) - 1.5 - 0.4 * f.s.DATA_X(f.s.REG_VAR(2), t - 1);
        S += e * e;
        EXPECT_EQ(f.st().TVP_FVAR(t), 1.0);
    }
    const int n = 203 - t1 + 1;
    EXPECT_TRUE(near_rel(p.F, 0.5 * n * std::log(S / n), 1e-12));
}

TEST(TvpFilter, PenaltiesNameTheirCondition) {
    {  // Regressors of magnitude 1e6 and tiny state variances: rounding in the covariance
       // update makes a prediction variance negative.
        FilterCase f;
        f.calendar(1, 1000, 1);
        std::vector<double> x, y;
        for (int t = 1; t <= 60; ++t) {
            x.push_back(1.0e6 * (1.0 + 0.001 * std::sin(0.3 * t)));
            y.push_back(2.0e6 * std::cos(0.2 * t));
        }
        f.add_series("X", x);
        f.add_series("Y", y);
        f.npar = f.set_model("Y", {{"X", 0}, {"CNST", 0}}, false, {}, 1, 60);
        f.set_par({1e-14, 1e-14});
        const TvpPass p = f.pass(0);
        EXPECT_EQ(p.penalty, TvpPenalty::variance_not_positive);
        EXPECT_EQ(p.F, TVP_PENALTY);
        EXPECT_GT(p.period, 1);
        EXPECT_NE(tvp_penalty_text(f.s, p).find("PREDICTION VARIANCE NOT POSITIVE AT"), std::string::npos);
    }
    {  // A sample with no period left for the likelihood.
        FilterCase f;
        f.model(testing::NILE);
        f.s.NF = 5;  // t1 = NS + 1 + 3 = 5: one period
        f.set_par({0.1});
        EXPECT_EQ(f.pass(0).penalty, TvpPenalty::none);
        f.s.NF = 4;
        const TvpPass p = f.pass(0);
        EXPECT_EQ(p.penalty, TvpPenalty::no_likelihood_period);
        EXPECT_EQ(p.F, TVP_PENALTY);
    }
    {  // An exact fit: y = 1 throughout, which the prior state already predicts.
        FilterCase f;
        f.calendar(1, 1000, 1);
        f.add_series("Y", std::vector<double>(30, 1.0));
        f.npar = f.set_model("Y", {{"CNST", 0}}, false, {}, 1, 30);
        f.set_par({0.0});
        const TvpPass p = f.pass(0);
        EXPECT_EQ(p.penalty, TvpPenalty::scale_not_positive);
        EXPECT_EQ(p.F, TVP_PENALTY);
    }
}

}  // namespace
}  // namespace velta
