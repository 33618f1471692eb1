// The kit near a boundary of the parameter space and at its end: difference steps
// kept inside the objective's room, the line search kept to its share of the room, and
// the end check with its report line and Newton steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

// A function with a pole at x(1) = 1, rejected beyond it with the GARCH-M penalty;
// the room along D is the distance to x(1) = 1.
class PoleObjective : public FunctionObjective {
public:
    explicit PoleObjective(Fn f) : FunctionObjective(std::move(f)) {}
    double room(Vec1<const double> P, Vec1<const double> D, int) const override {
        if (!(P(1) < 1.0)) return 0.0;
        return D(1) > 0.0 ? (1.0 - P(1)) / D(1) : std::numeric_limits<double>::infinity();
    }
};

double pole(Vec1<const double> x) { return x(1) < 1.0 ? -std::log(1.0 - x(1)) + x(2) * x(2) : 5.0e7; }

struct Boundary : MlkitFixture {};

TEST_F(Boundary, DifferenceStepsStayWithinTheRoom) {
    // 1.0E-4 from the pole: the plain steps would cross it (the Hessian's) or straddle
    // most of the curvature (the gradient's); the GARCH-M profile's stay inside.
    PoleObjective obj(pole);
    Array1<double> P(2);
    P(1) = 1.0 - 1.0e-4;
    P(2) = 0.5;
    Array1<double> G(2);
    NUM_GRADIENT(s, GARCH_PROFILE, obj, P.view(), G.view(), 2);
    EXPECT_NEAR(G(1), 1.0e4, 1.0);  // 1 / (1 - x)
    EXPECT_NEAR(G(2), 1.0, 1e-6);
    Array2<double> H(GARCH_PROFILE.max_npar, GARCH_PROFILE.max_npar, 0.0);
    double F = pole(P.view());
    const HessianResult r = NUM_HESSIAN(s, GARCH_PROFILE, obj, P.view(), GARCH_PROFILE.hessian_step, 2, H.view(), F);
    ASSERT_FALSE(r.singular);
    EXPECT_NEAR(H(1, 1), 1.0e-8, 1e-10);  // the inverse of 1 / (1 - x)^2
    EXPECT_NEAR(H(2, 2), 0.5, 1e-6);
    for (const auto& p : obj.points) EXPECT_LT(p[0], 1.0);
    // Without the room (the time-varying parameter profile's steps) the Hessian's
    // steps reach the rejected side.
    PoleObjective plain(pole);
    NUM_HESSIAN(s, TVP_PROFILE, plain, P.view(), 0.001, 2, H.view(), F);
    bool crossed = false;
    for (const auto& p : plain.points) crossed = crossed || p[0] >= 1.0;
    EXPECT_TRUE(crossed);
}

TEST_F(Boundary, LineSearchCoversAtMostItsShareOfTheRoom) {
    // Falling all the way to the pole along x(1): the GARCH-M profile stops at 0.9 of
    // the room, the time-varying parameter profile runs up to the pole.
    for (const auto& [prof, lo, hi] : {std::tuple{&GARCH_PROFILE, 0.89, 0.9 + 1e-12}, std::tuple{&TVP_PROFILE, 0.99, 1.0}}) {
        SCOPED_TRACE(static_cast<int>(prof->id));
        PoleObjective obj([](Vec1<const double> x) { return x(1) < 1.0 ? -x(1) : 5.0e7; });
        Array1<double> P(2, 0.0), XI(2, 0.0);
        XI(1) = 10.0;
        double FRET = 0.0;
        EXPECT_EQ(LINE_MINIMISE(s, *prof, obj, P.view(), XI.view(), 2, FRET), LineEnd::Minimum);
        EXPECT_GE(P(1), lo);
        EXPECT_LE(P(1), hi);
        EXPECT_EQ(FRET, -P(1));
    }
}

TEST_F(Boundary, EndCheckSaysWhenTheGradientIsNotSmall) {
    // A badly scaled quadratic and a tolerance that stops the minimiser after its first
    // line search: the gradient there is not small. The GARCH-M profile's Newton step
    // from the end check's Hessian reaches the minimum; without it the line is written.
    auto quad = [](Vec1<const double> x) {
        const double a = x(1) - 1.0, b = x(2) + 2.0, c = x(3) - 0.5;
        return 100.0 + 50.0 * a * a + 0.02 * b * b + 5.0 * c * c + 3.0 * a * c;
    };
    struct Case {
        Profile prof;
        bool line;
    };
    Profile early_garch = GARCH_PROFILE, early_tvp = TVP_PROFILE;
    early_garch.ftol = early_tvp.ftol = 0.5;
    early_garch.restarts = 0;
    for (const Case& c : {Case{early_tvp, true}, Case{early_garch, false}, Case{TVP_PROFILE, false}}) {
        SCOPED_TRACE(static_cast<int>(c.prof.id));
        const std::string before = results_file();
        FunctionObjective obj(quad);
        Array1<double> P(c.prof.max_npar, 0.0);
        Array2<double> H(c.prof.max_npar, c.prof.max_npar, 0.0);
        double F = 0.0;
        const Estimate e = estimate(s, c.prof, obj, P.view(), 3, F, 0, c.prof.hessian_step, H.view());
        EXPECT_EQ(!e.check.small, c.line) << e.check.worst;
        EXPECT_EQ(count(results_file().substr(before.size()), std::string(NOT_AT_MAXIMUM_LINE) + "\r\n"), c.line ? 1 : 0);
        if (!c.line) {
            EXPECT_NEAR(P(1), 1.0, 1e-4);
            EXPECT_NEAR(P(2), -2.0, 1e-2);
            EXPECT_NEAR(F, quad(Vec1<const double>(P.data(), 3)), 0.0);
        }
        EXPECT_EQ(e.F, F);
    }
}

}  // namespace
}  // namespace velta::testing
