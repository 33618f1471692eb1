// The kit against scipy and statsmodels (tests/reference/mlkit_reference.py and its
// output mlkit_reference.txt): the line search, the minimiser's minima, the Hessian,
// the autocorrelations and the moments.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "../descriptive/descriptive_fixture.hpp"
#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

// kind and name (with any further words before ':') -> values.
std::map<std::string, std::vector<double>> reference() {
    // Each line is a key, the text before the first " : ", followed by whitespace-separated
    // numbers read until the first that does not parse. A later line with the same key replaces an
    // earlier one.
    std::ifstream in(test_path("reference/mlkit_reference.txt"));
    EXPECT_TRUE(in) << "mlkit_reference.txt";
    std::map<std::string, std::vector<double>> out;
    for (std::string l; std::getline(in, l);) {
        const auto colon = l.find(" : ");
        std::istringstream values(l.substr(colon + 3));
        std::vector<double> v;
        for (double x; values >> x;) v.push_back(x);
        // The key keeps every word before the colon, such as "moments AR_7_23 n-1".
        out[l.substr(0, colon)] = v;
    }
    return out;
}

// The map is built once, on first use. Each name selects the "bracket" and "brent" reference lines
// for that function.
const std::map<std::string, std::function<double(double)>>& line_functions() {
    static const std::map<std::string, std::function<double(double)>> f = {
        {"parabola", [](double x) { return (x - 1.0) * (x - 1.0); }},
        {"reversed", [](double x) { return (x + 1.0) * (x + 1.0); }},
        {"asymmetric", [](double x) { return std::exp(0.5 * x) - 4.0 * x; }},
        {"narrow_valley", [](double x) { return -1.0 / ((x - 3.0) * (x - 3.0) + 0.01); }},
        {"far", [](double x) { return (x - 40.0) * (x - 40.0); }},
    };
    return f;
}

TEST(MlkitReference, BracketAndBrentAgreeWithScipy) {
    const auto ref = reference();
    for (const auto& [name, fn] : line_functions()) {
        SCOPED_TRACE(name);
        // The bracket line holds ax, bx, cx, fa, fb and fc, then the evaluation count at index 6.
        const std::vector<double>& b = ref.at("bracket " + name);
        int calls = 0;
        // calls counts evaluations through both searches, but only its value after the bracket is
        // compared.
        auto f = [&](double x) {
            ++calls;
            return fn(x);
        };
        double ax = 0.0, bx = 1.0, cx = 2.0, fa, fb, fc;
        ASSERT_EQ(BRACKET_MINIMUM(f, 100.0, ax, bx, cx, fa, fb, fc), LineEnd::Minimum);
        const double mine[] = {ax, bx, cx, fa, fb, fc};
        // The golden ratios differ by 3e-9 relative; values near a minimum by their square.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(close_to(mine[i], b[static_cast<std::size_t>(i)], 1e-8, 1e-8)) << i;
        for (int i = 3; i < 6; ++i) EXPECT_TRUE(close_to(mine[i], b[static_cast<std::size_t>(i)], 1e-7, 1e-12)) << i;
        EXPECT_EQ(calls, static_cast<int>(b[6]));

        const std::vector<double>& r = ref.at("brent " + name);
        double xmin = 0.0;
        bool exhausted = true;
        // BRENT starts from the bracket just found.
        const double fmin = BRENT(f, 100, ax, bx, cx, LINE_TOL, xmin, &exhausted);
        EXPECT_FALSE(exhausted);
        // Each meets the tolerance 1e-4 |x| (+1e-10) around the minimum.
        EXPECT_NEAR(xmin, r[0], 2.0 * (1e-4 * std::fabs(r[0]) + 1e-10));
        EXPECT_TRUE(close_to(fmin, r[1], 1e-8, 1e-8));
        // fmin must be the function's value at xmin itself.
        EXPECT_EQ(fmin, fn(xmin));
    }
}

struct MinimiserReference : MlkitFixture {};

