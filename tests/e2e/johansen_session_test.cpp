// Scripted Johansen sessions through the velta binary on the Danish data: a standard
// run from the regression menu whose "JOHANSEN.MAT" the matrix calculator reads, after
// which "adapt" is refused; and a recursive run that draws its graphs. Neither leaves
// "JOHANSEN.TMP" behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

// Regression menu item 4, case 2, the VAR LRM LRY IBO IDE (or `vars`), no exogenous
// variables, the whole sample, lag 2, then the option.
std::string johansen(const std::string& vars, int option) {
    return "30\n4\n2\nADD\n" + vars + "\n\n\nEND\n\n\n\nEND\n\n\n\n197401\n198703\n2\n" + std::to_string(option) + "\n";
}

TEST(JohansenSession, TheCalculatorReadsTheMatrixFileAndAdaptIsRefused) {
    auto r = run_velta(fresh_dir("e2e-joh"), start_with_denmark() + johansen("LRM LRY IBO IDE", 1) +
                                                 "1\n1\n1\n1\n1\n"  // no restriction, four eigenvalues
                                                 "\n"               // the suggested one vector
                                                 "2\n6\n"           // adapt, refused; close
                                                 "35\n1\n1\n1\n\n4\n"  // the calculator reads JOHANSEN.MAT
                                                 "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("=== window \"CAUSALITY\" ==="), std::string::npos);
    EXPECT_NE(r.out.find(" YOU MUST FIRST START A NEW REGRESSION"), std::string::npos);
    EXPECT_NE(r.out.find("  SOO      SOK      SKK      SKO      EIGENVTR\n  SIGE     ALPHA\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.work_dir / "JOHANSEN.MAT"));
    EXPECT_FALSE(fs::exists(r.work_dir / "JOHANSEN.TMP"));
}

TEST(JohansenSession, RecursiveRunDrawsItsGraphs) {
    auto r = run_velta(fresh_dir("e2e-joh"), start_with_denmark() + johansen("LRM LRY", 2) +
                                                 "198601\n1\n1\n1\n0\n"  // start, no restriction, two eigenvalues, r = 0
                                                 "\n\n\n\n"              // four graphs
                                                 "6\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (int g = 1; g <= 4; ++g) EXPECT_TRUE(fs::exists(r.work_dir / ("graph-" + std::to_string(g) + ".svg"))) << g;
    EXPECT_FALSE(fs::exists(r.work_dir / "graph-5.svg"));
    EXPECT_NE(r.out.find("RECURSIVE NORMALIZED COEFF. ON LRY"), std::string::npos);
    EXPECT_NE(r.out.find("RECURSIVE LR TEST r =            1"), std::string::npos);
    EXPECT_FALSE(fs::exists(r.work_dir / "JOHANSEN.TMP"));
}

// A VAR variable whose first difference is zero over the sample makes the moment matrix
// singular: the message names the lagged difference.
TEST(JohansenSession, ASingularDifferenceIsNamed) {
    const fs::path dir = fresh_dir("e2e-joh");
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "flat.dat");
    {
        std::ofstream f(dir / "flat.dat", std::ios::app);
        f << "    6FLAT       0 197401 198703\n";
        for (int t = 1; t <= 55; ++t) f << " 1\n";
    }
    auto r = run_velta(dir, start_reading("4", "197401", "flat.dat") + johansen("LRM FLAT", 1) +
                                "!cancel\n6\nquit\n");  // the lists come back: leave them
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("SINGULAR MOMENT MATRIX: REGRESSOR D(FLAT)(-1)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.output_file().find("SINGULAR MOMENT MATRIX: REGRESSOR D(FLAT)(-1)"), std::string::npos);
}

}  // namespace
}  // namespace velta
