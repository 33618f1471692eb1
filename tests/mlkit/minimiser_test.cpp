// DFPMIN, NUM_GRADIENT and the driver: minima of standard functions, the iteration
// limit, the stops on flat and non-finite likelihoods, the traces and the passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "core/edit.hpp"
#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

struct Minimiser : MlkitFixture {};

// Each profile's relative step is checked through the points evaluated. P(1) = 0 and P(2) = 1.0E-9
// give step times |P| below the floor, so both take the floored step, float 1.0E-10 widened to
// double. P(3) = -5 takes -5 times the step, so its step carries the sign of P.
TEST_F(Minimiser, GradientStepsAndPRestoredBitForBit) {
    // The time-varying parameter and state-space profiles step 0.001 P(i); the GARCH-M
    // profile 1.0E-5 P(i). Both floor the step at 1.0E-10.
    for (const auto& [prof, step] : {std::pair{&TVP_PROFILE, double(0.001f)}, std::pair{&GARCH_PROFILE, 1.0e-5}}) {
        SCOPED_TRACE(step);
        FunctionObjective obj([](Vec1<const double> x) { return x(1) * x(1) + 3.0 * x(2) - x(3) * x(3) * x(3); });
        Array1<double> P(3);
        P(1) = 0.0;
        P(2) = 1.0e-9;
        P(3) = -5.0;
        const Array1<double> before = P;
        Array1<double> G(3);
        NUM_GRADIENT(s, *prof, obj, P.view(), G.view(), 3);
        // P is perturbed in place for each call and must come back bit for bit, including the tiny
        // P(2).
        EXPECT_EQ(P, before);
        ASSERT_EQ(obj.calls, 6);
        // Calls come in pairs +h, -h per parameter; the others stay at their entry values.
        EXPECT_EQ(obj.points[0][0], double(1.0e-10f));
        EXPECT_EQ(obj.points[1][0], -double(1.0e-10f));
        EXPECT_EQ(obj.points[2][1], 1.0e-9 + double(1.0e-10f));
        // The fifth call is the +h of P(3), with h = -5 times the step.
        EXPECT_EQ(obj.points[4][2], -5.0 + (-5.0 * step));
        EXPECT_EQ(obj.points[4][0], 0.0);
        // The exact derivatives are 2x = 0 at x = 0, then 3, then -3x^2 = -75 at x = -5.
        EXPECT_NEAR(G(1), 0.0, 1e-12);
        // A step of 1.0E-10 beside a value of 125 leaves about 1.0E-5 of rounding.
        EXPECT_NEAR(G(2), 3.0, 1e-4);
        EXPECT_NEAR(G(3), -75.0, 1e-3);
    }
}

