// A session for the GARCH-M tests: the regression fixture with the monthly sequential
// data files of tests/fixtures/garch loaded straight into the data set, and the model's
// list and cells set without the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../regression/regression_fixture.hpp"
#include "garch/state.hpp"

namespace velta::testing {

struct GarchFixture : RegressionFixture {
    explicit GarchFixture(const std::string& input = "") : RegressionFixture(input) {}

    GarchState& g() { return garch_state(s); }

    // A sequential data file of tests/fixtures/garch, monthly from 1900M1.
    void load(const std::string& file) {
        calendar(12, 1900, 1);
        load_sequential("fixtures/garch/" + file, 12);
    }

    // The model's cells as the set-up leaves them: the list (CNST for the constant),
    // the dependent, the sample, GARCH_STOCH and SER. Returns NK.
    int set_model(const std::string& dep, const std::vector<std::pair<std::string, int>>& list, int ns, int nf,
                  bool stochastic, double ser) {
        int k = 0;
        for (const auto& [name, lag] : list) {
            ++k;
            s.GARCH_VAR()(k) = find_variable(s, name, MAXVAR);
            EXPECT_NE(s.GARCH_VAR()(k), 0) << name;
            s.REG_LAG(k) = lag;
        }
        s.DEPVAR = find_variable(s, dep, s.NVAR);
        EXPECT_NE(s.DEPVAR, 0) << dep;
        s.NS = ns;
        s.NF = nf;
        s.GARCH_STOCH() = stochastic ? 1 : 0;
        s.SER = ser;
        return k;
    }
};

// Relative difference, 0 when both are equal (also both infinite).
inline double rel_diff(double a, double b) {
    if (a == b) return 0.0;
    return std::abs(a - b) / std::max(std::abs(a), std::abs(b));
}

}  // namespace velta::testing
