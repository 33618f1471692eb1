// The statistics of the single-variable and bivariate analyses against numpy, scipy and
// statsmodels (tests/reference/descriptive_stats.py, whose header says what makes the
// two comparable), on the quarterly data of macro.dat and two synthetic series.
#include <gtest/gtest.h>

#include "descriptive/association.hpp"
#include "descriptive/equal_distribution.hpp"
#include "descriptive/probability.hpp"
#include "descriptive/single_var.hpp"
#include "descriptive/spectrum.hpp"
#include "descriptive_fixture.hpp"

namespace velta {
namespace {

using testing::close_to;
using testing::DescriptiveFixture;
using testing::ReferenceLine;

struct Sample {
    Array1<double> x;
    int n;
};

class Reference : public ::testing::Test {
protected:
    void SetUp() override { f.load_reference_data(); }

    // Sample k (0 or 1) of a line's case: name first last.
    Sample sample(const ReferenceLine& r, int k) {
        const int first = std::stoi(r.key.at(3 * k + 1)), last = std::stoi(r.key.at(3 * k + 2));
        return {f.series(r.key.at(3 * k), first, last), last - first + 1};
    }
    static std::string label(const ReferenceLine& r) {
        std::string l = r.kind;
        for (const auto& k : r.key) l += " " + k;
        return l;
    }
    // Every line of the given kinds.
    static std::vector<ReferenceLine> lines(std::initializer_list<std::string> kinds) {
        std::vector<ReferenceLine> out;
        for (const auto& r : testing::reference_lines())
            for (const auto& k : kinds)
                if (r.kind == k) out.push_back(r);
        EXPECT_FALSE(out.empty());
        return out;
    }
    // A probability from BETAI against the reference p. Its front factor exp(e) takes e
    // from three log-gammas in single precision, each good to about 1.2E-7 of its
    // size; the term it scales is p or 1 - p, so |error| <= max(p, 1 - p) |error of e|.
    // Below exp(-50) the front factor is 0 by definition, so tiny p may print as 0.
    static ::testing::AssertionResult beta_close(double prob, double p, double a, double b) {
        if (prob == 0.0 && p < 1e-18) return ::testing::AssertionSuccess();
        const double de = 1.2e-7 * (std::fabs(std::lgamma(a + b)) + std::fabs(std::lgamma(a)) + std::fabs(std::lgamma(b))) + 1e-6;
        return close_to(prob, p, 0.0, de * std::max(p, 1.0 - p));
    }
    static ::testing::AssertionResult t_close(double prob, double p, double df) { return beta_close(prob, p, 0.5 * df, 0.5); }
    // A two-tailed normal probability from ERFC_APPROX: the fit is good to 1.2E-7 of
    // itself; the single-precision sqrt 2 divides z by 6.72E-8 too much, which moves
    // ln p by (z^2 + 1) times that; `z_error` is any relative error of z itself.
    static ::testing::AssertionResult normal_close(double prob, double p, double z, double z_error = 0.0) {
        return close_to(prob, p, 1.2e-7 + (z * z + 1) * (6.8e-8 + z_error));
    }