// DFPMIN itself runs under the GARCH-M profile. From the usual starts it must stop as Converged,
// in fewer than DFP_ITMAX iterations, and land within each case's tolerance.
TEST_F(Minimiser, StandardFunctionsReachTheirMinima) {
    struct Case {
        const char* name;
        std::vector<double> start, minimum;
        FunctionObjective::Fn f;
        double tol;
    };
    // 1/2 x'Ax with A = [[4,1,0],[1,3,1],[0,1,2]].
    auto quad = [](Vec1<const double> x) {
        const double A[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
        double f = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) f += 0.5 * x(i + 1) * A[i][j] * x(j + 1);
        return f;
    };
    const Case cases[] = {
        {"rosenbrock2", {-1.2, 1.0}, {1.0, 1.0}, rosenbrock, 2e-3},
        {"rosenbrock4", {-1.2, 1.0, -1.2, 1.0}, {1.0, 1.0, 1.0, 1.0}, rosenbrock, 2e-3},
        {"quadratic", {1.0, -2.0, 3.0}, {0.0, 0.0, 0.0}, quad, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionObjective obj(c.f);
        const int n = static_cast<int>(c.start.size());
        // P is sized to the profile's max_npar, while only the first n entries are estimated.
        Array1<double> P(GARCH_PROFILE.max_npar, 0.0);
        for (int i = 1; i <= n; ++i) P(i) = c.start[static_cast<std::size_t>(i - 1)];
        int iter = 0;
        double F = 0.0;
        const DfpStop stop = DFPMIN(s, GARCH_PROFILE, obj, P.view(), n, GARCH_PROFILE.ftol, iter, F);
        EXPECT_EQ(stop, DfpStop::Converged);
        EXPECT_LT(iter, DFP_ITMAX);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(P(i), c.minimum[static_cast<std::size_t>(i - 1)], c.tol) << i;
        // F must be exactly f at the final P, so the returned value belongs to the returned point.
        EXPECT_EQ(F, c.f(Vec1<const double>(P.data(), n)));
    }
}

// With ftol 0 and values that never repeat, convergence cannot be declared. DFPMIN must therefore
// run its full 300 iterations, write the limit message once to each file, and write one trace line
// per iteration.
TEST_F(Minimiser, IterationLimitWrittenOnceWithIter300) {
    Profile never = GARCH_PROFILE;
    never.ftol = 0.0;
    // A noise term that differs at every call keeps any two values apart.
    unsigned long state = 12345;
    FunctionObjective obj([&](Vec1<const double> x) {
        // A linear congruential step modulo 2^31 keeps state below 2147483648, so the added noise
        // lies in [0, 1.0E-6).
        state = (state * 1103515245UL + 12345UL) % 2147483648UL;
        return x(1) * x(1) + x(2) * x(2) + 1.0e-6 * static_cast<double>(state) / 2147483648.0;
    });
    Array1<double> P(2, 1.0);
    int iter = 0;
    double F = 0.0;
    EXPECT_EQ(DFPMIN(s, never, obj, P.view(), 2, 0.0, iter, F), DfpStop::IterationLimit);
    EXPECT_EQ(iter, 300);
    const std::string out = output_file();
    EXPECT_EQ(count(out, "too many iterations in DFPMIN"), 1);
    EXPECT_EQ(count(out, " too many iterations in DFPMIN\r\n"), 1);
    EXPECT_EQ(count(results_file(), "too many iterations in DFPMIN"), 1);
    EXPECT_EQ(count(out, "DFP ITERATION NUMBER"), 300);
}

// MAXLIK on six parameters at 0.5 must stop each of these cases as Flat within 1000 calls. It must
// write the case's stop line once to the output and once to the results, and never the
// iteration-limit message. In the second NaN case only the start itself is finite; the infinite
// case drops to -HUGE_VAL once x(1) passes 0.6.
TEST_F(Minimiser, FlatOrUndefinedLikelihoodStopsWithinBoundedCalls) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        FunctionObjective::Fn f;
        std::string_view line;
    };
    const Case cases[] = {
        {"constant", [](Vec1<const double>) { return 42.0; }, FLAT_STOP_LINE},
        {"penalty plateau", [](Vec1<const double>) { return 5.0e7; }, FLAT_STOP_LINE},
        {"nan", [nan](Vec1<const double>) { return nan; }, NOT_FINITE_STOP_LINE},
        {"nan off the start", [nan](Vec1<const double> x) { return x(1) == 0.5 ? 1.0 : nan; }, NOT_FINITE_STOP_LINE},
        {"unbounded", [](Vec1<const double> x) { return -x(1) - x(2); }, UNBOUNDED_STOP_LINE},
        {"infinite", [](Vec1<const double> x) { return x(1) > 0.6 ? -HUGE_VAL : 1.0 - x(1); }, NOT_FINITE_STOP_LINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files accumulate across cases, so their current lengths are kept and only the text
        // added by this case is counted.
        const std::string before = output_file(), results_before = results_file();
        FunctionObjective obj(c.f);
        Array1<double> P(6, 0.5);
        double F = 0.0;
        const MaxlikResult r = MAXLIK(s, GARCH_PROFILE, obj, P.view(), 6, F, 0);
        EXPECT_EQ(r.stop, DfpStop::Flat);
        EXPECT_LT(obj.calls, 1000);
        const std::string out = output_file().substr(before.size());
        EXPECT_EQ(count(out, std::string(c.line) + "\r\n"), 1) << out;
        EXPECT_EQ(count(out, "too many iterations"), 0);
        EXPECT_EQ(count(results_file().substr(results_before.size()), std::string(c.line) + "\r\n"), 1);
    }
}

