// The sample checks the likelihood models share: what counts as a usable value, the
// first unusable one in period order, a series that does not vary, and the shortest
// sample whose likelihood outnumbers its parameters and scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/sample_check.hpp"
#include "shell_fixture.hpp"

namespace velta {
namespace {

using testing::ShellFixture;

TEST(SampleCheck, UnusableValuesAreFoundInPeriodOrderAndNamed) {
    ShellFixture f;
    f.calendar(100, 0, 1);
    f.s.NVAR = 2;
    f.s.VAR_NAMES(1) = "Y";
    f.s.VAR_NAMES(2) = "X";
    for (int t = 1; t <= 10; ++t) f.s.DATA_X(1, t) = f.s.DATA_X(2, t) = t;
    const std::vector<SeriesAtLag> series{{1, 0}, {2, -1}};
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(unusable_value(f.s, series, 2, 10));
    struct Case {
        int col, t;
        double v;
        const char* says;
    } cases[] = {
        {2, 4, nan, "MISSING VALUE OF X(-1) AT 5 (NOT A NUMBER)"},  // X(-1) at 5 reads X at 4
        {1, 6, -inf, "MISSING VALUE OF Y AT 6 (INFINITE)"},
        {1, 6, MISSING_VALUE, "MISSING VALUE OF Y AT 6"},
        {1, 6, 8.1e30, "MISSING VALUE OF Y AT 6"},
    };
    for (const Case& c : cases) {
        const double kept = f.s.DATA_X(c.col, c.t);
        f.s.DATA_X(c.col, c.t) = c.v;
        f.s.DATA_X(1, 9) = nan;  // a later period is not the first
        const SampleRefusal why = unusable_value(f.s, series, 2, 10);
        ASSERT_TRUE(why) << c.says;
        EXPECT_EQ(why->front(), c.says);
        f.s.DATA_X(c.col, c.t) = kept;
        f.s.DATA_X(1, 9) = 9;
    }
    EXPECT_TRUE(is_usable_value(8.0e30) && is_usable_value(-9.0e30));
    // A lag that reaches before observation 1 is left to the caller's lag check.
    EXPECT_FALSE(unusable_value(f.s, series, 1, 10));
}

TEST(SampleCheck, ASeriesThatDoesNotVary) {
    ShellFixture f;
    f.calendar(100, 0, 1);
    f.s.VAR_NAMES(1) = "Y";
    for (int t = 1; t <= 5; ++t) f.s.DATA_X(1, t) = 0.0;
    EXPECT_TRUE(does_not_vary(f.s, "THE DEPENDENT VARIABLE", 1, 1, 5));
    f.s.DATA_X(1, 5) = 1e-300;
    EXPECT_FALSE(does_not_vary(f.s, "THE DEPENDENT VARIABLE", 1, 1, 5));
    EXPECT_TRUE(does_not_vary(f.s, "THE DEPENDENT VARIABLE", 1, 1, 4));
}

TEST(SampleCheck, TheLikelihoodMustOutnumberTheParametersAndTheScale) {
    ShellFixture f;
    f.calendar(100, 0, 1);
    struct Case {
        int t_first, last, per_period, npar;
        bool refused;
    } cases[] = {
        {6, 7, 1, 1, false},   // two periods for one parameter and the scale
        {6, 6, 1, 1, true},
        {6, 5, 1, 1, true},    // no period at all
        {6, 10, 1, 5, true},
        {6, 11, 1, 5, false},
        {6, 7, 3, 5, false},   // 6 values in two periods of three
        {6, 6, 3, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(too_few_periods(f.s, c.t_first, c.last, c.per_period, c.npar, 1)), c.refused)
            << c.t_first << ".." << c.last << " x" << c.per_period << " for " << c.npar;
}

}  // namespace
}  // namespace velta
