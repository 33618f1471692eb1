// Scripted sessions of the data module: the sample session of the README against the
// output file computed by gfortran (tests/reference/data_sample.sh), and the "&Data"
// items that the dispatch takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::fresh_dir;
using testing::run_velta;
using testing::slurp;

const fs::path SOURCE = VELTA_SOURCE_DIR;

std::string without_cr(std::string s) {
    std::erase(s, '\r');
    return s;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

TEST(DataSession, TheFirstSessionOfTheReadme) {
    // Run as the README says, from the top of a tree that holds docs/examples.
    const fs::path dir = fresh_dir("e2e-first");
    fs::create_directories(dir / "docs/examples");
    fs::copy_file(SOURCE / "docs/examples/denmark.dat", dir / "docs/examples/denmark.dat");
    auto r = run_velta(dir, slurp(SOURCE / "docs/examples/first-session.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "reading variable"), 6);  // five series, then the end of the file
    EXPECT_EQ(count(r.out, "ooooooops"), 0);
    EXPECT_NE(r.out.find("=== window \"TABLE OF DATA\" ==="), std::string::npos);
    const std::string expected = slurp(SOURCE / "tests/reference/data_first_session.out");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(without_cr(slurp(dir / "first-session.out")), expected);
    EXPECT_EQ(without_cr(slurp(r.work_dir / "temp.tmp")), expected.substr(7));  // the bare title
}

TEST(DataSession, TheDataItemsThatAreBuiltAndTheOthers) {
    // Enter a variable by hand (21, into the change question), change nothing (22),
    // list the data (23); leave graph (24), transform (25) and write (26) at once.
    auto r = run_velta(fresh_dir("e2e-items"), "\n4\n196501\n21\nX\n196501\n196502\n1\n2\n\n22\n\n23\n1\n"
                                               "24\n\n25\n!cancel\n26\n!cancel\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "Command not implemented"), 0);
    const std::string listing = without_cr(slurp(r.dir / "velta.out"));
    EXPECT_NE(listing.find("D A T A   L I S T\n\n\n    X           \n\n\n"
                           "     1.00000    \n     2.00000    \n\n\n"),
              std::string::npos)
        << listing;
}

}  // namespace
}  // namespace velta
