// The probability functions: the worked values, their edges and the pause boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "../shell/shell_fixture.hpp"
#include "descriptive/probability.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

TEST(Probability, WorkedValues) {
    EXPECT_NEAR(ERFC_APPROX(1.0), 0.1572992, 5e-8);
    EXPECT_NEAR(ERFC_APPROX(0.0), 1.0, 1e-7);
    EXPECT_NEAR(ERFC_APPROX(10.0) / 2.09e-45, 1.0, 0.01);
    EXPECT_NEAR(LOG_GAMMA(0.5), 0.5723648, 5e-8);
    EXPECT_NEAR(LOG_GAMMA(10.0), 12.80183, 5e-6);
    EXPECT_NEAR(LOG_GAMMA(1.0), 0.0, 1e-6);
    EXPECT_NEAR(LOG_GAMMA(2.0), 0.0, 1e-6);
    // Single precision throughout: the result is a float widened.
    for (double x : {0.5, 3.7, 100.0}) EXPECT_EQ(LOG_GAMMA(x), static_cast<double>(static_cast<float>(LOG_GAMMA(x))));
}

TEST(Probability, ErfcIsSymmetricAboutOne) {
    for (double x : {0.1, 0.7, 2.0, 4.5}) EXPECT_DOUBLE_EQ(ERFC_APPROX(-x), 2.0 - ERFC_APPROX(x)) << x;
}

TEST(Probability, IncompleteBetaAtItsEnds) {
    ShellFixture f;
    for (double a : {0.5, 3.0, 40.0}) {
        EXPECT_EQ(BETAI(f.s, a, 0.5, 0.0), 0.0) << a;
        EXPECT_EQ(BETAI(f.s, a, 0.5, 1.0), 1.0) << a;  // a t of 0 has probability 1
    }
    // The front factor below exp(-50) is exactly 0, in either branch.
    EXPECT_EQ(BETAI(f.s, 200.0, 0.5, 1e-3), 0.0);
    EXPECT_EQ(BETAI(f.s, 0.5, 200.0, 1.0 - 1e-3), 1.0);
    EXPECT_EQ(f.shown("PAUSE"), 0);
}

TEST(Probability, OutsideTheDomainPausesOrGivesNaN) {
    ShellFixture f;
    EXPECT_TRUE(std::isnan(BETAI(f.s, 2.0, 0.5, 1.5)));
    EXPECT_TRUE(std::isnan(BETAI(f.s, 2.0, 0.5, -0.1)));
    EXPECT_EQ(f.shown("PAUSE"), 2);
    EXPECT_NE(f.out.str().find("bad argument X in BETAI"), std::string::npos);

    // Degrees of freedom of 0 (samples too small) and a NaN statistic: no pause, NaN.
    f.answer("");
    EXPECT_TRUE(std::isnan(LOG_GAMMA(0.0)));
    EXPECT_TRUE(std::isnan(LOG_GAMMA(-1.5)));
    EXPECT_TRUE(std::isnan(BETAI(f.s, 0.0, 0.5, 0.0)));
    EXPECT_TRUE(std::isnan(BETAI(f.s, 1.0, 0.0, 0.5)));
    EXPECT_TRUE(std::isnan(BETAI(f.s, 1.0, 0.5, std::nan(""))));
    EXPECT_EQ(f.shown("PAUSE"), 0);
}

TEST(Probability, AContinuedFractionThatDoesNotSettlePausesAndGoesOn) {
    ShellFixture f;
    const double v = BETA_CONT_FRACTION(f.s, 1e7, 1e7, 0.5);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(f.shown("PAUSE"), 1);
    EXPECT_NE(f.out.str().find("A or B too big, or ITMAX too small"), std::string::npos);
}

}  // namespace
}  // namespace velta
