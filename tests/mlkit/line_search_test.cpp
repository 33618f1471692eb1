// BRACKET_MINIMUM, BRENT and LINE_MINIMISE: the defined cases, the bounded bracketing,
// and the evaluations each makes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

// A function of one variable that records where it was evaluated.
struct Recorded {
    // Each call appends its argument to at before calling f, so a test can check both the points
    // visited, in order, and how many evaluations were made.
    std::function<double(double)> f;
    std::vector<double> at;
    double operator()(double x) {
        at.push_back(x);
        return f(x);
    }
};

// From 0, 1, 2 the value falls from 1 to 0, so the search takes one step of GOLD past bx, to 1 +
// GOLD, where the value already exceeds f(1): three evaluations in all, and that first bracket
// holds.
TEST(Bracket, ParabolaWithMinimumAtOneHoldsAtOnce) {
    Recorded f{[](double x) { return (x - 1.0) * (x - 1.0); }, {}};
    double ax = 0.0, bx = 1.0, cx = 2.0, fa, fb, fc;
    EXPECT_EQ(BRACKET_MINIMUM(f, 100.0, ax, bx, cx, fa, fb, fc), LineEnd::Minimum);
    EXPECT_EQ(f.at, (std::vector<double>{0.0, 1.0, 1.0 + GOLD}));
    EXPECT_EQ(cx, 2.6180340051651001);
    double xmin = 0.0;
    bool exhausted = true;
    // exhausted starts true so that the check below shows BRENT clears it when it converges.
    const double fmin = BRENT(f, 100, ax, bx, cx, LINE_TOL, xmin, &exhausted);
    EXPECT_FALSE(exhausted);
    EXPECT_NEAR(xmin, 1.0, 1e-4);
    // The result is the value at XMIN as last evaluated, with no further evaluation.
    EXPECT_EQ(fmin, f.f(xmin));
    // XMIN must be a point already evaluated: either the last one or the fourth, which is the
    // first evaluation BRENT made after the three of the bracket.
    EXPECT_EQ(f.at.back() == xmin || f.at[3] == xmin, true);
}

// Here f(1) = 4 exceeds f(0) = 1, so the first step is taken from 0 away from 1, and the third
// point is -GOLD, as the expected -1.618... shows.
TEST(Bracket, UphillStartRunsTheOtherWay) {
    Recorded f{[](double x) { return (x + 1.0) * (x + 1.0); }, {}};
    double ax = 0.0, bx = 1.0, cx = 2.0, fa, fb, fc;
    EXPECT_EQ(BRACKET_MINIMUM(f, 100.0, ax, bx, cx, fa, fb, fc), LineEnd::Minimum);
    ASSERT_GE(f.at.size(), 3u);
    EXPECT_EQ(f.at[2], -1.6180340051651001);
    EXPECT_LE(fb, fa);
    EXPECT_LT(fb, fc);
    // The product is positive only when bx lies strictly between ax and cx, in either order.
    EXPECT_TRUE((ax - bx) * (bx - cx) > 0.0);
}

// Each case names the way the search must end, and none may take more than the three starting
// evaluations plus two per bracketing step. The plateau behind is flat once the search has turned
// towards negative x; the exponential descent drives its values to minus infinity, so it ends as
// NotFinite rather than NoBracket.
TEST(Bracket, EndsOnFlatNonFiniteAndEndlessDescent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<double(double)> f;
        LineEnd end;
    };
    const Case cases[] = {
        {"constant", [](double) { return 3.0; }, LineEnd::Flat},
        {"plateau behind", [](double x) { return x < 0.5 ? 1.0 : 5.0e7; }, LineEnd::Flat},
        {"plateau ahead", [](double) { return 5.0e7; }, LineEnd::Flat},
        {"nan", [nan](double) { return nan; }, LineEnd::NotFinite},
        {"nan ahead", [nan](double x) { return x > 1.5 ? nan : -x; }, LineEnd::NotFinite},
        {"linear descent", [](double x) { return -x; }, LineEnd::NoBracket},
        {"exponential descent", [](double x) { return -std::exp(x); }, LineEnd::NotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded f{c.f, {}};
        double ax = 0.0, bx = 1.0, cx = 2.0, fa, fb, fc;
        EXPECT_EQ(BRACKET_MINIMUM(f, 100.0, ax, bx, cx, fa, fb, fc), c.end);
        EXPECT_LE(f.at.size(), 3u + 2u * MAX_BRACKET_STEPS);
    }
}

