// Scripted sessions of menu 38 through the velta binary: a standard and a stochastic
// model estimated in one visit, then the regression menu; a collinear list and a
// missing value refused with their messages.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

// One model of menu 38: sample, dependent, constant, model, list, END.
std::string model(int which, const std::string& add) {
    return "190002\n194108\nY\n1\n" + std::to_string(which) + "\nADD\n" + add + "\n\n\nEND\n\n\n\n";
}

// The final pass without graph and with the menus' defaults; the smoother likewise.
std::string final_pass(int which) {
    return which == 2 ? "2\n\n2\n\n" : "2\n\n";
}

TEST(GarchSession, StandardThenStochasticThenTheRegressionMenu) {
    auto r = run_velta(fresh_dir("e2e-garch"), start_with_sim500() + "38\n" + model(1, "X X2(-1)") + final_pass(1) +
                                                   "1\n" +  // ESTIMATE ANOTHER GARCH-M MODEL
                                                   model(2, "X(-1)") + final_pass(2) +
                                                   "2\n"              // RETURN TO MAIN WINDOW
                                                   "30\n2\n6\n"       // regression: adapt, close
                                                   "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.output_file();
    EXPECT_EQ(count_of(out, "LOG LIKELIHOOD FUNCTION  ="), 2);
    EXPECT_EQ(count_of(out, "****** STOCHASTIC GARCH-M MODEL ******"), 1);
    EXPECT_NE(out.find("           X       ( -1)"), std::string::npos);
    EXPECT_NE(out.find("           VAR Q   (  0)"), std::string::npos);
    // The results window "GARCH RESULTS" shows the report with the prediction table,
    // twice; the stochastic model's smoother its own windows.
    EXPECT_EQ(count_of(r.out, "=== window \"GARCH RESULTS\" ==="), 2);
    const auto last = r.out.rfind("=== window \"GARCH RESULTS\" ===");
    EXPECT_LT(r.out.find("****** STOCHASTIC GARCH-M MODEL ******", last), r.out.find("LOG LIKELIHOOD FUNCTION  =", last));
    EXPECT_LT(r.out.find("LOG LIKELIHOOD FUNCTION  =", last), r.out.find(" PERIOD  EQUATION RESIDUAL", last));
    EXPECT_EQ(count_of(r.out, "=== window \"GARCH RESIDUAL ANALYSIS\" ==="), 2);
    EXPECT_EQ(count_of(r.out, "=== window \"SMOOTHED RESULTS\" ==="), 2);
    EXPECT_EQ(count_of(r.out, "ESTIMATE ANOTHER GARCH-M MODEL"), 2);
    // After the model "adapt" has nothing to adapt.
    EXPECT_NE(r.out.find("YOU MUST FIRST START A NEW REGRESSION"), std::string::npos);
}

TEST(GarchSession, StochasticModelStoresThroughBothMenus) {
    // Final pass: graph the variance (continue at the graph), store it as HV; options:
    // store the residuals as RES, continue. Smoother: no graph; store the smoothed
    // fitted values as SFIT, continue.
    auto r = run_velta(fresh_dir("e2e-garch"), start_with_sim500() + "38\n" + model(2, "X") +
                                                   "1\n\n1\nHV\n" + "1\nRES\n7\n" + "2\n" + "2\nSFIT\n5\n" +
                                                   "2\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"HV", "RES", "SFIT"}) EXPECT_NE(r.out.find(name), std::string::npos) << name;
    EXPECT_NE(r.out.find("=== window \"SMOOTHED RESULTS\" ==="), std::string::npos);
    // The variance graph's records: free format, h(t|t) over NS+5..NF.
    const std::string dump = without_cr(slurp(r.work_dir / "DUMP1"));
    EXPECT_EQ(dump.rfind("           12\n GRAPH OF THE CONDITIONAL VARIANCE\n          494\n            1\nVARIANCE\n"
                         "       190007\n       194108\n",
                         0),
              0u)
        << dump.substr(0, 200);
    EXPECT_EQ(count_of(dump, "\n"), 7 + 494);
}

TEST(GarchSession, ACollinearListIsRefusedBeforeEstimation) {
    // Refused, back at the main menu; the same data then give an estimate.
    auto r = run_velta(fresh_dir("e2e-garch"),
                       start_with_sim500() + "38\n" + model(1, "X X") + "38\n" + model(1, "X") + final_pass(1) + "2\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto refused = r.out.find("SINGULAR MOMENT MATRIX: REGRESSOR X");
    ASSERT_NE(refused, std::string::npos);
    EXPECT_EQ(r.out.rfind("MAXIMISING THE LIKELIHOOD FUNCTION", refused), std::string::npos);
    const std::string out = r.output_file();
    EXPECT_EQ(count_of(out, "VALUES OF X BEFORE DFP"), 1);
    EXPECT_EQ(count_of(out, "LOG LIKELIHOOD FUNCTION  ="), 1);
}

// Persistent volatility (tests/fixtures/garch/persistent.dat): the standard model of a
// series with persistence 0.999 reaches the maximum that scipy finds (it used to stop
// at c1 + c2 = 0.99999, 35 below it, with t-ratios of 3.5E6 and no warning); on a ridge
// the report says that the maximum is not identified; a stochastic model that ends
// short of the maximum says that its gradient is not small.
TEST(GarchSession, PersistentVolatilityEndsAtTheMaximumOrSaysSo) {
    const auto one = [](const std::string& dep, int which) {
        return "190001\n206608\n" + dep + "\n1\n" + std::to_string(which) + "\nEND\n\n\n\n" + final_pass(which);
    };
    auto r = run_velta(fresh_dir("e2e-garch"), start_reading("12", "190001", test_path("fixtures/garch/persistent.dat")) +
                                                   "38\n" + one("P0999S1", 1) + "1\n" + one("P0800S2", 1) + "1\n" +
                                                   one("P0900S3", 2) + "2\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.output_file();
    ASSERT_EQ(count_of(out, "LOG LIKELIHOOD FUNCTION  ="), 3);
    // The reference maximum of the first series (garch_persistent.txt): -1647.32921923.
    const std::string key = "LOG LIKELIHOOD FUNCTION  =  ";
    const double LL = std::stod(out.substr(out.find(key) + key.size(), 18));
    EXPECT_NEAR(LL, -1647.32921923, 1647.33 * 1e-6);
    const auto second = out.find("NUMBER OF RHS VARIABLES", out.find(key));
    const auto third = out.find("NUMBER OF RHS VARIABLES", second + 1);
    const std::string first_model = out.substr(0, second), second_model = out.substr(second, third - second),
                      third_model = out.substr(third);
    for (const char* line : {"THE GRADIENT AT THE SOLUTION IS NOT SMALL", "THE MAXIMUM IS NOT IDENTIFIED", "E+07"})
        EXPECT_EQ(first_model.find(line), std::string::npos) << line;
    EXPECT_NE(second_model.find(" THE MAXIMUM IS NOT IDENTIFIED: THE LIKELIHOOD DOES NOT FALL AS GARC.ERR GOES TO 0 "
                                "AND DELTA GROWS\n1"),
              std::string::npos);
    EXPECT_NE(third_model.find(" THE GRADIENT AT THE SOLUTION IS NOT SMALL: THE ESTIMATES MAY NOT BE AT A MAXIMUM\n"),
              std::string::npos);
    // They are report lines, which the results window shows too.
    EXPECT_NE(r.out.find("THE MAXIMUM IS NOT IDENTIFIED"), std::string::npos);
    EXPECT_NE(r.out.find("THE GRADIENT AT THE SOLUTION IS NOT SMALL"), std::string::npos);
}

TEST(GarchSession, AMissingValueInTheSampleIsNamed) {
    const fs::path dir = fresh_dir("e2e-garch");
    {
        std::ofstream f(dir / "gap.dat", std::ios::binary);
        f << "    1Y         0 190001 190012\n";
        f << " 1.0 2.0 1.5 0.5 1.2 9.0E30 0.7 1.1 1.9 0.4 1.3 0.8\n";
        f << "    2X         0 190001 190012\n";
        f << " 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2\n";
    }
    auto r = run_velta(dir, start_reading("12", "190001", (dir / "gap.dat").string()) + "38\n190001\n190012\nY\n1\n1\nADD\nX\n\n\nEND\n\n\n\n" +
                                "quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("MISSING VALUE OF Y AT 190006"), std::string::npos);
    EXPECT_EQ(r.out.find("MAXIMISING THE LIKELIHOOD FUNCTION"), std::string::npos);
}

TEST(GarchSession, AVarianceConstantUpToRoundingIsSaidNotToVary) {
    // White noise (tests/fixtures/garch/simulate_white_noise.py): the stochastic model finds
    // no ARCH term, and the variance it graphs moves only in its 14th digit.
    auto r = run_velta(fresh_dir("e2e-garch"),
                       start_reading("4", "197001", test_path("fixtures/garch/noise200.dat")) +
                           "38\n197001\n201904\nY\n2\n1\n\n\n\n\n"  // the list as it stands: CNST
                           "1\n\n2\n\n2\nquit\n");               // graph the variance; no more
    ASSERT_EQ(r.status, 0) << r.err;
    const auto graph = r.out.find("? list 1: 1\n", r.out.find("1: GRAPH THE VARIANCE\n"));
    ASSERT_NE(graph, std::string::npos);
    EXPECT_EQ(r.out.find("--- window \"OOOOPS\" ---\n  DATA DOES NOT VARY\n  GRAPH WILL NOT BE PRODUCED\n"
                         "  THE VALUES SPAN ",
                         graph),
              r.out.find("--- window", graph));
    EXPECT_EQ(r.out.find("GRAPH OF THE CONDITIONAL VARIANCE\" drawn to"), std::string::npos);
}

}  // namespace
}  // namespace velta
