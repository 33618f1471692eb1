// GARCH-M estimation: the set-up dialogs and the start regression, the maximum against
// an independent scipy maximisation of the same objective, the scores against literal
// lowering of NF, and the layout of the three coefficient tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "garch/estimate.hpp"
#include "garch/setup.hpp"
#include "garch_fixture.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::Estimated;
using testing::GarchFixture;
using testing::estimate;
using testing::lines_of;
using testing::rel_diff;
using testing::setup_script;
using testing::test_path;

// The reference maxima: LL and the identified quantities per case.
std::map<std::string, std::vector<double>> reference_maxima() {
    std::map<std::string, std::vector<double>> out;
    std::ifstream in(test_path("reference/garch_m.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string kind, name, file;
        int stoch = 0, ns = 0, nf = 0, nk = 0;
        is >> kind;
        if (kind != "MAX") continue;
        is >> name >> file >> stoch >> ns >> nf >> nk;
        for (int k = 0; k < 2 * nk; ++k) is >> file;
        std::vector<double> v;
        for (double x; is >> x;) v.push_back(x);
        out[name] = v;
    }
    return out;
}

struct MaxCase {
    const char* name;
    const char* file;
    const char* first;
    const char* last;
    const char* dep;
    int model;
    const char* add;
    double below;       // how far below the reference maximum the program may end
    double ident_tol;   // relative agreement of the identified quantities
    bool ridge;         // the report says that the maximum is not identified
};

TEST(GarchEstimate, MaximumAgreesWithScipy) {
    const auto ref = reference_maxima();
    const MaxCase cases[] = {
        // The standard model on these series lies on the ridge of the concentrated
        // parameters: the likelihood keeps rising, by less than 1e-3, as GARC.ERR goes
        // to 0 and DELTA grows. The minimiser stops somewhere along it and says so.
        {"sim500_std", "sim500.dat", "190001", "194108", "Y", 1, "X", 1e-3, 0.01, true},
        {"sim2000_std", "sim2000.dat", "190001", "206608", "Y", 1, "X", 1e-3, 0.01, true},
        {"dem2gbp_std", "dem2gbp.dat", "190001", "206406", "DEM2GBP", 1, "", 1e-3, 0.01, true},
        {"sim2000_sto", "sim2000.dat", "190001", "206608", "Y", 2, "X", 1e-8, 1e-4, false},
    };
    for (const MaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ref.count(c.name));
        const std::vector<double>& r = ref.at(c.name);
        GarchFixture f(setup_script(c.first, c.last, c.dep, c.model, c.add));
        f.load(c.file);
        int NP = 0;
        const Estimated e = estimate(f, NP);
        EXPECT_LE(e.LL, r[0] + 1e-6);
        EXPECT_GE(e.LL, r[0] - c.below);
        EXPECT_EQ(e.counts.ridge, c.ridge);
        EXPECT_EQ(e.counts.end_line, c.ridge);
        ASSERT_EQ(e.ident.size() + 1, r.size());
        for (std::size_t k = 0; k < e.ident.size(); ++k)
            EXPECT_LE(rel_diff(e.ident[k], r[k + 1]), c.ident_tol)
                << "quantity " << k << ": " << e.ident[k] << " vs " << r[k + 1];
        EXPECT_EQ(f.s.NLEAD_PAR(), 0);
        EXPECT_EQ(f.s.PASS_MODE(), 1);
    }
}

// The simulated process' true values: the mean coefficients and beta within two
// standard errors of the inverse Hessian.
TEST(GarchEstimate, TrueValuesOfTheSimulationWithinTwoStandardErrors) {
    GarchFixture f(setup_script("190001", "206608", "Y", 1, "X"));
    f.load("sim2000.dat");
    int NP = 0;
    estimate(f, NP);
    const auto& P = f.g().GARCH_PAR;
    const auto& H = f.g().GARCH_HCOV;
    const double beta_se = 2.0 * std::fabs(P(2)) * std::sqrt(std::fabs(H(2, 2)));
    EXPECT_LE(std::fabs(P(2) * P(2) - 0.75), 2 * beta_se);
    EXPECT_LE(std::fabs(P(5) - 0.2), 2 * std::sqrt(std::fabs(H(5, 5))));
    EXPECT_LE(std::fabs(P(6) - 0.5), 2 * std::sqrt(std::fabs(H(6, 6))));
}

