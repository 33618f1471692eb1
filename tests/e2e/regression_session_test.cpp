// Scripted sessions of the regression menu through the velta binary: data read from a
// sequential data file, an equation set up and estimated, its report in the results
// file and the output file, the output file swapped, and a singular list abandoned.
#include <gtest/gtest.h>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const std::string EQUATION = "30\n1\n196001\n200804\n1\n1\n4\nREALCONS\n"
                             "ADD\nREALCONS(-1) REALDPI REALDPI(-1) INFL(-2)\n\n\n"
                             "END\n\n\n\n"
                             "\n"   // the standard estimation
                             "\n";  // the post-estimation menu: continue

TEST(RegressionSession, EstimateSwapTheOutputFileAndEstimateAgain) {
    auto r = run_velta(fresh_dir("e2e-reg"), start_with_macro() + EQUATION +
                                                 "5\nnext.out\n"          // a new output file
                                                 "2\n4\nEND\n\n\n\n\n"    // adapt: the same equation again
                                                 "\n\n"                 // no third step; continue
                                                 "6\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;

    // The results file holds the last report, which is the first with number 2.
    std::string golden = slurp(fs::path(VELTA_TEST_DIR) / "fixtures/regression/golden_report.txt");
    const std::string results = r.results_file();
    golden.replace(golden.find("EQUATION   1"), 12, "EQUATION   2");
    EXPECT_EQ(results, golden);

    const std::string first = r.output_file(), second = without_cr(slurp(r.dir / "next.out"));
    EXPECT_NE(first.find("      EQUATION   1\n"), std::string::npos);
    EXPECT_EQ(first.find("      EQUATION   2\n"), std::string::npos);
    EXPECT_NE(second.find(golden), std::string::npos);
    EXPECT_NE(r.out.find("=== window \"REGRESSION RESULTS\" ==="), std::string::npos);
}

TEST(RegressionSession, ASingularListReturnsToTheMainMenu) {
    // REALDPI twice: the second copy adds nothing to the first.
    auto r = run_velta(fresh_dir("e2e-reg"), start_with_macro() +
                                                 "30\n1\n196001\n200804\n1\n1\n0\nREALCONS\n"
                                                 "ADD\nREALDPI REALDPI\n\n\nEND\n\n\n\n"
                                                 "quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("--- window \"OOOOPS\" ---"), std::string::npos);
    EXPECT_NE(r.out.find("SINGULAR MOMENT MATRIX: REGRESSOR REALDPI"), std::string::npos);
    EXPECT_NE(r.output_file().find(" SINGULAR MOMENT MATRIX"), std::string::npos);
}

}  // namespace
}  // namespace velta
