// Scripted sessions of the descriptive analyses through the velta binary: the quarterly
// data set read from a sequential data file, then "&Var", "&Bvar/&Equal dist." and
// "&Bvar/&Correlation" by menu path and identifier; the reports in the output file in
// order, the last in the results file, the spectrum graph drawn and its graph file.
#include <gtest/gtest.h>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

using namespace velta::testing;

std::size_t lines(const std::string& text) { return static_cast<std::size_t>(count_of(text, "\n")); }

TEST(DescriptiveSession, SingleVariableThenBothBivariateAnalyses) {
    auto r = run_velta(fresh_dir("e2e-desc"), start_with_macro() +
                                                  "Var\nREALGDP\n195901\n200903\n\n"  // and OK under the graph
                                                  "KURTOSIS\n\n"                       // not a name; then leave
                                                  "28\nINFL\n196001\n198404\nINFL\n198501\n200903\n"
                                                  "Bvar/Correlation\nREALGDP\n195901\n200903\nREALINV\n"
                                                  "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "=== window \"Variable Analysis\" ==="), 1);
    EXPECT_EQ(count_of(r.out, "VARIABLE NAME NOT RECOGNISED"), 1);
    EXPECT_EQ(count_of(r.out, "--- graph window \"                            SPECTRUM FOR REALGDP\" drawn to "), 1);
    EXPECT_EQ(count_of(r.out, "=== window \"BIVARIATE ANALYSIS\" ==="), 2);

    const std::string out = r.output_file();
    const std::size_t var = out.find(" VARIABLE ANALYSIS FOR PERIOD  195901 200903\n SUMMARY STATISTICS FOR REALGDP \n");
    const std::size_t graph = out.find("\n1" + std::string(40, ' ') + "****** GRAPH OF THE SPECTRUM ******\n");
    const std::size_t equal = out.find("TESTS OF THE DISTRIBUTIONS OF INFL     AND INFL");
    const std::size_t assoc = out.find("TESTS OF ASSOCIATION BETWEEN REALGDP  AND REALINV");
    ASSERT_NE(var, std::string::npos);
    EXPECT_TRUE(var < graph && graph < equal && equal < assoc && assoc != std::string::npos);
    EXPECT_EQ(count_of(out, " AUGMENTED DICKEY FULLER UNIT ROOT TEST("), 5);
    EXPECT_EQ(out.find("FOR PAIRED DATA"), std::string::npos);  // 100 and 99 quarters

    // The results file holds the last report; the graph file the spectrum: 7 + 40 records.
    const std::string results = r.results_file();
    EXPECT_EQ(results.find(" \n\n\n" + std::string(70, '*') + "\n          TESTS OF ASSOCIATION BETWEEN REALGDP"), 0u);
    EXPECT_NE(out.find(results), std::string::npos);
    const std::string dump = without_cr(slurp(r.work_dir / "DUMP1"));
    EXPECT_TRUE(dump.starts_with("            0\n SPECTRUM FOR REALGDP \n           40\n            1\nspect.\n"));
    EXPECT_EQ(lines(dump), 47u);
}

}  // namespace
}  // namespace velta