// With only 3 iterations and a tolerance of 1e-10, the kink of |x - 0.3| cannot be reached, so
// BRENT must report that it ran out.
TEST(Brent, IterationLimitReportsExhaustion) {
    Recorded f{[](double x) { return std::fabs(x - 0.3); }, {}};
    double xmin = 0.0;
    bool exhausted = false;
    BRENT(f, 3, -1.0, 0.0, 1.0, 1.0e-10, xmin, &exhausted);
    EXPECT_TRUE(exhausted);
    EXPECT_EQ(f.at.size(), 4u);  // the fresh middle evaluation, then one per iteration
}

struct LineMinimise : MlkitFixture {};

// The minimum (3, -1) lies exactly one step along XI = (2, -2) from (1, 1), so XMIN is near 1; XI
// comes back as the step actually taken, XMIN times the direction, and P has moved by it.
TEST_F(LineMinimise, MovesPByTheStepTakenAndLeavesItOnFailure) {
    FunctionObjective obj([](Vec1<const double> p) {
        const double a = p(1) - 3.0, b = p(2) + 1.0;
        return a * a + b * b;
    });
    Array1<double> P(2), XI(2);
    P(1) = 1.0;
    P(2) = 1.0;
    XI(1) = 2.0;
    XI(2) = -2.0;
    double FRET = 0.0;
    EXPECT_EQ(LINE_MINIMISE(s, TVP_PROFILE, obj, P.view(), XI.view(), 2, FRET), LineEnd::Minimum);
    EXPECT_NEAR(P(1), 3.0, 1e-3);
    EXPECT_NEAR(P(2), -1.0, 1e-3);
    EXPECT_NEAR(XI(1), 2.0, 1e-3);  // XMIN near 1 times the direction
    EXPECT_DOUBLE_EQ(P(1), 1.0 + XI(1));

    // On a constant function the search stops after its three starting evaluations, leaves the
    // point where it was, zeroes the direction and returns the constant as FRET.
    FunctionObjective flat([](Vec1<const double>) { return 9.0; });
    Array1<double> Q(2, 0.25), D(2, 1.0);
    EXPECT_EQ(LINE_MINIMISE(s, TVP_PROFILE, flat, Q.view(), D.view(), 2, FRET), LineEnd::Flat);
    EXPECT_EQ(Q, Array1<double>(2, 0.25));
    EXPECT_EQ(D, Array1<double>(2, 0.0));
    EXPECT_EQ(FRET, 9.0);
    EXPECT_EQ(flat.calls, 3);
}

TEST_F(LineMinimise, BrentOutOfIterationsIsATraceLine) {
    // Two Brent iterations cannot meet LINE_TOL here. The exhaustion goes to the output file as a
    // trace line and never to the results file.
    Profile short_brent = GARCH_PROFILE;
    short_brent.brent_itmax = 2;
    FunctionObjective obj([](Vec1<const double> p) { return (p(1) - 1.3) * (p(1) - 1.3); });
    Array1<double> P(1, 0.0), XI(1, 1.0);
    double FRET = 0.0;
    LINE_MINIMISE(s, short_brent, obj, P.view(), XI.view(), 1, FRET);
    EXPECT_EQ(count(output_file(), " Brent exceed maximum iterations.\r\n"), 1);
    EXPECT_EQ(count(results_file(), "Brent"), 0);
}

}  // namespace
}  // namespace velta::testing
