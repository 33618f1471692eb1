// The spectrum estimate: its edge cases, and the report lines and graph file of one
// estimate against the reference ordinates (tests/reference/descriptive_stats.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/edit.hpp"
#include "core/paths.hpp"
#include "descriptive/spectrum.hpp"
#include "descriptive_fixture.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::DescriptiveFixture;
using testing::lines_of;

// Fills positions 1 to n, indexed from 1, of an array of MAXOBS zeros; every later position stays
// 0.
Array1<double> series_of(int n, auto value) {
    Array1<double> x(MAXOBS, 0.0);
    for (int t = 1; t <= n; ++t) x(t) = value(t);
    return x;
}

// Returns the 1-based position of the largest ordinate, the first one on a tie, so 5 means pc[4].
std::size_t largest(const std::vector<double>& p) {
    return static_cast<std::size_t>(std::max_element(p.begin(), p.end()) - p.begin()) + 1;
}

TEST(SpectrumEstimate, OnlyTheFirstFiveMObservationsEnter) {
    // N = 84: M = 16, and observations 81 to 84 do not enter.
    auto a = series_of(84, [](int t) { return std::sin(0.3 * t) + 0.01 * t; });
    auto b = a;
    for (int t = 81; t <= 84; ++t) b(t) = 1.0e6;
    EXPECT_EQ(spectrum_ordinates(a.view(), 84), spectrum_ordinates(b.view(), 84));
    // A length of 80 gives the same M as 84, so cutting the series by hand changes nothing.
    EXPECT_EQ(spectrum_ordinates(a.view(), 84), spectrum_ordinates(a.view(), 80));
    EXPECT_EQ(spectrum_ordinates(a.view(), 84).size(), 16u);
}

TEST(SpectrumEstimate, WhereThePowerLies) {
    // A cosine of period 8 over 80 observations: the ordinate of period 16 * 2 / 4 = 8.
    auto c = series_of(80, [](int t) { return std::cos(2 * std::numbers::pi * t / 8.0); });
    const auto pc = spectrum_ordinates(c.view(), 80);
    // The period of ordinate k is 2M/(k-1); with M = 16, k = 5 gives 32/4 = 8.
    EXPECT_EQ(largest(pc), 5u);
    // pc[3] and pc[5] are the zero-based neighbours of pc[4], and pc[1] and pc[7] lie two further
    // out.
    EXPECT_GT(pc[3], pc[1]);  // leakage into the neighbours only
    EXPECT_GT(pc[5], pc[7]);

    // A constant: frequency 0, spread by the window into the next ordinate only.
    auto k = series_of(16, [](int) { return 2.5; });
    const auto pk = spectrum_ordinates(k.view(), 16);
    // As 84 observations gave 16 ordinates, 16 observations give 3.
    ASSERT_EQ(pk.size(), 3u);
    EXPECT_EQ(largest(pk), 1u);
    double mean = 0;
    for (double p : pk) mean += p / 3;
    // The ordinates are normalised so that their mean is 1, here up to rounding.
    EXPECT_NEAR(mean, 1.0, 1e-14);

    // Zeros: nothing to normalise; the ordinates stay 0 instead of 0 / 0.
    auto z = series_of(40, [](int) { return 0.0; });
    for (double p : spectrum_ordinates(z.view(), 40)) EXPECT_EQ(p, 0.0);
}

TEST(SpectrumReport, LinesAndGraphFileOfSeventeenObservations) {
    // The single newline is the console's whole input.
    DescriptiveFixture f("\n");  // OK in "continue or print graph"
    f.load_reference_data();
    std::vector<double> ref;
    for (const auto& r : testing::reference_lines())
        if (r.kind == "spectrum" && r.key == std::vector<std::string>{"UNEMP", "1", "17"}) ref = r.values;
    ASSERT_EQ(ref.size(), 3u);

    f.s.WINDOW_TITLE = "Variable Analysis";
    OPEN_RESULTS_FILE(f.s);
    // The reported frequency 0.16667 is 1/6, which follows the last argument, 6.
    SPECTRUM_REPORT(f.s, f.series("UNEMP", 1, 17).view(), 17, 6);

    const std::vector<std::string> expected = {
        " FREQUENCY OF THE SPECTRUM =    0.16667",
        "           ******  SPECTRUM ESTIMATE  ******",
        "     TIME  SPECT.       TIME  SPECT.        TIME  SPECT.",
        " ******** " + edit_F(ref[0], 8, 4) + "      6.00 " + edit_F(ref[1], 8, 4) + "      3.00 " + edit_F(ref[2], 8, 4),
    };
    // With M = 3, the periods are 2*3/1 = 6.00 and 2*3/2 = 3.00; the first ordinate's infinite
    // period prints as asterisks.
    EXPECT_EQ(lines_of(f.results_file()), expected);
    const std::string out = f.output_file();
    // The output file starts each page with "1" and ends its lines with CR LF.
    EXPECT_NE(out.find("1\r\n FREQUENCY"), std::string::npos);
    EXPECT_NE(out.find(edit_F(ref[2], 8, 4) + "\r\n1" + std::string(40, ' ') + "****** GRAPH OF THE SPECTRUM ******\r\n"),
              std::string::npos);

    // Seven header records come before the ordinates, which are written 15 wide with 6 decimals.
    const std::vector<std::string> graph = {
        "            0", " SPECTRUM FOR UNEMP   ", "            3", "            1", "spect.",
        "            0", "            0", edit_F(ref[0], 15, 6), edit_F(ref[1], 15, 6), edit_F(ref[2], 15, 6)};
    EXPECT_EQ(lines_of(testing::slurp(work_file(f.s, "DUMP1"))), graph);  // 7 + M records

    EXPECT_EQ(f.windows_shown("Variable Analysis"), 1);
    EXPECT_TRUE(f.out.str().find("graph window \"                            SPECTRUM FOR UNEMP") != std::string::npos);
}

TEST(SpectrumReport, ASeriesOfZerosShowsNoGraph) {
    DescriptiveFixture f("\n");
    f.add_series("ZERO", std::vector<double>(20, 0.0));
    f.s.WINDOW_TITLE = "Variable Analysis";
    OPEN_RESULTS_FILE(f.s);
    SPECTRUM_REPORT(f.s, f.series("ZERO", 1, 20).view(), 20, 1);
    // Twenty observations give M = 4, so the first row shows periods 8.00 and 4.00 with zero
    // ordinates.
    EXPECT_NE(f.results_file().find(" ********   0.0000      8.00   0.0000      4.00   0.0000\r\n"), std::string::npos);
    // An all-zero series gets this message in place of a graph.
    EXPECT_NE(f.out.str().find("DATA DOES NOT VARY"), std::string::npos);
}

}  // namespace
}  // namespace velta
