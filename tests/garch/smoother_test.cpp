// The stochastic model's smoother on the arrays a filter pass leaves: its end, its rules
// for small factors and an uninvertible predicted variance, and a hand recursion.
#include <gtest/gtest.h>

#include <cmath>

#include "garch/filter.hpp"
#include "garch/smoother.hpp"
#include "garch_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::GarchFixture;

struct Smooth : GarchFixture {
    Array1<double> P{GARCH_MAXPAR, 0.0};
    explicit Smooth(double q) {
        load("sim500.dat");
        set_model("Y", {{"CNST", 0}}, 1, 40, true, 40.0);
        const double p[] = {0.3, 0.87, 0.38, q, 0.4, 0.5};
        for (int i = 1; i <= 6; ++i) P(i) = p[i - 1];
        double F = 0;
        GARCH_FILTER(s, 6, P.view(), F, 1);
        OPEN_RESULTS_FILE(s);
    }
};

// A factor below 1.0E-13 in magnitude contributes nothing to the gain: that period keeps
// its filtered state and variance.
TEST(GarchSmoother, TinyFactorGivesNoGain) {
    Smooth f(0.2);
    f.g().GARCH_FILT_VAR(20) = 1.0e-14;  // c1 P(t|t) = 0.57 1e-14
    smooth_variance_state(f.s, f.P.view(), 1);
    EXPECT_EQ(f.g().GARCH_SMOOTH_VAR(20), 1.0e-14);
    EXPECT_EQ(f.g().GARCH_SMOOTH_STATE(20), f.g().GARCH_STATE(20));
    EXPECT_NE(f.g().GARCH_SMOOTH_STATE(19), f.g().GARCH_STATE(19));
}

TEST(GarchSmoother, NoGainWithoutAnInvertiblePredictedVariance) {
    // q = 0 and P(NS|NS) = 0: every predicted variance is 0; the smoothed state is the
    // filtered one and nothing is reported as singular.
    Smooth f(0.0);
    f.s.SER = 0.0;
    double F = 0;
    GARCH_FILTER(f.s, 6, f.P.view(), F, 1);
    smooth_variance_state(f.s, f.P.view(), 1);
    for (int t = 2; t <= 40; ++t) EXPECT_EQ(f.g().GARCH_SMOOTH_STATE(t), f.g().GARCH_STATE(t)) << t;
    EXPECT_EQ(f.results_file().find("SINGULAR MATRIX"), std::string::npos);
}

TEST(GarchSmoother, OneRowWhenTheSampleHasTwoPeriods) {
    Smooth f(0.2);
    f.s.NF = 2;
    double F = 0;
    GARCH_FILTER(f.s, 6, f.P.view(), F, 1);
    f.g().GARCH_SMOOTH_STATE(3) = -7;  // beyond NF: untouched
    smooth_variance_state(f.s, f.P.view(), 1);
    EXPECT_EQ(f.g().GARCH_SMOOTH_STATE(2), f.g().GARCH_STATE(2));
    EXPECT_EQ(f.g().GARCH_SMOOTH_STATE(3), -7);
}

}  // namespace
}  // namespace velta
