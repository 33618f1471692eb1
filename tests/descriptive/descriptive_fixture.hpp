// A session for the descriptive analyses: the regression tests' session (scripted
// console, output file, the quarterly data set of macro.dat) with two synthetic series
// of 2000 observations built from integers only, so that the reference script builds
// them to the same bits, and a reader of the reference values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../regression/regression_fixture.hpp"

namespace velta::testing {

struct DescriptiveFixture : RegressionFixture {
    explicit DescriptiveFixture(const std::string& input = "") : RegressionFixture(input) {}

    // macro.dat (columns 1-8, observations 1-203 from 1959Q1), then SYN1 and SYN2.
    void load_reference_data() {
        load_macro();
        std::vector<double> syn1, syn2;
        for (long t = 1; t <= MAXOBS; ++t) {
            syn1.push_back(static_cast<double>((t * 7919) % 2003) / 2003.0);
            syn2.push_back(static_cast<double>((t * 104729) % 2011) / 2011.0 + 0.01);
        }
        add_series("SYN1", syn1);
        add_series("SYN2", syn2);
    }

    // DATA_X(column of name, first..last) as a 1-based array of 2000 entries.
    Array1<double> series(const std::string& name, int first, int last) {
        Array1<double> x(MAXOBS, 0.0);
        const int col = find_variable(s, name, s.NVAR);
        EXPECT_NE(col, 0) << name;
        for (int t = first; t <= last && col != 0; ++t) x(t - first + 1) = s.DATA_X(col, t);
        return x;
    }
};

// One line of tests/reference/descriptive_stats.txt: "kind case... : values...".
struct ReferenceLine {
    std::string kind;
    std::vector<std::string> key;
    std::vector<double> values;
};

inline std::vector<ReferenceLine> reference_lines() {
    std::ifstream in(test_path("reference/descriptive_stats.txt"));
    EXPECT_TRUE(in) << "descriptive_stats.txt";
    std::vector<ReferenceLine> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream items(line);
        ReferenceLine r;
        items >> r.kind;
        for (std::string w; items >> w && w != ":";) r.key.push_back(w);
        for (double v; items >> v;) r.values.push_back(v);
        out.push_back(r);
    }
    return out;
}

// |actual - expected| <= rel |expected| + abs.
inline ::testing::AssertionResult close_to(double actual, double expected, double rel, double abs = 0.0) {
    const double err = std::fabs(actual - expected);
    if (err <= rel * std::fabs(expected) + abs) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected << " relative error "
                                         << err / std::fabs(expected);
}

}  // namespace velta::testing