// Each reference line holds the minimum's coordinates and then the value there, at index n. Every
// profile must reach it through MAXLIK.
TEST_F(MinimiserReference, MinimaAgreeWithScipyBfgs) {
    const auto ref = reference();
    const struct {
        const char* name;
        std::vector<double> start;
        FunctionObjective::Fn f;
        double tol;
    } cases[] = {
        {"rosenbrock2", {-1.2, 1.0}, rosenbrock, 2e-3},
        {"rosenbrock4", {-1.2, 1.0, -1.2, 1.0}, rosenbrock, 2e-3},
        {"quadratic",
         {1.0, -2.0, 3.0},
         [](Vec1<const double> x) {
             const double A[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
             double f = 0.0;
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 3; ++j) f += 0.5 * x(i + 1) * A[i][j] * x(j + 1);
             return f;
         },
         1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double>& r = ref.at(std::string("bfgs ") + c.name);
        const int n = static_cast<int>(c.start.size());
        for (const Profile* prof : {&GARCH_PROFILE, &TVP_PROFILE, &STATE_SPACE_PROFILE}) {
            FunctionObjective obj(c.f);
            Array1<double> P(prof->max_npar, 0.0);
            for (int i = 1; i <= n; ++i) P(i) = c.start[static_cast<std::size_t>(i - 1)];
            double F = 0.0;
            const MaxlikResult m = MAXLIK(s, *prof, obj, P.view(), n, F, 0);
            EXPECT_EQ(m.stop, DfpStop::Converged);
            for (int i = 1; i <= n; ++i) EXPECT_NEAR(P(i), r[static_cast<std::size_t>(i - 1)], c.tol) << i;
            EXPECT_NEAR(F, r[static_cast<std::size_t>(n)], 1e-6);
        }
    }
}

TEST_F(MinimiserReference, HessianAgreesWithApproxHess3) {
    const auto ref = reference();
    // The smooth3 line holds the point in r[0..2], the Hessian row by row in r[3..11] and its
    // inverse row by row in r[12..20].
    const std::vector<double>& r = ref.at("hess3 smooth3");
    FunctionObjective obj([](Vec1<const double> p) {
        const double a = p(1), b = p(2), c = p(3);
        return std::exp(0.3 * a) + a * a * b * b + std::sin(c) * b + c * c * c * c / 12.0 + std::log(1.0 + b * b);
    });
    for (const Profile* prof : {&GARCH_PROFILE, &TVP_PROFILE}) {
        Array1<double> P(prof->max_npar, 0.0);
        for (int i = 1; i <= 3; ++i) P(i) = r[static_cast<std::size_t>(i - 1)];
        Array2<double> H(prof->max_npar, prof->max_npar, 0.0);
        double F = 0.0;
        // NUM_HESSIAN takes the value at the centre as input, so F is evaluated at P first.
        obj.evaluate(s, 3, P.view(), F);
        const HessianResult h = NUM_HESSIAN(s, *prof, obj, P.view(), prof->hessian_step, 3, H.view(), F);
        ASSERT_FALSE(h.singular);
        // H holds the inverse; inverted back it is the Hessian. Second differences with
        // steps 0.001 |p| and 1.0E-4 |p| against approx_hess3's own steps: truncation and
        // rounding leave a few parts in 1e6.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_NEAR(H(i, j), r[static_cast<std::size_t>(12 + 3 * (i - 1) + (j - 1))], 2e-5) << i << j;
        // Inverting in place turns the stored inverse back into the Hessian for the second
        // comparison.
        INVERT_HESSIAN(s, *prof, H.view(), 3);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_NEAR(H(i, j), r[static_cast<std::size_t>(3 + 3 * (i - 1) + (j - 1))], 1e-5) << i << j;
    }
}

// The series of the script: e(t) = ((t * 7919) mod 2003) / 2003 - 0.5 and an AR(1) of it.
Array1<double> reference_series(const std::string& name) {
    // ar(t) = 0.6 ar(t-1) + e(t), starting from ar(0) = 0. Both series are rebuilt on each call.
    Array1<double> e(400), ar(400);
    double prev = 0.0;
    for (long t = 1; t <= 400; ++t) {
        e(t) = static_cast<double>((t * 7919) % 2003) / 2003.0 - 0.5;
        prev = 0.6 * prev + e(t);
        ar(t) = prev;
    }
    // Any name other than "E" gives the AR series.
    return name == "E" ? e : ar;
}

// For each of three windows of a series, n and the mean are taken over that window only, and
// autocorrelations is asked for 16 lags. Keys are named series_first_last, such as AR_101_300.
TEST(MlkitReference, AutocorrelationsAndMomentsAgreeWithStatsmodels) {
    const auto ref = reference();
    const struct {
        const char* series;
        int first, last;
    } cases[] = {{"AR", 101, 300}, {"E", 1, 400}, {"AR", 7, 23}};
    for (const auto& c : cases) {
        const std::string name = std::string(c.series) + "_" + std::to_string(c.first) + "_" + std::to_string(c.last);
        SCOPED_TRACE(name);
        const Array1<double> x = reference_series(c.series);
        // n is held as a double because it feeds the mean and autocorrelations and is compared
        // exactly with r[0].
        const double n = c.last - c.first + 1;
        double sum = 0.0;
        for (int t = c.first; t <= c.last; ++t) sum += x(t);
        const double m = sum / n;
        const Autocorrelations a =
            autocorrelations(x.view(), c.first, c.last, m, n, central_sums(x.view(), c.first, c.last, m).s2, 16);
        const std::vector<double>& r = ref.at("acf " + name);
        // The acf line starts with the window length, and the 16 autocorrelations follow from
        // r[1].
        ASSERT_EQ(r[0], n);
        for (std::size_t k = 0; k < 16; ++k) {
            EXPECT_TRUE(close_to(a.r[k], r[k + 1], 1e-12, 1e-14)) << "r " << k + 1;
            EXPECT_TRUE(close_to(a.box_pierce[k], ref.at("boxpierce " + name)[k], 1e-12)) << "bp " << k + 1;
            EXPECT_TRUE(close_to(a.ljung_box[k], ref.at("ljungbox " + name)[k], 1e-12)) << "lb " << k + 1;
        }
        // A profile with variance_divisor_offset 0 is compared with the moments divided by n, and
        // any other profile with those divided by n - 1. Each moments line holds mean, sdev, skew,
        // curt, bj and the window's sum, in that order.
        for (const Profile* prof : {&STATE_SPACE_PROFILE, &GARCH_PROFILE}) {
            const std::vector<double>& mom =
                ref.at("moments " + name + (prof->variance_divisor_offset == 0 ? " n" : " n-1"));
            double mean, sdev, skew, curt, bj;
            RESID_MOMENTS(*prof, x.view(), c.first, c.last, mean, sdev, skew, curt, bj);
            EXPECT_TRUE(close_to(mean, mom[0], 1e-12, 1e-15));
            EXPECT_TRUE(close_to(sdev, mom[1], 1e-12));
            EXPECT_TRUE(close_to(skew, mom[2], 1e-12, 1e-14));
            EXPECT_TRUE(close_to(curt, mom[3], 1e-12));
            EXPECT_TRUE(close_to(bj, mom[4], 1e-12));
            EXPECT_TRUE(close_to(sum, mom[5], 1e-12, 1e-14));
        }
    }
}

}  // namespace
}  // namespace velta::testing
