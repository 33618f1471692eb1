// Scripted sessions of the time-varying parameter regression through the velta binary:
// the Nile local level from estimation to forecast with its stores, graphs and files;
// a regression with a stochastic trend and a lagged fixed regressor; a Cancel at the
// first question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string END_LIST = "END\n\n\n\n";

TEST(TvpSession, NileFromEstimateToForecastWithStoresAndGraphs) {
    const std::string script = start_with_nile() +
                               "34\n1\n100\n"      // the whole sample
                               "1\n2\nNILE\n"      // stochastic constant, no trend
                               + END_LIST + END_LIST +
                               "1\n\n1\nLEVEL\n"   // graph the path, store it
                               "1\nRES\n4\n\n8\n"  // store the residuals, graph the fit
                               "1\n1\n\n1\nSLEVEL\n5\n"  // smooth: graph and store the path
                               "1\n0.5\n2\n8\n2\n5\n2\n"  // a path weight of 0.5
                               "1\n110\n1\nFCST\n2\n\n3\n"  // forecast to 110, store, graph
                               "2\n"                        // no other model
                               "23\n1\n3\nquit\n";          // the data list
    auto r = run_velta(fresh_dir("e2e-tvp"), script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.output_file();

    // The estimate: the log-likelihood at the reference optimum (F = 477.2730163).
    EXPECT_NE(out.find("LOG LIKELIHOOD FUNCTION  =         -477.273016"), std::string::npos);
    EXPECT_NE(out.find("                     CNST          0.10114"), std::string::npos);
    EXPECT_NE(out.find("VARIANCE OF THE MEASUREMENT EQU. ="), std::string::npos);
    EXPECT_EQ(count_of(out, "SMOOTHED RESIDUAL ANALYSIS"), 2);  // after the estimate and after the weight
    EXPECT_NE(out.find("IMPOSED SCALING FACTOR ON THE ML HYPER PARAMETERS OF"), std::string::npos);
    EXPECT_NE(out.find("1FORECAST PROCEDURE"), std::string::npos);
    EXPECT_EQ(count_of(out, "\n          1"), 10);  // forecast records 101..110 (date code in I12)

    // The work files: one covariance record, the last graph, the forecast report.
    const std::string covar = without_cr(slurp(r.work_dir / "COVAR.TIM"));
    EXPECT_EQ(count_of(covar, "\n"), 1);
    EXPECT_GT(std::stod(covar), 0.0);
    for (int g = 1; g <= 4; ++g) EXPECT_TRUE(fs::exists(r.work_dir / ("graph-" + std::to_string(g) + ".svg"))) << g;
    EXPECT_NE(without_cr(slurp(r.work_dir / "DUMP1")).find("OUT OF SAMPLE FORECAST"), std::string::npos);
    EXPECT_NE(r.results_file().find("FORECAST PROCEDURE"), std::string::npos);

    // The stored columns: missing where the pass computed nothing (the prior period,
    // residuals before the first likelihood period).
    const auto list = out.find("    NILE           LEVEL          RES            SLEVEL         FCST");
    ASSERT_NE(list, std::string::npos);
    EXPECT_NE(out.find("     1120.00       0.900000E+31   0.900000E+31   0.900000E+31   0.900000E+31", list),
              std::string::npos);
    EXPECT_NE(out.find("     963.000        1056.76       0.900000E+31", list), std::string::npos);
    EXPECT_NE(out.find("     1160.00        1130.19        29.8088", list), std::string::npos);
}

TEST(TvpSession, RegressionWithATrendAndALaggedFixedRegressor) {
    const std::string script = start_with_macro() +
                               "34\n195902\n200903\n"
                               "1\n1\nINFL\n"  // stochastic constant with a trend
                               + END_LIST + "ADD\nTBILRATE(-1)\n\n\n" + END_LIST +
                               "2\n8\n2\n2\n2\n2\nquit\n";
    auto r = run_velta(fresh_dir("e2e-tvp"), script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.output_file();
    EXPECT_NE(out.find("NUMBER OF RHS VARIABLES=   2"), std::string::npos);
    EXPECT_NE(out.find("SAMPLE 195902 TO200903 USED FOR ESTIMATION"), std::string::npos);
    EXPECT_NE(out.find("                    TREND"), std::string::npos);
    EXPECT_NE(out.find("FIXED EQUATION PARAMETERS"), std::string::npos);
    EXPECT_NE(out.find("TBILRATE(-1)"), std::string::npos);
    EXPECT_NE(out.find("            CNST    (  0) TREND   (  0) "), std::string::npos);
    EXPECT_NE(out.find("LOG LIKELIHOOD FUNCTION  ="), std::string::npos);
}

TEST(TvpSession, CancelAtTheFirstQuestionGivesNoReport) {
    auto r = run_velta(fresh_dir("e2e-tvp"), start_with_nile() + "34\n1\n100\n!cancel\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.output_file().find("STOCHASTIC REGRESSION"), std::string::npos);
}

}  // namespace
}  // namespace velta
