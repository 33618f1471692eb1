// Reading the reference files of the residual tests, the two-stage estimation and the
// unit-root tests (tests/reference/regression_iv.txt, regression_diag.txt, unit_root*.txt):
// blocks of "case" followed by its words, then lines of a key and numbers, then "end".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "regression/diagnostics.hpp"
#include "regression_fixture.hpp"

namespace velta::testing {

struct ReferenceCase {
    std::vector<std::string> words;  // after "case"
    std::map<std::string, std::vector<double>> v;
    const std::vector<double>& at(const std::string& key) const {
        static const std::vector<double> none;
        auto it = v.find(key);
        EXPECT_NE(it, v.end()) << key;
        return it == v.end() ? none : it->second;
    }
};

inline std::vector<ReferenceCase> read_reference_cases(const std::string& file) {
    std::ifstream in(test_path("reference/" + file));
    EXPECT_TRUE(in) << file;
    std::vector<ReferenceCase> cases;
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string key;
        is >> key;
        if (key == "case") {
            cases.emplace_back();
            for (std::string w; is >> w;) cases.back().words.push_back(w);
        } else if (!key.empty() && key != "end" && !cases.empty()) {
            auto& values = cases.back().v[key];
            for (std::string x; is >> x;) values.push_back(std::stod(x));
        }
    }
    return cases;
}

// Split "A,B,C" into its parts.
inline std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream is(text);
    for (std::string part; std::getline(is, part, ',');) out.push_back(part);
    return out;
}

inline void expect_rel(double ours, double ref, double rel, const std::string& what) {
    EXPECT_NEAR(ours, ref, rel * std::max(std::fabs(ref), 1.0)) << what;
}

// A test's n R^2, F form and D2 against the reference line "key chi F D2".
inline void expect_aux(const AuxTestResult& a, const ReferenceCase& c, const std::string& key, double rel) {
    const auto& ref = c.at(key);
    ASSERT_TRUE(a.ran) << key;
    expect_rel(a.nr2, ref[0], rel, c.words[0] + " " + key + " n R^2");
    expect_rel(a.F, ref[1], rel, c.words[0] + " " + key + " F");
    EXPECT_EQ(a.D2, static_cast<int>(ref[2])) << key;
}

// The report's tests of the residuals that RESID and FITTED hold over NS..NF against the
// reference lines arch, lm8..lm1, reset and normality.
inline void expect_residual_tests(Session& s, const ReferenceCase& c, double rel, double reset_rel) {
    expect_aux(ARCH_TEST(s), c, "arch", rel);
    for (int P : {8, 4, 2, 1}) expect_aux(LM_TEST(s, P), c, "lm" + std::to_string(P), rel);
    expect_aux(RESET_TEST(s), c, "reset", reset_rel);
    const NormalityResult n = NORMALITY_TEST(s);
    const auto& ref = c.at("normality");
    expect_rel(n.skewness, ref[0], rel, c.words[0] + " skewness");
    expect_rel(n.kurtosis, ref[1], rel, c.words[0] + " kurtosis");
    expect_rel(n.bera_jarque, ref[2], rel, c.words[0] + " Bera-Jarque");
    // scipy's Jarque-Bera demeans; the residuals' mean is zero to rounding.
    expect_rel(n.bera_jarque, c.at("scipy_jarque_bera")[0], 1e-6, c.words[0] + " scipy Jarque-Bera");
}

// The printed value in a G13.6 field after `label` on the report line that holds it.
inline double value_after(const std::vector<std::string>& lines, const std::string& label) {
    for (const auto& l : lines) {
        const auto p = l.find(label);
        if (p != std::string::npos) return std::stod(l.substr(p + label.size(), 13));
    }
    ADD_FAILURE() << label << " not in the report";
    return NAN;
}

}  // namespace velta::testing
