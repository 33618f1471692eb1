// A recursive estimation in a scripted session of the velta binary: the equation of the
// reviewed report, estimated recursively from 2000Q1, one coefficient graph and the
// CUSUM-of-squares graph drawn. The report is the reviewed one with the recursive
// section between the coefficient table and the fit statistics.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/run_velta.hpp"
#include "core/records.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

TEST(RecursiveSession, TheRecursiveSectionStandsBeforeTheUnchangedStandardReport) {
    const std::string script =
        start_with_macro() +
        "30\n1\n196001\n200804\n1\n1\n4\nREALCONS\n"
        "ADD\nREALCONS(-1) REALDPI REALDPI(-1) INFL(-2)\n\n\n"
        "END\n\n\n\n"
        "2\n"                  // recursive estimation
        "200001\n"             // from 2000Q1 to 2007Q4: 32 end periods
        "1\n\n"                // graph the constant's path, OK
        "2\n2\n2\n2\n"         // no graph of the other four
        "3\n\n"                // the CUSUM of squares, OK
        "5\n"                  // leave the graph menu
        "\n"                   // the post-estimation menu: continue
        "6\nquit\n";
    auto r = run_velta(fresh_dir("e2e-rec"), script);
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string golden = slurp(fs::path(VELTA_TEST_DIR) / "fixtures/regression/golden_report.txt");
    const std::size_t table_end = golden.find('\n', golden.find("       INFL    ( -2)")) + 1;
    const std::string results = r.results_file();
    ASSERT_GT(results.size(), golden.size());
    EXPECT_EQ(results.substr(0, table_end), golden.substr(0, table_end));
    EXPECT_EQ(results.substr(results.size() - (golden.size() - table_end)), golden.substr(table_end));

    const std::string section = results.substr(table_end, results.size() - golden.size());
    EXPECT_EQ(section.find(" TIME PATH FOR PARAMETER CNST    (  0)\n"), 0u);
    EXPECT_EQ(count_of(section, " TIME PATH FOR PARAMETER "), 5);
    EXPECT_EQ(count_of(section, "\n       200001      "), 5);
    EXPECT_EQ(count_of(section, "\n       200704      "), 5);
    EXPECT_EQ(count_of(section, "(1,"), 31);
    EXPECT_NE(section.find("\n   200704 "), std::string::npos);
    EXPECT_NE(section.find("(1,187)\n"), std::string::npos);  // 2007Q4: 192 observations, 5 regressors

    EXPECT_NE(r.out.find("graph window \"                           RECURSIVE ESTIMATE FOR CNST"), std::string::npos);
    EXPECT_NE(r.out.find("graph window \"                           THE CUSUM SQUARED TEST"), std::string::npos);
    const auto dump = read_all_records(r.work_dir / "DUMP1").value_or(std::vector<std::string>{});
    ASSERT_EQ(dump.size(), 7u + 31u);
    EXPECT_EQ(dump.back(), "       1.000000");
    EXPECT_NE(r.output_file().find("\n                     RECURSIVE ESIMATION \n"),
              std::string::npos);
}

}  // namespace
}  // namespace velta
