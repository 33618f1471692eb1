// NUM_HESSIAN and INVERT_HESSIAN: analytic second derivatives, pivoting, the singular
// and negative-variance reports, the step floor and the evaluations made.
#include <gtest/gtest.h>

#include <cmath>

#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

struct Hessian : MlkitFixture {
    // The inverse Hessian of f at p with the profile's step.
    HessianResult at(FunctionObjective& obj, const Profile& prof, std::vector<double> p, Array2<double>& H,
                     double& F) {
        Array1<double> P(prof.max_npar, 0.0);
        for (std::size_t i = 0; i < p.size(); ++i) P(static_cast<long>(i + 1)) = p[i];
        const Array1<double> before = P;
        F = obj_value(obj, P, static_cast<int>(p.size()));
        const HessianResult r = NUM_HESSIAN(s, prof, obj, P.view(), prof.hessian_step, static_cast<int>(p.size()),
                                            H.view(), F);
        EXPECT_EQ(P, before);
        return r;
    }
    double obj_value(FunctionObjective& obj, Array1<double>& P, int n) {
        double F = 0.0;
        obj.evaluate(s, n, P.view(), F);
        obj.pass_modes.clear();
        obj.calls = 0;
        obj.points.clear();
        return F;
    }
};

TEST_F(Hessian, QuadraticGivesTwoAWithAnyStepInEveryProfile) {
    for (const Profile* prof : {&GARCH_PROFILE, &TVP_PROFILE, &STATE_SPACE_PROFILE}) {
        for (double x : {1.0, -3.0, 250.0}) {
            SCOPED_TRACE(x);
            FunctionObjective obj([](Vec1<const double> p) { return 3.5 * p(1) * p(1); });
            Array2<double> H(prof->max_npar, prof->max_npar, 0.0);
            double F = 0.0;
            const HessianResult r = at(obj, *prof, {x}, H, F);
            EXPECT_FALSE(r.singular);
            EXPECT_NEAR(H(1, 1), 1.0 / 7.0, 1e-8 / 7.0);
            EXPECT_EQ(obj.calls, 3);  // 2 NPAR^2 + 1
            EXPECT_EQ(F, 3.5 * x * x);
        }
    }
}

