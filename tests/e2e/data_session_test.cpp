// Scripted sessions of the data module: the sample session of the README against the
// output file computed by gfortran (tests/reference/data_sample.sh), and the "&Data"
// items that the dispatch takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const fs::path SOURCE = VELTA_SOURCE_DIR;

TEST(DataSession, TheFirstSessionOfTheReadme) {
    // Run as the README says, from the top of a tree that holds docs/examples.
    auto r = run_example_script("e2e-first", "first-session.txt", {"denmark.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "reading variable"), 6);  // five series, then the end of the file
    EXPECT_EQ(count_of(r.out, "ooooooops"), 0);
    EXPECT_NE(r.out.find("=== window \"TABLE OF DATA\" ==="), std::string::npos);
    const std::string expected = slurp(SOURCE / "tests/reference/data_first_session.out");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(without_cr(slurp(r.dir / "first-session.out")), expected);
    EXPECT_EQ(r.results_file(), expected.substr(7));  // the bare title
}

TEST(DataSession, TheDataItemsThatAreBuiltAndTheOthers) {
    // Enter a variable by hand (21, into the change question), change nothing (22),
    // list the data (23); leave graph (24), transform (25) and write (26) at once.
    auto r = run_velta(fresh_dir("e2e-items"), "\n4\n196501\n21\nX\n196501\n196502\n1\n2\n\n22\n\n23\n1\n"
                                               "24\n\n25\n!cancel\n26\n!cancel\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "Command not implemented"), 0);
    const std::string listing = r.output_file();
    EXPECT_NE(listing.find("D A T A   L I S T\n\n\n    X           \n\n\n"
                           "     1.00000    \n     2.00000    \n\n\n"),
              std::string::npos)
        << listing;
}

TEST(DataSession, ATypedValueThatIsNotOneNumberIsAskedAgain) {
    // by Hand: "abc" for the first value, then 1; Change: "2,5" for the second, then 2.5.
    auto r = run_velta(fresh_dir("e2e-values"), "\n4\n196501\n21\nX\n196501\n196502\nabc\n1\n2\n\n"
                                                "22\nX\n196502\n196502\n2,5\n2.5\n1\n\n23\n1\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t abc = r.out.find("NOT ONE NUMBER: abc");
    ASSERT_NE(abc, std::string::npos);
    // the same question again, with its own prompts and the text as typed
    EXPECT_NE(r.out.find("  ENTER DATA FOR PERIOD   196501\n  [abc]\n", abc), std::string::npos) << r.out;
    const std::size_t comma = r.out.find("NOT ONE NUMBER: 2,5");
    ASSERT_NE(comma, std::string::npos);
    EXPECT_NE(r.out.find("  196502  DATA  =       2.000\n  [2,5]\n", comma), std::string::npos) << r.out;
    const std::string listing = r.output_file();
    EXPECT_NE(listing.find("     1.00000    \n     2.50000    \n"), std::string::npos) << listing;
}

TEST(DataSession, AGraphShowsMovementItsLabelsCanTellOrSaysTheDataDoNotVary) {
    // N moves in its 14th digit only; S between 4.6051 and 4.6060, where labels of 3
    // digits would all read 4.61.
    const fs::path dir = fresh_dir("e2e-flat");
    {
        std::ofstream f(dir / "flat.dat", std::ios::binary);
        f << "    1N         0 200101 200204\n"
             " 12345678.123456 12345678.123457 12345678.123456 12345678.123458\n"
             " 12345678.123457 12345678.123456 12345678.123458 12345678.123457\n"
             "    2S         0 200101 200204\n"
             " 4.6051 4.6054 4.6060 4.6057 4.6052 4.6055 4.6058 4.6053\n";
    }
    auto r = run_velta(dir, start_reading("4", "200101", (dir / "flat.dat").string()) +
                                "24\nN\n200101\n200204\nS\n200101\n200204\n\n\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(first_missing_in_order(r.out, {"? edit 1: N\n", "--- window \"OOOOPS\" ---\n  DATA DOES NOT VARY\n"
                                             "  GRAPH WILL NOT BE PRODUCED\n"
                                             "  THE VALUES SPAN 0.200E-05 AROUND 0.123E+08\n",
                                             "? edit 1: S\n", "   4.6060    \n   4.6057    \n   4.6054    \n   4.6051    \n",
                                             "drawn to"}),
              "")
        << r.out;
    EXPECT_EQ(count_of(r.out, "drawn to"), 1);
}

}  // namespace
}  // namespace velta
