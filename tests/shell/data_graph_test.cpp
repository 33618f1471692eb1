// Series graphs: the graph file against the bytes gfortran writes with the same formats
// (tests/reference/data_write_golden.f90), the series taken from the typed line, the
// window, and values that F15.6 cannot hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "../fixtures/data/data_fixture.hpp"
#include "core/records.hpp"
#include "shell/data_graph.hpp"
#include "shell/data_main.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::DataFixture;
using testing::slurp;

const double M = MISSING_VALUE;

// The data set of data_write_golden.f90 (quarterly from 1965 Q3, six observations),
// with three more variables for the three-series limit.
struct Graphs : DataFixture {
    Graphs() {
        calendar(4, 1965, 3);
        const char* names[] = {"GDP", "CONSUMPT", "X3", "X4", "X5"};
        const double gdp[] = {1.25, 0.0, -3.5e-7, 1.5e12, M, 100.0};
        const double cons[] = {123456.789, -0.25, 0.0, 2.0 / 3.0, -1.0e-20, 7.0};
        s.NVAR = 5;
        for (int v = 1; v <= 5; ++v) {
            s.VAR_NAMES(v) = names[v - 1];
            for (int t = 1; t <= 6; ++t) s.DATA_X(v, t) = v == 1 ? gdp[t - 1] : v == 2 ? cons[t - 1] : 10.0 * v + t;
        }
        s.NOBS = 6;
        s.NS = 1;
        s.NF = 6;
    }
    fs::path dump() const { return work_file(s, "DUMP1"); }
    std::vector<std::string> records() const { return read_all_records(dump()).value_or(std::vector<std::string>{}); }
    void graph(const std::string& answers) {
        answer(answers);
        GRAPH_SERIES(s);
    }
};

TEST(SeriesGraph, TwoSeriesGiveTheBytesOfTheGraphFile) {
    Graphs f;
    // names, the window, OK in "continue or print graph", then an empty name
    f.graph("CONSUMPT GDP\n196503\n196602\n\n\n");
    std::string bytes = slurp(f.dump());
    std::erase(bytes, '\r');
    EXPECT_EQ(bytes, slurp(fs::path(VELTA_SOURCE_DIR) / "tests/reference/data_write_graph.txt"));
    EXPECT_EQ(f.s.NS, 1);  // the graph's window is the next default
    EXPECT_EQ(f.s.NF, 4);
    EXPECT_EQ(f.shown("continue or print graph"), 1);
    EXPECT_TRUE(f.says("--- graph window \"                            TIME SERIES FOR CONSUMPT"));
    EXPECT_EQ(f.shown("GRAPH VARIABLE"), 2);
}

TEST(SeriesGraph, OnlyTheFirstThreeNamesAreDrawnAndALagIsRefused) {
    Graphs f;
    f.graph("X3(-1) X4 X5 GDP CONSUMPT\nX3 X4 X5 GDP CONSUMPT\n196503\n196604\n\n\n");
    EXPECT_TRUE(f.says("THIS LIST TAKES NO LAGS: X3(-1)"));
    EXPECT_TRUE(f.says("GDP CONSUMPT"));  // named as not graphed
    const auto r = f.records();
    ASSERT_EQ(r.size(), 6u + 3u + 3u * 6u);  // four counts and titles, names, two dates, values
    EXPECT_EQ(r[3], "            3");
    EXPECT_EQ(r[4], "X3      ");
    EXPECT_EQ(r[6], "X5      ");
    EXPECT_EQ(r[8], "       196604");
    EXPECT_EQ(r[9], "      31.000000");   // X3 at observation 1
    EXPECT_EQ(r[14], "      36.000000");  // its last value, then X4
    EXPECT_EQ(r[15], "      41.000000");
}

TEST(SeriesGraph, AnUnknownNameEndsTheOptionWithoutWritingAnything) {
    Graphs f;
    f.file("keep", "");
    fs::copy_file(f.dir / "keep", f.dump());
    f.graph("GDP NOSUCH\n");
    EXPECT_EQ(slurp(f.dump()), "");
    EXPECT_EQ(f.shown("set dates"), 0);
    EXPECT_EQ(f.shown("GRAPH VARIABLE"), 1);
}

TEST(SeriesGraph, AnUnreadableLineOrARefusedWindowAsksAgain) {
    Graphs f;
    // a name longer than 8 characters; then a window before observation 1 and one
    // running backwards, each refused without touching the graph file
    f.graph("ABCDEFGHIJ\nGDP\n196501\n196604\nGDP\n196604\n196503\n\n");
    EXPECT_EQ(f.shown("GRAPH VARIABLE"), 4 + 3);  // four questions, three refusals
    EXPECT_TRUE(f.says("A NAME HAS AT MOST 8 CHARACTERS; NOT READ:"));
    EXPECT_TRUE(f.says("ABCDEFGHIJ"));
    EXPECT_TRUE(f.says("THE DATES MUST LIE WITHIN OBSERVATIONS 1 TO 2000"));
    EXPECT_TRUE(f.says("THE FIRST DATE IS AFTER THE LAST"));
    EXPECT_FALSE(fs::exists(f.dump()));
    EXPECT_EQ(f.s.NS, 1);
    EXPECT_EQ(f.s.NF, 6);
}

TEST(SeriesGraph, AMissingValueIsWrittenReadablyAndItsSeriesNamed) {
    Graphs f;
    f.graph("CONSUMPT GDP\n196503\n196604\n\n");
    const auto r = f.records();
    ASSERT_EQ(r.size(), 6u + 2u + 12u);
    EXPECT_EQ(r[8 + 6 + 4], "    0.899999998431147D+031");  // GDP at observation 5
    EXPECT_EQ(r[8 + 6 + 3], "     1500000000000.00     ");
    EXPECT_TRUE(f.says("SERIES 2 (GDP) HAS MISSING OR INVALID VALUES"));
    EXPECT_EQ(f.shown("continue or print graph"), 0);
}

TEST(SeriesGraph, ValuesThatFitF15_6KeepThatField) {
    EXPECT_EQ(graph_value_record(-0.25), "      -0.250000");
    EXPECT_EQ(graph_value_record(99999999.5), "99999999.500000");
    EXPECT_EQ(graph_value_record(-99999999.5), "    -99999999.5000000     ");  // the field overflows
    EXPECT_EQ(graph_value_record(-1.0e-7), "      -0.000000");
}

}  // namespace
}  // namespace velta
