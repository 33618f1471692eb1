// Scripted sessions of writing, graphing and transforming data: the sample data file
// (written by gfortran) read and written again in the sequential layout gives the same
// bytes; a QVF file, a difference, a graph and a file by observation in one session.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../support/run_velta.hpp"
#include "core/records.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;
using Records = std::vector<std::string>;

// The records of a file without their line ends (LF or CR LF).
Records records(const fs::path& p) { return read_all_records(p).value_or(Records{}); }

bool holds(const Records& r, const Records& run) {
    return std::search(r.begin(), r.end(), run.begin(), run.end()) != r.end();
}

// The output-file chooser, the calendar of the sample data, and reading it.
const std::string READ_DENMARK = start_reading("4", "197401", "denmark.dat");

fs::path with_denmark(const std::string& tag) {
    const fs::path dir = fresh_dir(tag);
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "docs/examples/denmark.dat", dir / "denmark.dat");
    return dir;
}

TEST(DataWriteSession, TheSampleFileWrittenAgainIsTheSameFile) {
    const fs::path dir = with_denmark("e2e-write-same");
    // "WRITE DATA" line 3, start date 0 (the whole data), end date as offered, the file.
    auto r = run_velta(dir, READ_DENMARK + "26\n3\n0\n\ncopy.dat\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" data will be written to copy.dat"), std::string::npos);
    const Records copy = records(dir / "copy.dat");
    EXPECT_EQ(copy.size(), 5u * (1u + 14u));  // five series of 55 values
    EXPECT_EQ(copy, records(dir / "denmark.dat"));
}

TEST(DataWriteSession, QvfDifferenceGraphAndFileByObservation) {
    const fs::path dir = with_denmark("e2e-write-more");
    const std::string script = READ_DENMARK +
                               // the QVF file of LRM; a blank name ends the loop, line 5 the menu
                               "26\n4\nLRM\n!clear\n5\n"
                               // DLRM = the first difference of LRM, then leave the menu
                               "25\n7\nLRM\nDLRM\n!cancel\n"
                               // graph LRM and DLRM from the first quarter (DLRM is missing
                               // there), then from the second; an empty line ends
                               "24\nLRM DLRM\n197401\n198703\nLRM DLRM\n197402\n198703\n\n\n"
                               // all six variables by observation from the second quarter
                               "26\n1\n197402\n198703\nobs.dat\n"
                               "quit\n";
    auto r = run_velta(dir, script);
    EXPECT_EQ(r.status, 0) << r.err;

    const Records qvf = records(dir / "LRM     .QVF");
    ASSERT_EQ(qvf.size(), 2u + 19u);  // 55 values, three to a record
    EXPECT_EQ(qvf[0], "LRM     ");
    EXPECT_EQ(qvf[1], "      55    1974       1       4");
    EXPECT_EQ(qvf[2].substr(0, 26), "     11.6325502300000     ");

    EXPECT_NE(r.out.find("SERIES 2 (DLRM) HAS MISSING OR INVALID VALUES"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.work_dir / "graph-1.svg"));
    EXPECT_FALSE(fs::exists(r.work_dir / "graph-2.svg"));

    // 54 observations of six variables: two records each (four values, then two). The
    // second quarter's LRM is 11.60415248 and DLRM = 11.60415248 - 11.63255023.
    const Records obs = records(dir / "obs.dat");
    ASSERT_EQ(obs.size(), 108u);
    EXPECT_EQ(obs[0].substr(0, 19), "    11.60415248    ");
    EXPECT_EQ(obs[1].substr(19), "  -0.2839775000E-01");
    EXPECT_TRUE(holds(records(dir / "velta.out"),
                      {" DATA BY OBSERVATION ", " LRM      LRY      LPY      IBO      IDE      DLRM    "}));
}

// The QVF name field starts empty each round, so Enter at the console finishes the loop.
TEST(DataWriteSession, EnterFinishesTheQvfNames) {
    const fs::path dir = with_denmark("e2e-write-qvf");
    auto r = run_velta(dir, READ_DENMARK + "26\n4\nLRM\n\n5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "TO FINISH <ENTER>\n  []\n"), 2);
    EXPECT_EQ(records(dir / "LRM     .QVF").size(), 2u + 19u);
}

TEST(DataWriteSession, ASecondRunKeepsTheGraphsOfTheFirst) {
    const fs::path dir = with_denmark("e2e-graph-numbers");
    const std::string script = READ_DENMARK + "24\nLRM\n197401\n198703\n\n\nquit\n";
    auto first = run_velta(dir, script);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string drawn = slurp(first.work_dir / "graph-1.svg");
    ASSERT_FALSE(drawn.empty());
    fs::copy_file(first.work_dir / "graph-1.svg", first.work_dir / "graph-3.svg");  // a number taken out of order

    auto second = run_velta(dir, script);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("drawn to " + (second.work_dir / "graph-2.svg").string()), std::string::npos) << second.out;
    EXPECT_EQ(slurp(first.work_dir / "graph-1.svg"), drawn);

    auto third = run_velta(dir, script);
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_NE(third.out.find("drawn to " + (third.work_dir / "graph-4.svg").string()), std::string::npos) << third.out;
}

}  // namespace
}  // namespace velta