// A penalty of 5.0E7 for x(1) >= 1 is just a large value. The minimum at 0.8 lies inside the
// allowed region, so DFPMIN converges there and no stop line is written.
TEST_F(Minimiser, PenaltyIsAnOrdinaryHighValue) {
    FunctionObjective obj([](Vec1<const double> x) { return x(1) < 1.0 ? (x(1) - 0.8) * (x(1) - 0.8) : 5.0e7; });
    Array1<double> P(1, 0.0);
    int iter = 0;
    double F = 0.0;
    EXPECT_EQ(DFPMIN(s, GARCH_PROFILE, obj, P.view(), 1, GARCH_PROFILE.ftol, iter, F), DfpStop::Converged);
    EXPECT_NEAR(P(1), 0.8, 1e-4);
    EXPECT_EQ(count(output_file(), "ESTIMATION STOPPED"), 0);
}

TEST_F(Minimiser, NparOutsideTheProfileIsRefused) {
    FunctionObjective obj([](Vec1<const double>) { return 1.0; });
    Array1<double> P(40, 1.0);
    double F = 7.0;
    // 0, -3 and 11 are each refused for the time-varying parameter profile. Together with
    // NUM_HESSIAN's refusal below, they make the four NUMBER OF PARAMETERS lines counted at the
    // end.
    for (int npar : {0, 11, -3}) {
        const MaxlikResult r = MAXLIK(s, TVP_PROFILE, obj, P.view(), npar, F, 0);
        EXPECT_EQ(r.stop, DfpStop::Refused);
    }
    Array2<double> H(10, 10);
    // A refused Hessian is reported singular without any evaluation of the objective, and F is
    // left as it was.
    const HessianResult h = NUM_HESSIAN(s, TVP_PROFILE, obj, P.view(), TVP_PROFILE.hessian_step, 11, H.view(), F);
    EXPECT_TRUE(h.singular);
    EXPECT_EQ(obj.calls, 0);
    EXPECT_EQ(F, 7.0);
    EXPECT_EQ(count(results_file(), "NUMBER OF PARAMETERS"), 4);
}

// ---- the driver ------------------------------------------------------------------

TEST_F(Minimiser, DriverTracesMinusFAndTakesAbsoluteValues) {
    // The minimum is 123.5 at x(1) = +-2, x(2) = -1. At the start (-1, 0), a = -3 and b = 1, so F
    // = 123.5 + 9 + 1 = 133.5, which is traced as -133.5 because the driver shows -F as the value.
    FunctionObjective obj([](Vec1<const double> x) {
        const double a = x(1) * x(1) - 4.0, b = x(2) + 1.0;
        return 123.5 + a * a + b * b;
    });
    Array1<double> P(20, 0.0);
    P(1) = -1.0;
    P(2) = 0.0;
    double F = 0.0;
    const MaxlikResult r = MAXLIK(s, GARCH_PROFILE, obj, P.view(), 2, F, 1);
    EXPECT_EQ(r.stop, DfpStop::Converged);
    EXPECT_NEAR(P(1), 2.0, 1e-4);   // found near -2, made positive
    EXPECT_NEAR(P(2), -1.0, 1e-4);  // keeps its sign
    const std::string out = output_file();
    EXPECT_EQ(count(out, " INITAL VALUE OF F= " + edit_G(-133.5, 15, 5) + "\r\n"), 1) << out;
    EXPECT_EQ(count(out, " LOG L = " + edit_G(-F, 15, 5) + "\r\n"), 1);
    EXPECT_NE(out.find(" LOG L =     -123.50    "), std::string::npos);
    EXPECT_NE(out.find(" DFP FINISHED AFTER " + edit_I(r.iter, 5) + " ITERATIONS LOG L = "), std::string::npos);
    // The solution heading follows a leading space and forty more.
    EXPECT_NE(out.find(std::string(" ") + std::string(40, ' ') + "******  SOLUTION VALUES  ******"), std::string::npos);
    for (int m : obj.pass_modes) EXPECT_EQ(m, 0);
}