// The literal score routine: NF lowered to each t, two evaluations through the kit.
void literal_scores(Session& s, GarchObjective& obj, Vec1<double> P, int NP, Mat1<double> G) {
    const int nf = s.NF;
    std::vector<double> P0(P.data(), P.data() + NP);
    for (int i = 1; i <= NP; ++i) {
        double C = 0.0;
        for (int t = s.NS + 1; t <= nf; ++t) {
            s.NF = t;
            double h = static_cast<double>(1.0e-4f) * P0[static_cast<std::size_t>(i - 1)];
            if (std::fabs(h) < static_cast<double>(1.0e-5f)) h = static_cast<double>(1.0e-5f);
            P(i) = P0[static_cast<std::size_t>(i - 1)] + h;
            const double fp = mlkit::ML_OBJECTIVE(s, mlkit::GARCH_PROFILE, obj, P, NP);
            P(i) = P0[static_cast<std::size_t>(i - 1)] - h;
            const double fm = mlkit::ML_OBJECTIVE(s, mlkit::GARCH_PROFILE, obj, P, NP);
            P(i) = P0[static_cast<std::size_t>(i - 1)];
            G(t, i) = (fm - fp) / (2 * h) - C;
            C = C + G(t, i);
        }
    }
    s.NF = nf;
}

TEST(GarchScores, PrefixSumsEqualLiteralLoweringBitForBit) {
    for (bool stoch : {false, true}) {
        GarchFixture f;
        f.load("sim500.dat");
        const int NK = f.set_model("Y", {{"CNST", 0}, {"X", 0}, {"X2", -1}}, 2, 61, stoch, 40.0);
        const std::vector<double> p = stoch ? std::vector<double>{0.3, 0.87, 0.38, 0.1, 0.4, 0.2, 0.5, -0.01}
                                            : std::vector<double>{0.3, 0.87, 0.38, 0.4, 0.2, 0.5, -0.01};
        const int NP = static_cast<int>(p.size());
        Array1<double> P(GARCH_MAXPAR, 0.0);
        for (int i = 1; i <= NP; ++i) P(i) = p[static_cast<std::size_t>(i - 1)];
        Array2<double> fast(MAXOBS, GARCH_MAXPAR, 0.0), slow(MAXOBS, GARCH_MAXPAR, 0.0);
        GarchObjective obj(f.s, NK);
        GARCH_SCORES(f.s, obj, P.view(), NP, fast.view());
        EXPECT_EQ(obj.passes(), 2 * NP);
        EXPECT_EQ(f.s.NF, 61);
        for (int i = 1; i <= NP; ++i) EXPECT_EQ(P(i), p[static_cast<std::size_t>(i - 1)]);
        literal_scores(f.s, obj, P.view(), NP, slow.view());
        EXPECT_EQ(std::memcmp(fast.data(), slow.data(), sizeof(double) * MAXOBS * GARCH_MAXPAR), 0);
        // Periods before T0 = NS + NK + 4 contribute nothing.
        for (int t = 3; t < 2 + NK + 4; ++t)
            for (int i = 1; i <= NP; ++i) EXPECT_EQ(fast(t, i), 0.0);
        // The scores add up to the gradient of the whole log-likelihood.
        EXPECT_NE(fast(61, 1), 0.0);
    }
}