TEST_F(Hessian, RosenbrockAtItsMinimumAndTheEvaluationsMade) {
    FunctionObjective obj(rosenbrock);
    Array2<double> H(20, 20, 0.0);
    Array1<double> P(20, 0.0);
    P(1) = P(2) = 1.0;
    double F = 0.0;
    // The Hessian [[802, -400], [-400, 200]] has condition about 2000, so the inverse
    // magnifies the O(h^2) error of the differences: a step of 1.0E-5 keeps it to 1.0E-5.
    const HessianResult r = NUM_HESSIAN(s, GARCH_PROFILE, obj, P.view(), 1.0e-5, 2, H.view(), F);
    EXPECT_FALSE(r.singular);
    const double inv[2][2] = {{0.5, 1.0}, {1.0, 2.005}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_NEAR(H(i, j), inv[i - 1][j - 1], 1e-5 * inv[i - 1][j - 1]) << i << j;
    EXPECT_EQ(obj.calls, 2 * 2 * 2 + 1);
    // The last call is at the solution itself.
    EXPECT_EQ(obj.points.back(), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(F, 0.0);
    // Inverted back, the Hessian itself.
    EXPECT_FALSE(INVERT_HESSIAN(s, GARCH_PROFILE, H.view(), 2).singular);
    const double hess[2][2] = {{802.0, -400.0}, {-400.0, 200.0}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_NEAR(H(i, j), hess[i - 1][j - 1], 1e-5 * 802.0) << i << j;
}

TEST_F(Hessian, DiagonalInverseIsReciprocalsWhateverThePivotOrder) {
    Array2<double> H(5, 5, 0.0);
    const double d[] = {0.5, 40.0, -3.0, 7.0, 1.0e-3};
    for (int i = 1; i <= 5; ++i) H(i, i) = d[i - 1];
    const HessianResult r = INVERT_HESSIAN(s, GARCH_PROFILE, H.view(), 5);
    EXPECT_FALSE(r.singular);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(H(i, i), 1.0 / d[i - 1]);
        EXPECT_TRUE(r.inverted[static_cast<std::size_t>(i)]);
    }
}

TEST_F(Hessian, ZeroDiagonalWarnsWithoutDividing) {
    Array2<double> H(3, 3, 0.0);
    H(1, 2) = H(2, 1) = 1.0;  // off-diagonal only: no pivot on the diagonal
    const HessianResult r = INVERT_HESSIAN(s, STATE_SPACE_PROFILE, H.view(), 3);
    EXPECT_TRUE(r.singular);
    EXPECT_EQ(H(1, 2), 1.0);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isnan(standard_error(r, H.view(), i)));
    EXPECT_EQ(count(results_file(),
                    " WARNING:- HESSIAN MATRIX IS SINGULAR T STATS. ARE         UNRELIABLE\r\n"),
              1);
}

TEST_F(Hessian, SingularAfterOnePivotGivesNanForTheRest) {
    // f does not depend on the second parameter.
    FunctionObjective obj([](Vec1<const double> p) { return p(1) * p(1) + 0.0 * p(2); });
    Array2<double> H(20, 20, 0.0);
    double F = 0.0;
    const HessianResult r = at(obj, GARCH_PROFILE, {2.0, 5.0}, H, F);
    EXPECT_TRUE(r.singular);
    EXPECT_NEAR(standard_error(r, H.view(), 1), std::sqrt(0.5), 1e-7);
    EXPECT_TRUE(std::isnan(standard_error(r, H.view(), 2)));
    EXPECT_EQ(count(results_file(), " WARNING:- HESIAN MATRIX IS SINGULARE T STATS. ARE         UNRELIABLE\r\n"),
              1);
    EXPECT_EQ(obj.calls, 9);  // the closing call is made all the same
}

TEST_F(Hessian, NegativeVariancesAreNamed) {
    FunctionObjective obj([](Vec1<const double> p) { return p(1) * p(1) - p(2) * p(2) + p(3) * p(3); });
    Array2<double> H(10, 10, 0.0);
    double F = 0.0;
    const HessianResult r = at(obj, TVP_PROFILE, {1.0, 2.0, 3.0}, H, F);
    ASSERT_FALSE(r.singular);
    Array1<FixedText<8>> names(10);
    names(1) = "ALPHA";
    names(2) = "BETA";
    names(3) = "GAMMA";
    EXPECT_NEAR(standard_error(r, H.view(), 2), std::sqrt(0.5), 1e-6);
    report_negative_variances(s, r, H.view(), 3, names.view());
    const std::string res = results_file();
    EXPECT_EQ(count(res, " WARNING:- NEGATIVE VARIANCE, STANDARD ERROR FROM ITS MAGNITUDE FOR: BETA\r\n"), 1) << res;
    // Nothing when every variance is positive.
    H(2, 2) = 0.5;
    report_negative_variances(s, r, H.view(), 3, names.view());
    EXPECT_EQ(count(results_file(), "NEGATIVE VARIANCE"), 1);
}

TEST_F(Hessian, ZeroParameterGetsAFlooredStepAndFiniteErrors) {
    FunctionObjective obj([](Vec1<const double> p) { return 2.0 * p(1) * p(1) + p(1) * p(2) + p(2) * p(2); });
    Array2<double> H(40, 40, 0.0);
    double F = 0.0;
    const HessianResult r = at(obj, STATE_SPACE_PROFILE, {0.0, 1.0}, H, F);
    ASSERT_FALSE(r.singular);
    // Hessian [[4, 1], [1, 2]], inverse [[2, -1], [-1, 4]] / 7.
    // The floored step of 1.0E-5 beside values near 1 leaves about 1.0E-7 of rounding.
    EXPECT_NEAR(H(1, 1), 2.0 / 7.0, 1e-6);
    EXPECT_NEAR(H(1, 2), -1.0 / 7.0, 1e-6);
    EXPECT_NEAR(H(2, 2), 4.0 / 7.0, 1e-6);
    EXPECT_TRUE(std::isfinite(standard_error(r, H.view(), 1)));
    // The floored step: STEP x 1.0E-3, positive for 0; unchanged from |p| = 1.0E-3 on.
    EXPECT_EQ(obj.points[0][0], 2.0 * (double(0.01f) * 1.0e-3));
    EXPECT_EQ(hessian_step(0.01, -1.0e-7), -1.0e-5);
    EXPECT_EQ(hessian_step(double(1.0e-4f), 1.0e-3), double(1.0e-4f) * 1.0e-3);
    EXPECT_EQ(hessian_step(double(0.001f), -2.5), double(0.001f) * -2.5);
}

TEST_F(Hessian, OneParameterTvpTakesTheReciprocalUntested) {
    FunctionObjective obj([](Vec1<const double>) { return 1.0; });
    Array2<double> H(10, 10, 0.0);
    double F = 0.0;
    const HessianResult r = at(obj, TVP_PROFILE, {1.0}, H, F);
    EXPECT_FALSE(r.singular);
    EXPECT_TRUE(std::isinf(H(1, 1)));
    EXPECT_EQ(count(results_file(), "SINGULAR"), 0);
    // GARCH-M and state-space test the pivot.
    const HessianResult g = at(obj, GARCH_PROFILE, {1.0}, H, F);
    EXPECT_TRUE(g.singular);
}

}  // namespace
}  // namespace velta::testing