// Each profile is run on the same function. The test checks which trace lines it writes and to
// which file, whether it opens a window, and the pass each evaluation ran in.
TEST_F(Minimiser, ProfilesWriteTheirOwnLinesWindowsAndPasses) {
    struct Case {
        const Profile* prof;
        bool before_dfp, iteration_in_results, npar_record;
        const char* window;          // nullptr: none
        const char* iteration_line;  // the first iteration line up to its value
    };
    const Case cases[] = {
        {&GARCH_PROFILE, true, false, false, "GARCH-M", " DFP ITERATION NUMBER    1 L.F.=  "},
        {&TVP_PROFILE, true, true, false, nullptr, " DFP ITERATION NUMBER    1\r\n"},
        {&STATE_SPACE_PROFILE, false, true, true, "MAXIMISATION IS BEGINING", " DFP ITERATION NUMBER    1 L.F.=   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.prof->id));
        const std::string out0 = output_file(), res0 = results_file();
        // Window creations and the console stream are both cumulative, so the count is taken
        // before the run and the stream is emptied, leaving only this run's spinner lines.
        const int created0 = kit.created;
        out.str("");
        FunctionObjective obj([](Vec1<const double> x) { return (x(1) - 1.0) * (x(1) - 1.0) + x(2) * x(2) + 2.0; });
        Array1<double> P(10, 0.0);
        P(1) = 3.0;
        P(2) = -1.0;
        double F = 0.0;
        // PASS_MODE is reset so that the passes recorded are the ones MAXLIK sets.
        s.PASS_MODE() = 0;
        const MaxlikResult r = MAXLIK(s, *c.prof, obj, P.view(), 2, F, 0);
        EXPECT_EQ(r.stop, DfpStop::Converged);
        const std::string out = output_file().substr(out0.size()), res = results_file().substr(res0.size());
        EXPECT_EQ(count(out, " VALUES OF X BEFORE DFP\r\n"), c.before_dfp ? 1 : 0);
        EXPECT_EQ(count(out, "DFP ITERATION NUMBER    1"), 1);
        EXPECT_EQ(count(res, "DFP ITERATION NUMBER    1"), c.iteration_in_results ? 1 : 0);
        // Only the state-space driver writes NPAR, here 2, on the line after the gradient heading.
        EXPECT_EQ(count(out, " INITIAL GRADIENT VECTOR IS\r\n            2\r\n"), c.npar_record ? 1 : 0);
        EXPECT_NE(out.find(c.iteration_line), std::string::npos) << out;
        EXPECT_EQ(kit.created - created0, c.window ? 1 : 0);
        if (c.window) {
            // The window must be closed again by the end of the run.
            EXPECT_EQ(kit.live(c.window), 0);
            // The bar turns once per iteration, |, /, -, \ and again, and the closing
            // state writes the last one once more.
            std::string glyphs;
            for (const std::string& l : lines_of(ShellFixture::out.str()))
                if (l.size() == 22 && l.find_first_not_of(' ') == 21) glyphs += l[21];
            std::string expected;
            for (int k = 0; k < r.iter; ++k) expected += "|/-\\"[k % 4];
            expected += expected.back();
            EXPECT_EQ(glyphs, expected);
        }
        if (c.prof->id == ProfileId::StateSpace) {
            EXPECT_EQ(s.WINDOW_TITLE, "MAXIMISATION IS");
        }
        // Only the state-space driver's first call runs with PASS_MODE 2.
        const bool ss = c.prof->id == ProfileId::StateSpace;
        ASSERT_FALSE(obj.pass_modes.empty());
        EXPECT_EQ(obj.pass_modes[0], ss ? 2 : 0);
        for (std::size_t i = 1; i < obj.pass_modes.size(); ++i) EXPECT_EQ(obj.pass_modes[i], 0) << i;
        // The driver must leave PASS_MODE at 0 on return, including after the state-space run has
        // set it to 2.
        EXPECT_EQ(s.PASS_MODE(), 0);
    }
}

}  // namespace
}  // namespace velta::testing
