// The smoothed states and the forecasts against statsmodels at fixed parameters, and
// the edge cases of both: no time variation, a trend, one period, no states.
#include <gtest/gtest.h>

#include <cmath>

#include "tvp/filter.hpp"
#include "tvp/forecast.hpp"
#include "shell/windows.hpp"
#include "tvp/smoother.hpp"
#include "tvp_fixture.hpp"

namespace velta {
namespace {

using testing::near_rel;
using testing::tvp_reference;
using testing::LLT;
using testing::NILE;
using testing::REG;
using testing::TvpCase;
using testing::TvpFixture;

struct ModelRun : TvpFixture {
    // npar is what set_model returns, the state count plus the fixed entries; nfix is the number
    // of fixed entries alone.
    int npar = 0, nfix = 0;
    TvpModel m;
    // set_model must run first: it loads the data and fills the cells that set_par and tvp_model
    // then use.
    explicit ModelRun(const TvpCase& c, const std::vector<double>& par) {
        npar = set_model(c);
        nfix = c.nfix();
        set_par(par);
        m = tvp_model(s, npar, nfix);
    }
    // The forward filter runs first, then the backward pass; the smoother starts from the filtered
    // moments at NF.
    void filter_and_smooth() {
        tvp_silent_pass(s, st(), m, st().TVP_PAR.view());
        tvp_smooth_backward(s, st(), m);
    }
};

// Each reference period's smoothed states are checked for all three cases; the floor of 1e-8 makes
// values near zero compare absolutely.
TEST(TvpSmoother, AgreesWithStatsmodels) {
    for (const TvpCase* c : {&NILE, &LLT, &REG}) {
        SCOPED_TRACE(c->name);
        // The case is looked up under its name plus " FIXED", e.g. "nile FIXED"; its PARAMS line
        // gives the fixed parameters.
        const auto ref = tvp_reference("tvp_statsmodels.txt", std::string(c->name) + " FIXED");
        ModelRun r(*c, ref.values.at("PARAMS"));
        r.filter_and_smooth();
        for (const auto& [t, p] : ref.periods)
            for (int i = 1; i <= r.m.NSTATE; ++i)
                EXPECT_TRUE(near_rel(r.st().TVP_SMOOTH_STATE(i, t), p.smoothed[static_cast<std::size_t>(i - 1)], 1e-8, 1e-8))
                    << t << " state " << i;
        // At NF the smoothed moments are the filtered ones.
        for (int i = 1; i <= r.m.NSTATE; ++i) {
            // Exact equality: the backward recursion starts from the filtered moments at NF rather
            // than recomputing them.
            EXPECT_EQ(r.st().TVP_SMOOTH_STATE(i, c->nf), r.st().TVP_FILT_STATE(i, c->nf));
            EXPECT_EQ(r.st().TVP_SMOOTH_COV(i, i, c->nf), r.st().TVP_FILT_COV(i, i, c->nf));
        }
    }
}

TEST(TvpSmoother, WithoutStateNoiseThePathsAreConstantOrStraight) {
    {
        // The first two parameters belong to the stochastic entries CNST and UNEMP and are zero,
        // so the coefficients cannot move.
        ModelRun r(REG, {0.0, 0.0, 0.28});
        r.filter_and_smooth();
        // From NS+1 on, every smoothed coefficient should equal the final filtered estimate
        // carried back unchanged.
        for (int t = REG.ns + 1; t <= REG.nf; ++t)
            for (int i = 1; i <= 2; ++i)
                EXPECT_TRUE(near_rel(r.st().TVP_SMOOTH_STATE(i, t), r.st().TVP_FILT_STATE(i, REG.nf), 1e-9, 1e-9));
    }
    {
        ModelRun r(LLT, {0.0, 0.0});
        r.filter_and_smooth();
        // With a trend and no noise the slope stays fixed, and the level rises by that slope each
        // period.
        const double slope = r.st().TVP_SMOOTH_STATE(2, LLT.nf);
        // The loop stops before NF because the level step reads period t + 1.
        for (int t = LLT.ns + 1; t < LLT.nf; ++t) {
            EXPECT_TRUE(near_rel(r.st().TVP_SMOOTH_STATE(2, t), slope, 1e-8, 1e-8)) << t;
            // The floor of 1.0 turns the 1e-7 bound into an absolute one whenever the levels and
            // the slope are small.
            EXPECT_TRUE(near_rel(r.st().TVP_SMOOTH_STATE(1, t + 1) - r.st().TVP_SMOOTH_STATE(1, t), slope, 1e-7, 1.0)) << t;
        }
    }
}

TEST(TvpSmoother, OnePeriodSampleKeepsTheFilteredState) {
    ModelRun r(NILE, {0.1});
    // With NS = 1 and NF = 2, only one period follows the first observation.
    r.s.NF = 2;
    r.m = tvp_model(r.s, r.npar, r.nfix);
    // Period 1 is seeded with -7 so the test can show the backward pass writes nothing before
    // period 2.
    r.st().TVP_SMOOTH_STATE(1, 1) = -7.0;
    r.filter_and_smooth();
    EXPECT_EQ(r.st().TVP_SMOOTH_STATE(1, 2), r.st().TVP_FILT_STATE(1, 2));
    EXPECT_EQ(r.st().TVP_SMOOTH_STATE(1, 1), -7.0);  // the prior period gets nothing
}

// Each case forecasts from nf up to h; one Nile case reaches out to observation 2000.
TEST(TvpForecast, AgreesWithStatsmodels) {
    struct Case { const TvpCase* model; int nf, h; const char* ref; std::vector<double> par; };
    const Case cases[] = {
        {&NILE, 100, 101, "nile FORECAST 101", {0.1}},
        {&NILE, 100, 2000, "nile FORECAST 2000", {0.1}},
        {&REG, 195, 203, "regf FORECAST 203", {0.09, 0.0006, 0.28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        ModelRun r(*c.model, c.par);
        r.s.NF = c.nf;
        r.m = tvp_model(r.s, r.npar, r.nfix);
        // No filter pass runs first, so tvp_forecast_to produces the filtered end state itself.
        tvp_forecast_to(r.s, r.st(), r.m, r.st().TVP_PAR.view(), c.h);
        const auto ref = tvp_reference("tvp_statsmodels.txt", c.ref);
        ASSERT_FALSE(ref.ahead.empty());
        for (const auto& [t, v] : ref.ahead) {
            EXPECT_TRUE(near_rel(r.st().TVP_FITTED(t), v.first, 1e-8)) << t;
            EXPECT_TRUE(near_rel(r.st().TVP_FVAR(t), v.second, 1e-8)) << t;
        }
        // In-sample FVAR must stay zero, because only periods after nf receive standard errors.
        for (int t = 1; t <= c.nf; ++t) ASSERT_EQ(r.st().TVP_FVAR(t), 0.0);
    }
}

TEST(TvpForecast, StandardErrorsWithoutStateNoiseAndWithoutStates) {
    {  // No state noise: SE_t = sqrt(s2 (z' P(NF|NF) z + 1)).
        ModelRun r(REG, {0.0, 0.0, 0.28});
        r.s.NF = 195;
        r.m = tvp_model(r.s, r.npar, r.nfix);
        const TvpPass pass = tvp_silent_pass(r.s, r.st(), r.m, r.st().TVP_PAR.view());
        // The end covariance and pass.s2 are read before forecasting. The standard error is the
        // variance of c + z·b, p11 + 2z·p12 + z²·p22, plus one observation variance, all scaled by
        // s2.
        const double p11 = r.st().TVP_FILT_COV(1, 1, 195), p12 = r.st().TVP_FILT_COV(1, 2, 195),
                     p22 = r.st().TVP_FILT_COV(2, 2, 195);
        tvp_forecast_to(r.s, r.st(), r.m, r.st().TVP_PAR.view(), 203);
        for (int t = 196; t <= 203; ++t) {
            const double z = r.s.DATA_X(r.s.REG_VAR(2), t);
            const double se = std::sqrt(pass.s2 * (p11 + 2 * z * p12 + z * z * p22 + 1.0));
            EXPECT_TRUE(near_rel(r.st().TVP_FVAR(t), se, 1e-12)) << t;
            // With no noise the UNEMP coefficient is carried unchanged beyond 195.
            EXPECT_EQ(r.st().TVP_FILT_STATE(2, t), r.st().TVP_FILT_STATE(2, 195));
        }
    }
    {  // No states: the fixed part alone, SE = sqrt(s2) throughout.
        TvpFixture f;
        f.load_macro();
        // No stochastic entries: CNST and TBILRATE at lag -1 are both fixed, so npar = 0 + 2 = 2.
        const int npar = f.set_model("INFL", {}, false, {{"CNST", 0}, {"TBILRATE", -1}}, 2, 195);
        f.set_par({1.5, 0.4});
        const TvpModel m = tvp_model(f.s, npar, 2);
        const TvpPass pass = tvp_silent_pass(f.s, f.st(), m, f.st().TVP_PAR.view());
        tvp_forecast_to(f.s, f.st(), m, f.st().TVP_PAR.view(), 203);
        for (int t = 196; t <= 203; ++t) {
            EXPECT_DOUBLE_EQ(f.st().TVP_FVAR(t), std::sqrt(pass.s2));
            // Here REG_VAR(2) is TBILRATE, read at t - 1 because of its lag. For example,
            // FITTED(196) = 1.5 + 0.4·TBILRATE(195).
            EXPECT_DOUBLE_EQ(f.st().TVP_FITTED(t), 1.5 + 0.4 * f.s.DATA_X(f.s.REG_VAR(2), t - 1));
        }
    }
    {  // With a trend the level grows by the filtered slope each period.
        ModelRun r(LLT, {20.0, 4.0});
        r.s.NF = 190;
        r.m = tvp_model(r.s, r.npar, r.nfix);
        tvp_forecast_to(r.s, r.st(), r.m, r.st().TVP_PAR.view(), 203);
        const double slope = r.st().TVP_FILT_STATE(2, 190);
        double level = r.st().TVP_FILT_STATE(1, 190);
        // Traced: FITTED(191) = level(190) + slope and FITTED(192) = level(190) + 2·slope, each
        // one step on from the last.
        for (int t = 191; t <= 203; ++t) {
            level += slope;
            EXPECT_TRUE(near_rel(r.st().TVP_FITTED(t), level, 1e-14)) << t;
            EXPECT_EQ(r.st().TVP_FILT_STATE(2, t), slope);
        }
    }
}

}  // namespace
}  // namespace velta

namespace velta {
namespace {

TEST(TvpForecast, TheHorizonIsADateAndIsRefusedWhereItCannotBeForecast) {
    ModelRun r(REG, {0.09, 0.0006, 0.28});
    r.s.NF = 195;
    // The answers are dates. The first three are refused, the fourth (observation 203) is
    // accepted, and the final 3 answers the next question.
    r.answer("200002\n"   // inside the sample: refused, saying why
             "200904\n"   // UNEMP is missing at observation 204
             "250001\n"   // beyond observation 2000 (245804)
             "200903\n"   // 203: accepted
             "3\n");
    OPEN_RESULTS_FILE(r.s);
    TVP_FORECAST(r.s, r.npar, r.st().TVP_PAR.view(), r.nfix);
    const std::string shown = r.out.str();
    EXPECT_NE(shown.find("A REGRESSOR IS MISSING AT 200904"), std::string::npos);
    EXPECT_NE(shown.find("NO FORECAST BEYOND IT"), std::string::npos);
    EXPECT_NE(shown.find("200002 IS NOT AFTER THE SAMPLE, WHICH ENDS AT 200703"), std::string::npos);
    // Four prompts plus three refusal messages; the count requires each of them to contain
    // "FORECASTING".
    EXPECT_EQ(r.shown("FORECASTING"), 4 + 3);  // four askings, three messages
    EXPECT_EQ(r.st().HORIZON, 203);
    // After the final answer 3, the test expects NLEAD_PAR to be 2.
    EXPECT_EQ(r.s.NLEAD_PAR(), 3 - 1);

    // The next forecast proposes the last horizon as a date; 0 leaves.
    r.answer("0\n");
    TVP_FORECAST(r.s, r.npar, r.st().TVP_PAR.view(), r.nfix);
    EXPECT_NE(r.out.str().find(" 200903]"), std::string::npos);
    EXPECT_EQ(r.out.str().find("FORECAST RESULTS"), std::string::npos);
}

}  // namespace
}  // namespace velta
