// The set-up dialogs of TVP_MAIN driven by scripts: what leads on, what is asked again,
// what is refused, and the start values it hands to the estimation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/abandon.hpp"
#include "tvp/tvp.hpp"
#include "tvp_fixture.hpp"

namespace velta {
namespace {

using testing::TvpFixture;

const std::string END_LIST = "END\n\n\n\n";
std::string add(const std::string& names) { return "ADD\n" + names + "\n\n\n"; }
std::string del(const std::string& names) { return "DEL\n" + names + "\n\n\n"; }

// Undated data, 1200 observations: Y and ten regressors X1..X10.
struct SetupFixture : TvpFixture {
    explicit SetupFixture(double scale = 1.0) {
        calendar(100, 0, 1);
        for (int v = 1; v <= 10; ++v) {
            std::vector<double> x;
            for (int t = 1; t <= 1200; ++t) x.push_back(scale * (1.0 + 0.1 * std::sin(0.37 * t * v + v)));
            add_series("X" + std::to_string(v), x);
        }
        std::vector<double> y;
        for (int t = 1; t <= 1200; ++t) y.push_back(2.0 + std::cos(0.11 * t) + 0.01 * ((t * 7919) % 13));
        add_series("Y", y);
    }
    void run(const std::string& script) {
        answer(script);
        try {
            TVP_MAIN(s);
        } catch (const InputEnded& e) {
            const std::string t = out.str();
            FAIL() << "input ended while " << e.where << " was waiting\n" << t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
        }
    }
    bool said(const std::string& text) const { return out.str().find(text) != std::string::npos; }
};

TEST(TvpSetup, SampleEndingAtObservation1000IsAskedAgainAndBlankDatesLeave) {
    SetupFixture f;
    f.run("1\n1000\n"      // refused: the opening message and the dates again
          "1000\n1100\n"   // refused
          "999\n1001\n"    // accepted
          "!cancel\n");    // Cancel at the stochastic constant: no report
    EXPECT_EQ(f.shown("KALMAN FILTER"), 3);
    EXPECT_EQ(f.s.NS, 999);
    EXPECT_EQ(f.s.NF, 1001);
    EXPECT_FALSE(f.said("STOCHASTIC REGRESSION\n *****"));
    f.run("0\n0\n");  // a first date of 0 leaves
    EXPECT_EQ(f.shown("KALMAN FILTER"), 1);
}

TEST(TvpSetup, ListsFindTheirNamesAndDeleteByLag) {
    SetupFixture f;
    // Too short a sample for the model stops before the start regression, so the lists
    // can be inspected.
    f.run("1\n6\n2\nY\n" + add("CNST X1(-1) X1") + del("X1(-1)") + END_LIST +
          "2\n"  // no deterministic constant
          + add("CNST X2") + END_LIST + "2\n");
    EXPECT_TRUE(f.said("VARIABLE NAME NOT FOUND IN VARIABLE LIST"));  // CNST in the fixed list
    EXPECT_TRUE(f.said("THE SAMPLE IS TOO SHORT FOR THIS MODEL"));
    EXPECT_EQ(f.s.REG_VAR(1), CNST_COL);
    EXPECT_EQ(f.s.REG_VAR(2), 1);  // X1 at lag 0 is what remains
    EXPECT_EQ(f.s.REG_LAG(2), 0);
    EXPECT_EQ(f.s.FIXED_VAR()(1), 2);
    EXPECT_EQ(f.s.REG_VAR(3), 2);
    EXPECT_EQ(f.s.REG_VAR(4), f.s.DEPVAR);
}

TEST(TvpSetup, ATrendWhoseLevelWasDeletedIsRefused) {
    SetupFixture f;
    f.run("1\n200\n1\n1\nY\n" + del("CNST") + END_LIST + add("X1") + END_LIST + "2\n");
    EXPECT_TRUE(f.said("THE STOCHASTIC TREND NEEDS A STOCHASTIC LEVEL"));
    EXPECT_FALSE(f.said("DETERMINISTIC REGRESSION BY OLS"));
}

TEST(TvpSetup, TheDeterministicConstantIsNotAnEleventhParameter) {
    SetupFixture f;
    f.run("1\n8\n2\nY\n" + add("X1 X2 X3 X4 X5 X6 X7 X8") + add("X9 X10") + add("X1(-1)") + END_LIST +
          "1\n" + END_LIST + "2\n");
    EXPECT_TRUE(f.said("MAXIMUM NUMBER OF VARIABLES EXCEEDED"));
    EXPECT_TRUE(f.said("THE CONSTANT IS NOT INCLUDED"));
    EXPECT_EQ(f.s.NREG, 10);  // ten stochastic entries, no fixed one
}

TEST(TvpSetup, SingularStartRegressionIsRefusedBeforeTheOptimisation) {
    SetupFixture f;
    EXPECT_THROW(f.run("1\n200\n2\nY\n" + add("CNST X1") + END_LIST + "1\n" + END_LIST), CommandAbandoned);
    EXPECT_FALSE(f.said("VALUES OF X BEFORE DFP"));
}

TEST(TvpSetup, PenalisedStartValuesAreNotOptimised) {
    // Regressors of magnitude 1e6: the start values (X'X)^-1 (i,i) are tiny, and the
    // covariance update loses its positive prediction variances.
    SetupFixture f(1.0e6);
    try {
        f.run("1\n300\n2\nY\n" + add("X1 X2 X3") + END_LIST + "2\n" + END_LIST);
        FAIL() << "the estimation ran";
    } catch (const CommandAbandoned& a) {
        ASSERT_EQ(a.lines.size(), 2u);
        EXPECT_EQ(a.lines[0], "THE LIKELIHOOD CANNOT BE FORMED AT THE START VALUES");
        EXPECT_NE(a.lines[1].find("PREDICTION VARIANCE NOT POSITIVE AT"), std::string::npos);
    }
}

TEST(TvpSetup, StartValuesSplitTheConstantWithATrend) {
    SetupFixture f;
    // From observation 1 the lag of X2(-1) reads observation 0: refused when it is added,
    // in dates (the undated calendar counts from 1).
    const std::string lists = "1\n1\nY\n" + add("X1") + END_LIST + add("X2(-1)") + END_LIST;
    EXPECT_THROW(f.run("1\n200\n1\n1\nY\n" + add("X1") + END_LIST + add("X2(-1)") + "!close\n"), CommandLeft);
    EXPECT_TRUE(f.said("  X2(-1) IS NOT ADDED: AT THE SAMPLE START 1\n  IT READS 0, BEFORE THE DATA START AT 1\n"));
    f.run("2\n200\n" + lists + "2\n8\n2\n2\n2\n2\n");
    auto& st = f.st();
    EXPECT_EQ(st.TVP_PNAME(1), "CNST");
    EXPECT_EQ(st.TVP_PNAME(2), "TREND");
    EXPECT_EQ(st.TVP_PNAME(3), "X1");
    EXPECT_EQ(st.TVP_PNAME(4), "X2");
    EXPECT_EQ(f.s.STOCH_TREND(), 1);
    EXPECT_EQ(f.s.NLEAD_PAR(), 0);
    EXPECT_TRUE(f.said("FIXED EQUATION PARAMETERS"));
    EXPECT_TRUE(f.said("X2      (-1)"));
}

}  // namespace
}  // namespace velta
