// The GARCH-M filter and likelihood: against the independent numpy transcription at a
// table of parameter vectors, against R's fGarch one-step variances for the plain
// GARCH(1,1) special case, and the defined edge cases of the recursion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "garch/filter.hpp"
#include "garch_fixture.hpp"

namespace velta {
namespace {

using testing::GarchFixture;
using testing::rel_diff;
using testing::test_path;

double number(const std::string& t) { return t == "nan" ? std::nan("") : std::stod(t); }

TEST(GarchFilter, AgreesWithTheNumpyTranscription) {
    std::ifstream in(test_path("reference/garch_m.txt"));
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string kind, name, file;
        is >> kind;
        if (kind != "F") continue;
        int stoch = 0, ns = 0, nf = 0, nk = 0, np = 0;
        std::string ser;
        is >> name >> file >> stoch >> ns >> nf >> ser >> nk;
        std::vector<std::pair<std::string, int>> list(static_cast<std::size_t>(nk));
        for (auto& [n, l] : list) is >> n >> l;
        is >> np;
        Array1<double> P(GARCH_MAXPAR, 0.0);
        std::string v;
        for (int i = 1; i <= np; ++i) is >> v, P(i) = number(v);
        std::string f_ref, s2_ref;
        is >> f_ref >> s2_ref;

        GarchFixture f;
        f.load(file);
        const int k = f.set_model("Y", list, ns, nf, stoch != 0, number(ser));
        ASSERT_EQ(k, nk);
        double F = -1.0;
        GARCH_FILTER(f.s, np, P.view(), F, nk);
        EXPECT_LE(rel_diff(F, number(f_ref)), 1e-12) << name << ": " << F << " vs " << f_ref;
        if (std::isnan(number(s2_ref)))
            EXPECT_TRUE(std::isnan(f.g().s2)) << name;
        else
            EXPECT_LE(rel_diff(f.g().s2, number(s2_ref)), 1e-12) << name;
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

// DELTA = 0, the standard model and the constant alone is GARCH(1,1) with a mean: the
// prediction-error variances are fGarch's h.t once the different starts have died away.
TEST(GarchFilter, PlainGarchMatchesFGarchVariances) {
    std::ifstream in(test_path("reference/garch_m_fgarch.txt"));
    ASSERT_TRUE(in);
    std::string tag;
    double mu = 0, omega = 0, alpha = 0, beta = 0;
    in >> tag >> mu >> omega >> alpha >> beta;
    ASSERT_EQ(tag, "COEF");
    std::vector<double> h(1, 0.0);
    for (int t = 0; in >> tag >> t;) {
        double x = 0;
        in >> x;
        h.push_back(x);
    }
    GarchFixture f;
    f.load("dem2gbp.dat");
    ASSERT_EQ(h.size(), 1975u);
    const int nk = f.set_model("DEM2GBP", {{"CNST", 0}}, 1, 1974, false, 0.0);
    Array1<double> P(GARCH_MAXPAR, 0.0);
    P(1) = std::sqrt(omega);
    P(2) = std::sqrt(beta);
    P(3) = std::sqrt(alpha);
    P(4) = 0.0;
    P(5) = mu;
    double F = 0;
    GARCH_FILTER(f.s, 5, P.view(), F, nk);
    double worst = 0;
    for (int t = 200; t <= 1974; ++t) worst = std::max(worst, rel_diff(f.g().GARCH_FVAR(t), h[static_cast<std::size_t>(t)]));
    EXPECT_LE(worst, 1e-10);
    // The standard model never corrects its state.
    for (int t = 2; t <= 1974; ++t) {
        ASSERT_EQ(f.g().GARCH_STATE(t), f.g().GARCH_FVAR(t)) << t;
        ASSERT_EQ(f.g().GARCH_PRED_VAR(t), 0.0) << t;
        ASSERT_EQ(f.g().GARCH_FILT_VAR(t), 0.0) << t;
    }
}

// A small hand-made data set for the edge cases.
struct Small : GarchFixture {
    Small() {
        std::vector<double> y, x;
        for (int t = 1; t <= 60; ++t) {
            y.push_back(0.3 + 0.5 * std::sin(0.7 * t) + 0.2 * std::cos(1.9 * t * t));
            x.push_back(std::cos(0.3 * t));
        }
        add_series("Y", y);
        add_series("X", x);
    }
    GarchPass pass(std::vector<double> p, int nk, bool stoch, int nf = 60, double* prefix = nullptr) {
        Array1<double> P(GARCH_MAXPAR, 0.0);
        for (std::size_t i = 0; i < p.size(); ++i) P(static_cast<long>(i + 1)) = p[i];
        EXPECT_EQ(s.GARCH_STOCH() != 0, stoch) << "the model set up is not the one the case means";
        const GarchData d = garch_data(s, nk, s.NS, s.NF);
        return garch_filter_pass(d, g(), garch_model(s, nk), P.view(), s.NS, nf, prefix);
    }
};

TEST(GarchFilter, StartAndSignRules) {
    Small f;
    f.set_model("Y", {{"CNST", 0}, {"X", 0}}, 3, 60, false, 2.0);
    const std::vector<double> p = {0.2, 0.8, 0.3, 0.7, 0.25, 0.4};
    const double F = f.pass(p, 2, false).F;
    // The first prediction squares the start residual 1e-7 (single precision).
    const double c0 = 0.2 * 0.2, c1 = 0.8 * 0.8, c2 = 0.3 * 0.3, h0 = c0 / (1 - c1 - c2);
    EXPECT_EQ(f.g().GARCH_STATE(3), h0);
    EXPECT_EQ(f.g().GARCH_FVAR(4), c0 + c1 * h0 + c2 * (GARCH_START_RESID * GARCH_START_RESID));
    // Signs of the variance parameters do not matter; DELTA's and a coefficient's do.
    EXPECT_EQ(f.pass({-0.2, -0.8, -0.3, 0.7, 0.25, 0.4}, 2, false).F, F);
    EXPECT_NE(f.pass({0.2, 0.8, 0.3, -0.7, 0.25, 0.4}, 2, false).F, F);
    EXPECT_NE(f.pass({0.2, 0.8, 0.3, 0.7, -0.25, 0.4}, 2, false).F, F);
    // VAR Q's sign neither, in the stochastic model.
    f.s.GARCH_STOCH() = 1;
    const double Fs = f.pass({0.2, 0.8, 0.3, 0.1, 0.7, 0.25, 0.4}, 2, true).F;
    EXPECT_EQ(f.pass({0.2, 0.8, 0.3, -0.1, 0.7, 0.25, 0.4}, 2, true).F, Fs);
}

TEST(GarchFilter, LikelihoodPeriodsAndPenalties) {
    Small f;
    f.set_model("Y", {{"CNST", 0}}, 1, 60, false, 2.0);
    // NK = 1: the likelihood starts at NS + 5; an F(t) of 0 before it does not count.
    std::vector<double> prefix(59, -1.0);
    f.pass({0.2, 0.8, 0.3, 0.7, 0.25}, 1, false, 60, prefix.data());
    for (int t = 2; t <= 5; ++t) EXPECT_EQ(prefix[static_cast<std::size_t>(t - 2)], 0.0) << t;
    EXPECT_NE(prefix[4], 0.0);
    // Too short: 0.0 for every vector, and no scale.
    const GarchPass shortp = f.pass({0.2, 0.8, 0.3, 0.7, 0.25}, 1, false, 5);
    EXPECT_EQ(shortp.F, 0.0);
    EXPECT_TRUE(std::isnan(shortp.s2));
    // c1 + c2 >= 1, or a start variance that is not positive and finite: the penalty,
    // no scale. In the last vector c1 + c2 rounds to 1 while (1 - c1) - c2 leaves
    // 1.1E-16, a positive start variance of 3.6E14 that the sign of h(NS) let through
    // (with DELTA 0 it dies away as c1^t without reaching the size limit).
    for (const auto& p : {std::vector<double>{0.2, 0.9, 0.5, 0.7, 0.25}, {0.2, 0.8, 0.6, 0.7, 0.25},
                          {0.0, 0.8, 0.3, 0.7, 0.25}, {0.2, 0.6223638474984394, 0.7827280762352524, 0.0, 0.25}}) {
        const GarchPass r = f.pass(p, 1, false);
        EXPECT_EQ(r.F, GARCH_PENALTY);
        EXPECT_TRUE(std::isnan(r.s2));
    }
    // Every prediction error zero: s2 = 0 is penalised.
    f.set_model("X", {{"X", 0}}, 1, 60, false, 2.0);
    const GarchPass zero = f.pass({0.2, 0.8, 0.3, 0.0, 1.0}, 1, false);
    EXPECT_EQ(zero.F, GARCH_PENALTY);
}

TEST(GarchFilter, FloorOfTheFilteredVariance) {
    Small f;
    f.set_model("Y", {{"CNST", 0}}, 1, 60, true, 1.0e4);
    // A large start variance of the state and a large DELTA drive h(t|t) below zero.
    f.pass({0.2, 0.9, 0.3, 1.0, 30.0, 0.2}, 1, true);
    int floored = 0;
    for (int t = 2; t <= 60; ++t) {
        EXPECT_TRUE(f.g().GARCH_STATE(t) >= 0.0) << t;
        if (f.g().GARCH_STATE(t) == GARCH_VAR_FLOOR) ++floored;
    }
    EXPECT_GT(floored, 0);
}

// The room to c1 + c2 = 1 along a direction: P(2)^2 + P(3)^2 reaches 1.
TEST(GarchFilter, RoomToTheBoundary) {
    Array1<double> P(5, 0.0), D(5, 0.0);
    P(1) = 0.2;
    P(2) = 0.6;
    P(3) = 0.6;
    D(2) = 1.0;
    EXPECT_NEAR(garch_room(P.view(), D.view()), 0.2, 1e-15);  // (0.6 + t)^2 + 0.36 = 1
    D(2) = -1.0;
    EXPECT_NEAR(garch_room(P.view(), D.view()), 1.4, 1e-15);
    D(2) = 0.0;
    D(1) = D(4) = 1.0;  // GARC.CNS and DELTA do not bound it
    EXPECT_EQ(garch_room(P.view(), D.view()), std::numeric_limits<double>::infinity());
    P(3) = 0.8;  // on the boundary and outside: no room
    D(2) = 1.0;
    EXPECT_EQ(garch_room(P.view(), D.view()), 0.0);
}

// The running sums give, at every t, what a pass with NF lowered to t gives.
TEST(GarchFilter, PrefixObjectivesEqualLoweredSampleEnds) {
    Small f;
    for (bool stoch : {false, true}) {
        f.set_model("Y", {{"CNST", 0}, {"X", -1}}, 2, 60, stoch, 3.0);
        const std::vector<double> p = stoch ? std::vector<double>{0.2, 0.8, 0.3, 0.2, 0.7, 0.25, 0.4}
                                            : std::vector<double>{0.2, 0.8, 0.3, 0.7, 0.25, 0.4};
        std::vector<double> prefix(58, -1.0);
        f.pass(p, 2, stoch, 60, prefix.data());
        for (int t = 3; t <= 60; ++t) {
            const double lowered = f.pass(p, 2, stoch, t).F;
            ASSERT_EQ(std::memcmp(&lowered, &prefix[static_cast<std::size_t>(t - 3)], sizeof(double)), 0) << t;
        }
    }
}

}  // namespace
}  // namespace velta