    DescriptiveFixture f;
};

TEST_F(Reference, SummaryAutocorrelationsAndMoments) {
    for (const auto& r : lines({"summary", "acf", "boxpierce", "ljungbox", "moments"})) {
        SCOPED_TRACE(label(r));
        Sample a = sample(r, 0);
        const SeriesSummary sum = summarise(a.x.view(), a.n);
        if (r.kind == "summary") {
            EXPECT_EQ(sum.n, r.values[0]);
            EXPECT_TRUE(close_to(sum.sum, r.values[1], 1e-13));
            EXPECT_TRUE(close_to(sum.mean, r.values[2], 1e-13));
            EXPECT_TRUE(close_to(sum.se, r.values[3], 1e-12));
            continue;
        }
        if (r.kind == "moments") {
            const Moments m = moments(a.x.view(), sum);
            EXPECT_TRUE(close_to(m.skewness, r.values[0], 1e-9));
            EXPECT_TRUE(close_to(m.kurtosis, r.values[1], 1e-11));
            EXPECT_TRUE(close_to(m.bera_jarque, r.values[2], 1e-9));
            continue;
        }
        const Autocorrelations ac = autocorrelations(a.x.view(), sum);
        const auto& mine = r.kind == "acf" ? ac.r : r.kind == "boxpierce" ? ac.box_pierce : ac.ljung_box;
        ASSERT_EQ(r.values.size(), std::size_t(ACF_LAGS));
        for (std::size_t k = 0; k < mine.size(); ++k) EXPECT_TRUE(close_to(mine[k], r.values[k], 1e-10, 1e-13)) << k + 1;
    }
}

TEST_F(Reference, SpectrumOrdinates) {
    for (const auto& r : lines({"spectrum"})) {
        SCOPED_TRACE(label(r));
        Sample a = sample(r, 0);
        const std::vector<double> p = spectrum_ordinates(a.x.view(), a.n);
        ASSERT_EQ(p.size(), r.values.size());
        // Rounding in a transform is relative to the whole energy, which the leading
        // ordinates carry; the smallest ordinates are checked to that scale.
        const double scale = *std::max_element(r.values.begin(), r.values.end());
        for (std::size_t j = 0; j < p.size(); ++j) EXPECT_TRUE(close_to(p[j], r.values[j], 1e-10, 1e-12 * scale)) << j + 1;
    }
}

TEST_F(Reference, TestsOfEqualDistribution) {
    for (const auto& r : lines({"ttest_pooled", "ttest_welch", "ttest_paired", "ftest", "ks"})) {
        SCOPED_TRACE(label(r));
        Sample a = sample(r, 0), b = sample(r, 1);
        double stat = 0, prob = 0;
        if (r.kind == "ks") {
            KS_TWO_SAMPLE(a.x.view(), a.n, b.x.view(), b.n, stat, prob);
            EXPECT_TRUE(close_to(stat, r.values[0], 1e-14));
            EXPECT_TRUE(close_to(prob, r.values[1], 1e-6, 1e-12));  // the series' stopping rule
            continue;
        }
        if (r.kind == "ttest_pooled") {
            T_TEST_EQUAL_VAR(f.s, a.x.view(), a.n, b.x.view(), b.n, stat, prob);
            EXPECT_TRUE(t_close(prob, r.values[1], a.n + b.n - 2));
        } else if (r.kind == "ttest_welch") {
            T_TEST_UNEQUAL_VAR(f.s, a.x.view(), a.n, b.x.view(), b.n, stat, prob);
            EXPECT_TRUE(t_close(prob, r.values[1], a.n + b.n - 2));  // Welch's df lies below
        } else if (r.kind == "ttest_paired") {
            T_TEST_PAIRED(f.s, a.x.view(), b.x.view(), a.n, stat, prob);
            EXPECT_TRUE(t_close(prob, r.values[1], a.n - 1));
        } else {
            F_TEST_VARIANCES(f.s, a.x.view(), a.n, b.x.view(), b.n, stat, prob);
            EXPECT_TRUE(beta_close(prob, r.values[1], 0.5 * (a.n - 1), 0.5 * (b.n - 1)));
            EXPECT_LE(prob, 1.0);
        }
        EXPECT_TRUE(close_to(stat, r.values[0], 1e-11));
    }
}

TEST_F(Reference, TestsOfAssociation) {
    for (const auto& r : lines({"pearson", "spearman", "kendall"})) {
        SCOPED_TRACE(label(r));
        Sample a = sample(r, 0), b = sample(r, 1);
        if (r.kind == "pearson") {
            double R = 0, prob = 0, z = 0;
            PEARSON_CORRELATION(f.s, a.x.view(), b.x.view(), a.n, R, prob, z);
            EXPECT_TRUE(close_to(R, r.values[0], 1e-12));
            EXPECT_TRUE(t_close(prob, r.values[1], a.n - 2));
            EXPECT_TRUE(close_to(z, r.values[2], 1e-11));
        } else if (r.kind == "spearman") {
            Array1<double> w1(MAXOBS), w2(MAXOBS);
            double d = 0, zd = 0, probd = 0, rs = 0, probrs = 0;
            SPEARMAN_CORRELATION(f.s, a.x.view(), b.x.view(), a.n, w1.view(), w2.view(), d, zd, probd, rs, probrs);
            EXPECT_EQ(d, r.values[0]);
            EXPECT_TRUE(close_to(zd, r.values[1], 1e-12));
            EXPECT_TRUE(normal_close(probd, r.values[2], r.values[1]));
            EXPECT_TRUE(close_to(rs, r.values[3], 1e-12));
            EXPECT_TRUE(t_close(probrs, r.values[4], a.n - 2));
        } else {
            double tau = 0, z = 0, prob = 0;
            KENDALL_TAU(a.x.view(), b.x.view(), a.n, tau, z, prob);
            EXPECT_TRUE(close_to(tau, r.values[0], 1e-7));  // the pair count in single precision
            EXPECT_TRUE(close_to(z, r.values[1], 1e-7));
            EXPECT_TRUE(normal_close(prob, r.values[2], r.values[1], 1e-7));
        }
    }
}

TEST_F(Reference, ProbabilityFunctions) {
    for (const auto& r : lines({"erfc", "gammaln", "betainc"})) {
        SCOPED_TRACE(label(r));
        std::vector<double> arg;
        for (const auto& k : r.key) arg.push_back(std::stod(k));
        if (r.kind == "erfc") {
            EXPECT_TRUE(close_to(ERFC_APPROX(arg[0]), r.values[0], 1.2e-7));
        } else if (r.kind == "gammaln") {
            EXPECT_TRUE(close_to(LOG_GAMMA(arg[0]), r.values[0], 1.2e-7, 4e-7));  // single precision
        } else {
            EXPECT_TRUE(beta_close(BETAI(f.s, arg[0], arg[1], arg[2]), r.values[0], arg[0], arg[1]));
        }
    }
}

}  // namespace
}  // namespace velta
