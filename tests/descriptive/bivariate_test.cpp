// The bivariate analysis: the tests' edge cases, the sorting and ranking they share,
// the dialog (periods, remembered names, unknown names) and the report, whose numbers
// are checked against the reference values (tests/reference/descriptive_stats.txt) in
// the layout of the report.
#include <gtest/gtest.h>

#include <cmath>

#include "core/edit.hpp"
#include "descriptive/association.hpp"
#include "descriptive/bivariate.hpp"
#include "descriptive/equal_distribution.hpp"
#include "descriptive_fixture.hpp"

namespace velta {
namespace {

using testing::DescriptiveFixture;
using testing::lines_of;

Array1<double> array_of(const std::vector<double>& v) {
    Array1<double> a(MAXOBS, 0.0);
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<long>(i) + 1) = v[i];
    return a;
}

std::vector<double> first_n(const Array1<double>& a, int n) { return std::vector<double>(a.begin(), a.begin() + n); }

// ---- tests of equal distribution ---------------------------------------------------

TEST(EqualDistribution, IdenticalSamples) {
    DescriptiveFixture f;
    std::vector<double> v;
    for (int i = 1; i <= 100; ++i) v.push_back(std::sin(1.0 * i));  // 100 distinct values
    auto x1 = array_of(v), x2 = array_of(v);
    double stat = 0, prob = 0;
    T_TEST_EQUAL_VAR(f.s, x1.view(), 100, x2.view(), 100, stat, prob);
    EXPECT_EQ(stat, 0.0);
    EXPECT_EQ(prob, 1.0);
    T_TEST_UNEQUAL_VAR(f.s, x1.view(), 100, x2.view(), 100, stat, prob);
    EXPECT_EQ(stat, 0.0);
    EXPECT_EQ(prob, 1.0);
    T_TEST_PAIRED(f.s, x1.view(), x2.view(), 100, stat, prob);  // sd = 0
    EXPECT_TRUE(std::isnan(stat));
    EXPECT_TRUE(std::isnan(prob));
    F_TEST_VARIANCES(f.s, x1.view(), 100, x2.view(), 100, stat, prob);
    EXPECT_EQ(stat, 1.0);
    EXPECT_NEAR(prob, 1.0, 1e-4);  // the log-gamma's single precision
    KS_TWO_SAMPLE(x1.view(), 100, x2.view(), 100, stat, prob);
    EXPECT_EQ(stat, 0.0);  // every copy of a tied value is passed in both samples
    EXPECT_EQ(prob, 1.0);
    EXPECT_EQ(f.shown("PAUSE"), 0);
}

TEST(EqualDistribution, KolmogorovSmirnovWithTiesAndApart) {
    double d = 0, prob = 0;
    // Ties between the samples: the distance is taken after both have passed the value.
    auto a = array_of({3, 2, 1, 2}), b = array_of({2, 4, 3, 2});
    KS_TWO_SAMPLE(a.view(), 4, b.view(), 4, d, prob);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(first_n(a, 4), (std::vector<double>{1, 2, 2, 3}));  // both come back sorted
    EXPECT_EQ(first_n(b, 4), (std::vector<double>{2, 2, 3, 4}));

    // Ranges that do not overlap: D = 1, lambda = sqrt(50), and the significance is 0.
    std::vector<double> lo, hi;
    for (int i = 0; i < 100; ++i) {
        lo.push_back(i);
        hi.push_back(1000 - i);
    }
    auto x1 = array_of(hi), x2 = array_of(lo);
    KS_TWO_SAMPLE(x1.view(), 100, x2.view(), 100, d, prob);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(prob, 0.0);

    // A value that is not a number ends the walk with D not a number, never a hang.
    auto n1 = array_of({1, std::nan(""), 3}), n2 = array_of({1.5, 2.5});
    KS_TWO_SAMPLE(n1.view(), 3, n2.view(), 2, d, prob);
    EXPECT_TRUE(std::isnan(d));
}

TEST(EqualDistribution, KolmogorovSmirnovSignificance) {
    EXPECT_EQ(KS_PROBABILITY(0.0), 1.0);  // the series never settles
    EXPECT_NEAR(KS_PROBABILITY(3.0), 2 * std::exp(-18.0), 1e-20);  // two terms: about 3.05E-8
    EXPECT_EQ(KS_PROBABILITY(10.0), 0.0);  // every exponent below -50
}

TEST(EqualDistribution, SamplesOfOneObservationGiveNaN) {
    DescriptiveFixture f;
    auto x1 = array_of({1.0}), x2 = array_of({2.0, 3.0, 5.0});
    double stat = 0, prob = 0;
    T_TEST_EQUAL_VAR(f.s, x1.view(), 1, x2.view(), 3, stat, prob);  // var1 = 0 / 0
    EXPECT_TRUE(std::isnan(stat));
    EXPECT_TRUE(std::isnan(prob));
    F_TEST_VARIANCES(f.s, x1.view(), 1, x2.view(), 3, stat, prob);
    EXPECT_TRUE(std::isnan(prob));
    T_TEST_PAIRED(f.s, x1.view(), x2.view(), 1, stat, prob);  // no degrees of freedom
    EXPECT_TRUE(std::isnan(prob));
}

TEST(HeapSort, SortsInPlaceAndCarriesThePartner) {
    auto one = array_of({4.0});
    HEAP_SORT(1, one.view());
    EXPECT_EQ(one(1), 4.0);
    HEAP_SORT(0, one.view());
    const std::vector<double> v = {5, -1, 3, 3, 0, 9, -7, 3, 2, 2.5, 8};
    auto a = array_of(v);
    HEAP_SORT(11, a.view());
    auto want = v;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(first_n(a, 11), want);
    EXPECT_EQ(a(12), 0.0);  // nothing beyond N

    std::vector<double> keys = {3, 1, 2, 5, 4}, partners = {30, 10, 20, 50, 40};
    auto ra = array_of(keys), rb = array_of(partners);
    HEAP_SORT_PAIRED(5, ra.view(), rb.view());
    EXPECT_EQ(first_n(ra, 5), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first_n(rb, 5), (std::vector<double>{10, 20, 30, 40, 50}));
}

// ---- tests of association ----------------------------------------------------------

TEST(Association, RanksWithTies) {
    auto w = array_of({1, 2, 2, 3});
    double s = 0;
    RANK_WITH_TIES(4, w.view(), s);
    EXPECT_EQ(first_n(w, 4), (std::vector<double>{1, 2.5, 2.5, 4}));
    EXPECT_EQ(s, 6.0);
    auto t = array_of({7, 7, 7});
    RANK_WITH_TIES(3, t.view(), s);
    EXPECT_EQ(first_n(t, 3), (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(s, 24.0);
}

struct Measures {
    double r, prob, z, d, zd, probd, rs, probrs, tau, kz, kprob;
};

Measures measure(Session& s, const std::vector<double>& x, const std::vector<double>& y) {
    auto X = array_of(x), Y = array_of(y);
    Array1<double> w1(MAXOBS), w2(MAXOBS);
    const int n = static_cast<int>(x.size());
    Measures m{};
    PEARSON_CORRELATION(s, X.view(), Y.view(), n, m.r, m.prob, m.z);
    SPEARMAN_CORRELATION(s, X.view(), Y.view(), n, w1.view(), w2.view(), m.d, m.zd, m.probd, m.rs, m.probrs);
    KENDALL_TAU(X.view(), Y.view(), n, m.tau, m.kz, m.kprob);
    EXPECT_EQ(first_n(X, n), x);  // the samples are not changed
    EXPECT_EQ(first_n(Y, n), y);
    return m;
}

TEST(Association, PerfectAssociation) {
    DescriptiveFixture f;
    std::vector<double> x, minus;
    for (int i = 1; i <= 10; ++i) {
        x.push_back(i * 1.5 + std::sin(i));
        minus.push_back(-x.back());
    }
    const Measures up = measure(f.s, x, x);
    EXPECT_NEAR(up.r, 1.0, 1e-15);
    EXPECT_NEAR(up.z, 23.37, 0.01);  // TINY keeps it finite
    EXPECT_EQ(up.prob, 0.0);
    EXPECT_EQ(up.d, 0.0);
    EXPECT_EQ(up.rs, 1.0);
    EXPECT_EQ(up.probrs, 0.0);
    EXPECT_EQ(up.tau, 1.0);
    const Measures down = measure(f.s, x, minus);
    EXPECT_NEAR(down.r, -1.0, 1e-15);
    EXPECT_NEAR(down.z, -23.37, 0.01);
    EXPECT_EQ(down.tau, -1.0);
    EXPECT_EQ(down.rs, -1.0);
    EXPECT_EQ(down.probrs, 0.0);
}

TEST(Association, TiesInTheRanks) {
    DescriptiveFixture f;
    const Measures same = measure(f.s, {1, 1, 1, 2}, {1, 1, 1, 2});  // SF = SG = 24, FAC = 0.36
    EXPECT_EQ(same.d, 0.0);
    EXPECT_NEAR(same.rs, 1.0, 1e-15);
    EXPECT_EQ(same.probrs, 0.0);  // a rounding error beyond 1 does not make t NaN
    const Measures m = measure(f.s, {1, 2, 2, 3, 5, 4}, {2, 1, 3, 3, 4, 6});
    EXPECT_NEAR(m.rs, 0.8088, 5e-5);
}

TEST(Association, DegenerateSamplesGiveNaN) {
    DescriptiveFixture f;
    const Measures flat = measure(f.s, {2, 2, 2, 2}, {1, 3, 2, 4});  // X does not vary
    EXPECT_TRUE(std::isnan(flat.r));
    EXPECT_TRUE(std::isnan(flat.tau));  // no pair untied in X: 0 / 0
    const Measures two = measure(f.s, {1, 2}, {2, 1});  // no degrees of freedom
    EXPECT_TRUE(std::isnan(two.prob));
    EXPECT_EQ(f.shown("PAUSE"), 0);
}

TEST(Association, KendallOverTwoThousandPairsDoesNotOverflow) {
    DescriptiveFixture f;
    std::vector<double> x;
    for (int i = 1; i <= MAXOBS; ++i) x.push_back(i);
    auto X = array_of(x);
    double tau = 0, z = 0, prob = 0;
    KENDALL_TAU(X.view(), X.view(), MAXOBS, tau, z, prob);  // 1999000 squared pairs
    EXPECT_NEAR(tau, 1.0, 1e-7);
    EXPECT_NEAR(z, 3.0 * std::sqrt(2000.0 * 1999.0) / std::sqrt(2.0 * 4005.0), 1e-4);
    EXPECT_EQ(prob, 0.0);
}

// ---- the command -----------------------------------------------------------------

struct Bivariate : DescriptiveFixture {
    Bivariate() {
        load_macro();  // 203 quarters from 1959Q1
    }
    void run(int option, const std::string& answers) {
        answer(answers);
        int opt = option;
        BIVARIATE_ANALYSIS(s, opt);
        last_option = opt;
    }
    bool says(const std::string& text) const { return out.str().find(text) != std::string::npos; }
    std::vector<double> reference(const std::string& kind, const std::vector<std::string>& key) {
        for (const auto& r : testing::reference_lines())
            if (r.kind == kind && r.key == key) return r.values;
        ADD_FAILURE() << kind;
        return {0, 0, 0, 0, 0};
    }
    int last_option = 0;
};

// The lines of a report against the expected ones. An expected line of the form
// "label" + value(x) must be the label, then a G18.4 field holding x to the four digits
// it shows (which a probability from the single-precision log-gamma may move by one in
// the last; a reference below 1E-18 may show as 0). Any other line must be equal.
struct Expected {
    Expected(std::string t) : text(std::move(t)) {}  // NOLINT: a plain line
    Expected(const char* t) : text(t) {}             // NOLINT
    Expected(std::string label, double x) : text(std::move(label)), has_value(true), value(x) {}
    std::string text;
    bool has_value = false;
    double value = 0;
};
Expected value(const std::string& label, double x) { return {label, x}; }

void expect_report(const std::vector<std::string>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Expected& w = want[i];
        if (!w.has_value) {
            EXPECT_EQ(got[i], w.text) << "line " << i + 1;
            continue;
        }
        ASSERT_EQ(got[i].size(), w.text.size() + 18) << "line " << i + 1 << ": " << got[i];
        EXPECT_EQ(got[i].substr(0, w.text.size()), w.text) << "line " << i + 1;
        const std::string field = got[i].substr(w.text.size());
        EXPECT_TRUE(field.ends_with("    ") || field.find('E') != std::string::npos) << field;
        EXPECT_TRUE(testing::close_to(std::stod(field), w.value, 6e-4, 1e-18)) << "line " << i + 1 << ": " << field;
    }
}

TEST(BivariateReport, EqualDistributionOverPeriodsOfEqualLength) {
    Bivariate f;
    f.run(1, "TBILRATE\n196001\n197904\nINFL\n196001\n197904\n");
    const std::vector<std::string> key = {"TBILRATE", "5", "84", "INFL", "5", "84"};
    const auto tp = f.reference("ttest_pooled", key), tw = f.reference("ttest_welch", key),
               tr = f.reference("ttest_paired", key), ft = f.reference("ftest", key), ks = f.reference("ks", key);
    const std::vector<Expected> want = {
        " ", "", "", std::string(65, '*'),
        "          TESTS OF THE DISTRIBUTIONS OF TBILRATE AND INFL    ",
        std::string(65, '*'),
        " ",
        value(" STUDENT T TEST OF THE DIFFERENCE IN MEANS = ", tp[0]),
        " WITH THE ASSUMPTION OF THE SAME VARIANCES ",
        value(" IMPLIED PROBABILITY IS ", tp[1]), "", "",
        value(" STUDENT T TEST OF THE DIFFERENCE IN MEANS = ", tw[0]),
        " WITH THE ASSUMPTION OF DIFFERENT VARIANCES ",
        value(" IMPLIED PROBABILITY IS ", tw[1]), "", "",
        value(" STUDENT T TEST OF THE DIFFERENCE IN MEANS = ", tr[0]),
        " FOR PAIRED DATA                         ",
        value(" IMPLIED PROBABILITY IS ", tr[1]), "", "",
        value(" F TEST OF THE DIFFERENCE IN VARIANCE      = ", ft[0]),
        value(" IMPLIED PROBABILITY IS ", ft[1]), "", "",
        value(" KOLMOGOROV-SMIRNOV TEST  D      = ", ks[0]),
        " NULL THAT THE TWO SERIES COME FROM ONE DISTRIBUTION",
        value(" IMPLIED PROBABILITY IS ", ks[1]), "", "",
    };
    expect_report(lines_of(f.results_file()), want);
    EXPECT_EQ(f.windows_shown("BIVARIATE ANALYSIS"), 1);
    EXPECT_EQ(f.last_option, 3);
    EXPECT_EQ(f.s.HELP_FILE, "BVAR.HLP");
    EXPECT_EQ(f.s.NS, 5);  // the first series' period
    EXPECT_EQ(f.s.NF, 84);
}

TEST(BivariateReport, PeriodsOfDifferentLengthLeaveOutThePairedTest) {
    Bivariate f;
    f.run(1, "INFL\n196001\n198404\nINFL\n198501\n200903\n");
    const std::string r = f.results_file();
    EXPECT_EQ(r.find("FOR PAIRED DATA"), std::string::npos);
    const std::vector<std::string> key = {"INFL", "5", "104", "INFL", "105", "203"};
    EXPECT_NE(r.find(" F TEST OF THE DIFFERENCE IN VARIANCE      = " + edit_G(f.reference("ftest", key)[0], 18, 4)), std::string::npos);
    EXPECT_NE(r.find(" KOLMOGOROV-SMIRNOV TEST  D      = " + edit_G(f.reference("ks", key)[0], 18, 4)), std::string::npos);
}

TEST(BivariateReport, AssociationOverOnePeriod) {
    Bivariate f;
    f.s.TSS = -1;
    f.run(2, "REALGDP\n195901\n200903\nREALINV\n");  // no second period is asked
    EXPECT_EQ(f.shown("set dates"), 1);
    const std::vector<std::string> key = {"REALGDP", "1", "203", "REALINV", "1", "203"};
    const auto p = f.reference("pearson", key), sp = f.reference("spearman", key), k = f.reference("kendall", key);
    const std::vector<Expected> want = {
        " ", "", "", std::string(70, '*'),
        "          TESTS OF ASSOCIATION BETWEEN REALGDP  AND REALINV ",
        std::string(70, '*'),
        " ", "",
        " LINEAR CORRELATION ANALYSIS",
        value(" CORRELATION COEFFICIENT = ", p[0]),
        value(" IMPLIED PROBABILITY IS ", p[1]),  // 3E-138: 0, below the incomplete beta's window
        value(" FISHERS Z STATISTIC = ", p[2]),
        " ", "",
        " SPEARMAN RANK-ORDER PROCEDURE  ",
        value(" SUM OF SQUARED DIFFERENCES OF RANKS = ", sp[0]),
        value(" NO. OF S.D. THIS DEVIATES FROM THE NULL = ", sp[1]),
        value(" TWO-TAILED SIGNIFICANCE LEVEL = ", sp[2]),
        value(" SPEARMAN RANK CORRELATION = ", sp[3]),
        value(" TWO-TAILED SIGNIFICANCE LEVEL = ", sp[4]),
        " ", "",
        " KENDALLS TAU ANALYSIS         ",
        value(" KENDALLS TAU         = ", k[0]),
        value(" NO. OF S.D. THIS DEVIATES FROM ZERO = ", k[1]),
        value(" TWO-TAILED SIGNIFICANCE LEVEL = ", k[2]),
    };
    expect_report(lines_of(f.results_file()), want);
    EXPECT_EQ(f.s.TSS, sp[0]);  // the Spearman sum of squared rank differences
}

TEST(BivariateReport, OneObservationPrintsNaN) {
    Bivariate f;
    f.run(1, "CPI\n195901\n195901\nREALGDP\n195901\n195904\n");
    const std::string r = f.results_file();
    EXPECT_NE(r.find(" STUDENT T TEST OF THE DIFFERENCE IN MEANS =                NaN"), std::string::npos) << r;
    EXPECT_NE(r.find(" KOLMOGOROV-SMIRNOV TEST  D      = "), std::string::npos);
}

TEST(BivariateDialog, NamesAreOfferedAgainAndUnknownNamesEndTheCommand) {
    Bivariate f;
    f.run(1, "UNEMP\n196001\n196004\nCPI\n196101\n196104\n");
    f.run(2, "\n196001\n196004\n\n");  // empty answers keep the names offered
    EXPECT_TRUE(f.says("  [UNEMP]"));
    EXPECT_TRUE(f.says("  [CPI]"));
    EXPECT_NE(f.results_file().find("TESTS OF ASSOCIATION BETWEEN UNEMP    AND CPI"), std::string::npos);

    // An unknown name (letter case counts) is said after every question, with no report.
    f.run(1, "cpi\n196001\n196004\nUNEMP\n196001\n196004\n");
    EXPECT_EQ(f.shown("set dates"), 2);
    EXPECT_EQ(f.windows_shown("Bivariate Analysis"), 1);
    EXPECT_TRUE(f.says("INVALID VARIABLE NAME"));
    EXPECT_EQ(f.windows_shown("BIVARIATE ANALYSIS"), 0);
    EXPECT_EQ(f.last_option, 1);
    // Cancel in a name dialog gives blanks, which name nothing.
    f.run(2, "!cancel\n196001\n196004\nCPI\n");
    EXPECT_TRUE(f.says("INVALID VARIABLE NAME"));
}

TEST(BivariateDialog, PeriodsAreCheckedAndABlankDateLeaves) {
    Bivariate f;
    f.run(1, "UNEMP\n195801\n196004\n196001\n196004\nCPI\n200901\n201004\n!clear\n\n");
    EXPECT_EQ(f.shown("set dates"), 4);
    EXPECT_TRUE(f.says("THE PERIOD MUST LIE WITHIN THE DATA HELD,"));
    EXPECT_EQ(f.windows_shown("BIVARIATE ANALYSIS"), 0);  // left at the second period
    f.run(3, "");  // option 3 returns at once
    EXPECT_EQ(f.shown("Bivariate Analysis"), 0);
}

TEST(BivariateDialog, TheMenuThatNoCommandCalls) {
    DescriptiveFixture f("CORRELATION\n");
    int option = 1;
    BIVARIATE_MENU(f.s, option);
    EXPECT_EQ(option, 2);
    EXPECT_EQ(f.shown("Biv. Analysis"), 1);
    f.answer("!cancel\n");
    BIVARIATE_MENU(f.s, option);
    EXPECT_EQ(option, 3);
}

}  // namespace
}  // namespace velta
