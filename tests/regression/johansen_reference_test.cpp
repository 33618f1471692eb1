// The Johansen estimation on the Danish money-demand data (LRM LRY IBO IDE, lag 2 and
// 3, with and without seasonal dummies) against urca's ca.jo for cases 2 and 3 and
// statsmodels' coint_johansen for case 1: eigenvalues, trace statistics with and
// without the small-sample factor, normalised vectors, ALPHA and the Wald tests. The
// expected values and what makes them comparable are in tests/reference/johansen_*.
// The program factors SKK + delta I (a shift of about 1E-12 of its largest diagonal
// element), which moves the results by up to a few parts in a million where SKK is
// nearly singular: they meet the packages' own results within 2E-5 and the same
// eigenproblem solved with that shift ("variant shifted") within 1E-8, the rounding
// that the conditioning of SKK (about 1E7 in case 3) leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "johansen_fixture.hpp"

namespace velta::testing {
namespace {

// The largest magnitude of a vector: the scale of its comparison.
double scale(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

void check_system(const JohansenReference& ref) {
    SCOPED_TRACE("case " + std::to_string(ref.c) + " k " + std::to_string(ref.k) + " season " +
                 std::to_string(ref.season) + " " + ref.variant);
    const double tol = ref.variant == "shifted" ? 1e-8 : 2e-5;
    JohansenFixture f;
    f.load_denmark();
    std::vector<std::string> exog;
    if (ref.season == 4) {
        f.add_seasonals();
        exog = {"SD1", "SD2", "SD3"};
    }
    JohansenRun run;
    f.set_system(run, ref.c, {"LRM", "LRY", "IBO", "IDE"}, ref.k, exog);
    run.e1 = run.eL = 55;
    const int T = johansen_concentrate(f.s, run, 1, 55);
    ASSERT_EQ(T, ref.T);
    ASSERT_EQ(run.nk(), ref.nk);
    EXPECT_EQ(f.s.NVAR, 5 + (ref.season == 4 ? 3 : 0));

    JohansenMoments m;
    johansen_moments(f.s, run, T, m);
    JohansenSolution x;
    johansen_solve(f.s, run, m, T, x);
    const int nk = run.nk(), n = run.n;

    for (int v = 1; v <= nk; ++v) {
        const int i = x.order(nk - v + 1);  // the v-th largest
        EXPECT_TRUE(close_to(x.lambda(i), ref.lambda[static_cast<std::size_t>(v - 1)], 0.0, tol)) << "lambda " << v;
        if (ref.lambda[static_cast<std::size_t>(v - 1)] < 1e-10) continue;  // case 3's zero: no direction to compare
        const auto& want = ref.normalised.at(v);
        for (int j = 1; j <= nk; ++j)
            EXPECT_TRUE(close_to(x.N(j, i), want[static_cast<std::size_t>(j - 1)], 0.0, tol * scale(want)))
                << "normalised " << v << " entry " << j;
    }
    for (int r = 0; r < n; ++r) {
        const double cum = x.cum(nk - r);
        EXPECT_TRUE(close_to(cum, ref.trace[static_cast<std::size_t>(r)], tol, tol)) << "trace r=" << r;
        EXPECT_TRUE(close_to(johansen_small_sample(run, T, cum), ref.small[static_cast<std::size_t>(r)], tol, tol))
            << "small sample r=" << r;
    }

    for (int r = 1; r <= n; ++r) {
        JohansenAdjustment a;
        johansen_adjustment(f.s, run, m, x, T, r, a);
        const auto& col = ref.alpha.at(r);
        const double sign = a.ALPHA(1, r) * col[0] < 0 ? -1.0 : 1.0;
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(close_to(sign * a.ALPHA(i, r), col[static_cast<std::size_t>(i - 1)], 0.0, tol * scale(col)))
                << "alpha " << r << " row " << i;
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(close_to(a.W(i), ref.wald.at(r)[static_cast<std::size_t>(i - 1)], tol)) << "wald r=" << r << " " << i;
    }
}

TEST(JohansenReference, UrcaCasesTwoAndThree) {
    const auto refs = read_johansen_references("johansen_urca.txt");
    ASSERT_EQ(refs.size(), 9u);
    for (const auto& ref : refs)
        if (ref.variant != "restricted") check_system(ref);
}

// B = H phi with H the first three columns of the identity: three eigenvalues, and the
// last entry of every vector 0.
TEST(JohansenReference, RestrictedToThreeOfFourLevels) {
    const auto refs = read_johansen_references("johansen_urca.txt");
    auto ref = std::find_if(refs.begin(), refs.end(), [](const auto& r) { return r.variant == "restricted"; });
    ASSERT_NE(ref, refs.end());
    JohansenFixture f;
    f.load_denmark();
    JohansenRun run;
    f.set_system(run, GENERAL_CONSTANT, {"LRM", "LRY", "IBO", "IDE"}, 2);
    run.H(4, 4) = 0.0;
    run.s = 3;
    run.e1 = run.eL = 55;
    const int T = johansen_concentrate(f.s, run, 1, 55);
    JohansenMoments m;
    johansen_moments(f.s, run, T, m);
    JohansenSolution x;
    johansen_solve(f.s, run, m, T, x);
    for (int v = 1; v <= 3; ++v) {
        const int i = x.order(4 - v);
        EXPECT_TRUE(close_to(x.lambda(i), ref->lambda[static_cast<std::size_t>(v - 1)], 0.0, 1e-9)) << v;
        EXPECT_TRUE(close_to(x.cum(4 - v), ref->trace[static_cast<std::size_t>(v - 1)], 1e-9)) << v;
        const auto& want = ref->normalised.at(v);
        for (int j = 1; j <= 4; ++j)
            EXPECT_TRUE(close_to(x.N(j, i), want[static_cast<std::size_t>(j - 1)], 0.0, 1e-8 * scale(want))) << v << " " << j;
        EXPECT_EQ(x.B(4, i), 0.0);
    }
}

TEST(JohansenReference, StatsmodelsCaseOne) {
    const auto refs = read_johansen_references("johansen_statsmodels.txt");
    ASSERT_EQ(refs.size(), 2u);
    for (const auto& ref : refs) check_system(ref);
}

}  // namespace
}  // namespace velta::testing