TEST(GarchEstimate, TablesLayout) {
    GarchFixture f(setup_script("190002", "194108", "Y", 1, "X(-1) X2"));
    f.load("sim500.dat");
    int NP = 0;
    estimate(f, NP);
    ASSERT_EQ(NP, 7);
    const auto out = lines_of(f.output_file());
    // Locate the first table.
    std::size_t at = 0;
    while (at < out.size() && out[at] != "5COVARIANCE MATRIX BY INVERSE HESSIAN") ++at;
    ASSERT_LT(at + 12, out.size());
    EXPECT_EQ(out[at - 1], "1                                                  ****    RESULTS    ****");
    EXPECT_EQ(out[at + 1], " ");
    EXPECT_EQ(out[at + 2], "          VARIABLE LAG      COEFFICIENT        ST.ERROR          T-RATIO");
    EXPECT_EQ(out[at + 3], "                     HYPER- PARAMETERS");
    const char* names[] = {"GARC.CNS", "GARC.LAG", "GARC.ERR", "DELTA   ", "CNST    ", "X       ", "X2      "};
    const int lags[] = {0, 0, 0, 0, 0, -1, 0};
    std::size_t row = at + 4;
    for (int i = 0; i < 7; ++i, ++row) {
        if (i == 4) {
            EXPECT_EQ(out[row++], "                     FIXED EQUATION PARAMETERS ");
        }
        const std::string& r = out[row];
        ASSERT_EQ(r.size(), 69u) << r;
        EXPECT_EQ(r.substr(0, 10), std::string(10, ' '));
        EXPECT_EQ(r.substr(10, 9), std::string(" ") + names[i]) << r;
        EXPECT_EQ(r.substr(19, 5), "(" + edit_I(lags[i], 3) + ")") << r;
        const auto& P = f.g().GARCH_PAR;
        const double se = std::sqrt(std::fabs(f.g().GARCH_HCOV(i + 1, i + 1)));
        const double coef = i < 3 ? P(i + 1) * P(i + 1) : P(i + 1);
        const double err = i < 3 ? std::fabs(P(i + 1)) * se : se;
        const double t = i < 3 ? std::fabs(P(i + 1) / se) : P(i + 1) / se;
        EXPECT_EQ(r.substr(24), " " + edit_G(coef, 12, 5) + "   " + edit_G(err, 12, 5) + "     " + edit_G(t, 12, 5));
    }
    const std::string text = f.output_file();
    EXPECT_NE(text.find("\n1 COVARIANCE MATRIX BY OUTER PROD. SCORES\r\n \r\n"), std::string::npos);
    EXPECT_NE(text.find("\n1WHITE 1982 ROBUST COVARIANCE MATRIX \r\n \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n\r\n\r\n\r\n                              LOG LIKELIHOOD FUNCTION  =  "), std::string::npos);
    EXPECT_NE(text.find("1                                        ******  ANALYSIS OF MODEL PREDICTIONS  ****"),
              std::string::npos);
    // Tables and log-likelihood are report lines: the results window shows them.
    const std::string shown = f.out.str();
    EXPECT_LT(shown.find("=== window \"GARCH RESULTS\" ==="), shown.find("LOG LIKELIHOOD FUNCTION"));
}

// The outer-product covariance of a known score table, and White's sandwich.
TEST(GarchCovariance, OuterProductAndSandwich) {
    GarchFixture f;
    f.s.NS = 1;
    f.s.NF = 4;
    Array2<double> G(MAXOBS, GARCH_MAXPAR, 0.0);
    const double rows[4][2] = {{0, 0}, {1, 2}, {-1, 1}, {2, 0}};  // periods 1..4; period 1 unused
    for (int t = 1; t <= 4; ++t)
        for (int i = 1; i <= 2; ++i) G(t, i) = rows[t - 1][i - 1];
    Array2<double> g(GARCH_MAXPAR, 1), gT(1, GARCH_MAXPAR), W(GARCH_MAXPAR, GARCH_MAXPAR), V(GARCH_MAXPAR, GARCH_MAXPAR);
    OPEN_RESULTS_FILE(f.s);
    OPG_COV(f.s, 2, g.view(), gT.view(), W.view(), V.view(), G.view());
    // W = [[6, 1], [1, 5]], V = W^-1 = [[5, -1], [-1, 6]] / 29.
    EXPECT_DOUBLE_EQ(W(1, 1), 6);
    EXPECT_DOUBLE_EQ(W(1, 2), 1);
    EXPECT_DOUBLE_EQ(W(2, 2), 5);
    EXPECT_NEAR(V(1, 1), 5.0 / 29, 1e-15);
    EXPECT_NEAR(V(1, 2), -1.0 / 29, 1e-15);
    Array2<double> H(GARCH_MAXPAR, GARCH_MAXPAR, 0.0);
    H(1, 1) = 2;
    H(2, 2) = 3;
    H(1, 2) = H(2, 1) = 1;
    WHITE_COV(f.s, 2, W.view(), H.view(), V.view());
    // H W H with W = [[6, 1], [1, 5]]: H W = [[13, 7], [9, 16]], (H W) H = [[33, 34], [34, 57]].
    EXPECT_NEAR(V(1, 1), 33, 1e-12);
    EXPECT_NEAR(V(1, 2), 34, 1e-12);
    EXPECT_NEAR(V(2, 1), 34, 1e-12);
    EXPECT_NEAR(V(2, 2), 57, 1e-12);
}

}  // namespace
}  // namespace velta
