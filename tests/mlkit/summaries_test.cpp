// RESID_MOMENTS, ACF_BOX_LJUNG and the summary block: the defined cases and the layout.
#include <gtest/gtest.h>

#include <cmath>

#include "mlkit_fixture.hpp"

namespace velta::testing {
namespace {

using namespace mlkit;

struct Summaries : MlkitFixture {};

TEST(ResidMoments, DivisorPerProfileAndStretchIndependentOfPosition) {
    Array1<double> X(200, 0.0);
    for (int t = 1; t <= 5; ++t) X(t) = X(100 + t) = t;
    struct Case {
        const Profile* prof;
        int first, last;
        double var;
    };
    const Case cases[] = {
        {&STATE_SPACE_PROFILE, 1, 5, 2.0},
        {&GARCH_PROFILE, 1, 5, 2.5},
        {&TVP_PROFILE, 101, 105, 2.5},
        {&STATE_SPACE_PROFILE, 101, 105, 2.0},
    };
    for (const Case& c : cases) {
        double mean, sdev, skew, curt, bj;
        RESID_MOMENTS(*c.prof, X.view(), c.first, c.last, mean, sdev, skew, curt, bj);
        EXPECT_EQ(mean, 3.0);
        EXPECT_EQ(sdev, std::sqrt(c.var));
        EXPECT_EQ(skew, 0.0);
        // S4 = 34, n = 5: CURT = 34 / (5 var^2) - 3.
        EXPECT_DOUBLE_EQ(curt, 34.0 / (5.0 * c.var * c.var) - 3.0);
        EXPECT_DOUBLE_EQ(bj, 5.0 * curt * curt / 24.0);
    }
}

TEST(ResidMoments, ConstantSeriesAndNonPositiveLast) {
    Array1<double> X(10, 4.0);
    double mean = 1, sdev = 1, skew = 1, curt = 1, bj = 1;
    RESID_MOMENTS(GARCH_PROFILE, X.view(), 1, 10, mean, sdev, skew, curt, bj);
    EXPECT_EQ(mean, 4.0);
    EXPECT_EQ(sdev, 0.0);
    EXPECT_EQ(skew, 0.0);
    EXPECT_EQ(curt, 0.0);
    EXPECT_EQ(bj, 0.0);
    double m2 = 7, s2 = 7, k2 = 7, c2 = 7, b2 = 7;
    RESID_MOMENTS(GARCH_PROFILE, X.view(), -3, 0, m2, s2, k2, c2, b2);
    EXPECT_EQ(m2 + s2 + k2 + c2 + b2, 35.0);  // untouched
    RESID_MOMENTS(GARCH_PROFILE, X.view(), 5, 11, m2, s2, k2, c2, b2);  // beyond X
    EXPECT_TRUE(std::isnan(m2));
}

TEST_F(Summaries, AutocorrelationsNeedSixteenObservations) {
    Array1<double> X(40, 0.0);
    for (int t = 1; t <= 40; ++t) X(t) = std::sin(0.7 * t) + 0.01 * t;
    const std::string heading = "\r\n      AUTOCORRELATION FUNCTION , BOX PIERCE ,AND LJUNG BOX STATISTIC \r\n      " +
                                std::string(62, '_') + "\r\n";
    ACF_BOX_LJUNG(s, 1, 15, X.view());
    EXPECT_EQ(results_file(), heading);
    ACF_BOX_LJUNG(s, 3, 2, X.view());  // empty stretch
    EXPECT_EQ(results_file(), heading + heading);
    ACF_BOX_LJUNG(s, 5, 20, X.view());  // exactly 16: both blocks, lag 16 undefined
    const std::string res = results_file();
    EXPECT_EQ(count(res, " LAG "), 2);
    EXPECT_EQ(count(res, "     NaN"), 3);

    const Autocorrelations a = autocorrelations(X.view(), 1, 40, 0.3, 40.0, 12.0, 16);
    for (std::size_t k = 1; k < 16; ++k) {
        EXPECT_GE(a.box_pierce[k], a.box_pierce[k - 1]);
        EXPECT_GE(a.ljung_box[k], a.ljung_box[k - 1]);
    }
}

// A series without variation about the mean taken has no autocorrelations (each would be
// 0 / 0): one line says so in place of the rows. The regression report takes its
// residuals about 0, so there a constant series that is not zero keeps its rows.
TEST_F(Summaries, ASeriesThatDoesNotVaryGetsALineInPlaceOfItsAutocorrelationRows) {
    const std::string heading = "\r\n      AUTOCORRELATION FUNCTION , BOX PIERCE ,AND LJUNG BOX STATISTIC \r\n      " +
                                std::string(62, '_') + "\r\n";
    const struct {
        double value;
        const char* says;
    } cases[] = {{0.0, "ZERO"}, {-2.5, "CONSTANT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const Array1<double> X(40, c.value);
        const std::string line =
            std::string("\r\n      THE SERIES IS ") + c.says + ": ITS AUTOCORRELATIONS ARE NOT DEFINED\r\n";
        std::string before = results_file();
        ACF_BOX_LJUNG(s, 3, 30, X.view());
        EXPECT_EQ(results_file().substr(before.size()), heading + line);

        before = results_file();
        const double about_zero = central_sums(X.view(), 1, 40, 0.0).s2;
        write_autocorrelation_blocks(s, autocorrelations(X.view(), 1, 40, 0.0, 40.0, about_zero, 12));
        const std::string rows = results_file().substr(before.size());
        if (c.value == 0.0) EXPECT_EQ(rows, line);
        else EXPECT_EQ(count(rows, " LAG "), 2) << rows;
    }
}

}  // namespace
}  // namespace velta::testing

namespace velta::testing {
namespace {

// The series of the reference script (an AR(1) of e(t) = ((t * 7919) mod 2003) / 2003
// - 0.5), observations 7..23, and its square as the squared scaled residuals.
// The blocks are golden text, checked line by line against the layout of each use;
// their numbers are checked against statsmodels and scipy in reference_test.cpp.
TEST_F(Summaries, EveryUseWritesItsBlock) {
    Array1<double> x(400), sq(400);
    double prev = 0.0;
    for (long t = 1; t <= 400; ++t) {
        prev = 0.6 * prev + (static_cast<double>((t * 7919) % 2003) / 2003.0 - 0.5);
        x(t) = prev;
        sq(t) = prev * prev;
    }
    const struct {
        SummaryUse use;
        const char* file;
    } uses[] = {
        {SummaryUse::GarchFinal, "garch_final"},         {SummaryUse::GarchSmoother, "garch_smoother"},
        {SummaryUse::TvpFinal, "tvp_final"},             {SummaryUse::TvpSmoother, "tvp_smoother"},
        {SummaryUse::StateSpaceFinal, "ss_final"},       {SummaryUse::StateSpaceSmoother, "ss_smoother"},
    };
    SummaryExtras extras;
    extras.first = 0.0123456;
    extras.second = 17.25;
    extras.series = 2;
    extras.squared_scaled = sq.view();
    for (const auto& u : uses) {
        SCOPED_TRACE(u.file);
        const std::string before = results_file();
        residual_summary(s, u.use, x.view(), 7, 23, extras);
        const std::string block = results_file().substr(before.size());
        const std::string path = test_path(std::string("fixtures/mlkit/summary_") + u.file + ".txt");
        EXPECT_EQ(block, slurp(path));
    }
}

}  // namespace
}  // namespace velta::testing
