// The reference files of the robust errors and the step responses
// (tests/reference/regression_nw_errors.txt, regression_step_responses.txt): blocks
// that start with a tagged head line ("case NAME DEP FIRST LAST NAME:LAG ...",
// "three_step ...", "hand NAME") and hold "key value value ..." lines up to "end".
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "regression_fixture.hpp"

namespace velta::testing {

struct RefBlock {
    std::vector<std::string> head;
    std::map<std::string, std::vector<std::string>> rows;

    std::vector<double> num(const std::string& key) const {
        std::vector<double> v;
        auto it = rows.find(key);
        if (it == rows.end()) return v;
        for (const auto& x : it->second) v.push_back(std::stod(x));
        return v;
    }
    double one(const std::string& key) const {
        const auto v = num(key);
        EXPECT_EQ(v.size(), 1u) << key;
        return v.empty() ? NAN : v.front();
    }
    bool has(const std::string& key) const { return rows.count(key) > 0; }
};

inline std::vector<RefBlock> read_reference_blocks(const std::string& rel) {
    std::ifstream in(test_path(rel));
    EXPECT_TRUE(in) << rel;
    std::vector<RefBlock> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::vector<std::string> words;
        for (std::string w; is >> w;) words.push_back(w);
        if (words.empty()) continue;
        if (!inside) {
            blocks.push_back({words, {}});
            inside = true;
        } else if (words.front() == "end") {
            inside = false;
        } else {
            blocks.back().rows[words.front()] = std::vector<std::string>(words.begin() + 1, words.end());
        }
    }
    return blocks;
}

inline void expect_rel(double ours, double ref, double rel, const std::string& what) {
    EXPECT_NEAR(ours, ref, rel * std::fabs(ref)) << what;
}

}  // namespace velta::testing
