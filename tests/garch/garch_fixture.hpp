// A session for the GARCH-M tests: the regression fixture with the monthly sequential
// data files of tests/fixtures/garch loaded straight into the data set, and the model's
// list and cells set without the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../regression/regression_fixture.hpp"
#include "garch/estimate.hpp"
#include "garch/filter.hpp"
#include "garch/setup.hpp"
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

// The answers of the set-up dialogs: the sample, the dependent, the constant, the
// model (1 standard, 2 stochastic) and the names added to the list.
inline std::string setup_script(const std::string& first, const std::string& last, const std::string& dep, int model,
                                const std::string& add) {
    std::string sc = first + "\n" + last + "\n" + dep + "\n1\n" + std::to_string(model) + "\n";
    if (!add.empty()) sc += "ADD\n" + add + "\n\n\n";
    sc += "END\n\n\n\n";
    // The final pass: no variance graph, the options menu's default (continue); the
    // smoother of the stochastic model likewise.
    sc += "2\n\n";
    if (model == 2) sc += "2\n\n";
    return sc;
}

struct Estimated {
    double LL = 0.0;
    std::vector<double> ident;  // omega, alpha, beta, delta, b..., [s2^3 q]
    GarchEstimateCounts counts;
};

// Set-up and estimation as menu 38 runs them.
inline Estimated estimate(GarchFixture& f, int& NP) {
    NP = garch_setup_model(f.s);
    EXPECT_GT(NP, 0);
    int NK = 0;
    Estimated e;
    e.counts = GARCH_ESTIMATE(f.s, NP, f.s.NLEAD_PAR(), NK);
    const GarchState& g = f.g();
    const int v = f.s.GARCH_STOCH();
    double F = 0;
    GARCH_FILTER(f.s, NP, g.GARCH_PAR.view(), F, NK);
    e.LL = -F;
    const double s2 = f.g().s2;
    const auto& P = g.GARCH_PAR;
    e.ident = {s2 * P(1) * P(1), s2 * P(3) * P(3), P(2) * P(2), P(v + 4) / s2};
    for (int j = 1; j <= NK; ++j) e.ident.push_back(P(v + 4 + j));
    if (v == 1) e.ident.push_back(s2 * s2 * s2 * P(4) * P(4));
    return e;
}

// Relative difference, 0 when both are equal (also both infinite).
inline double rel_diff(double a, double b) {
    if (a == b) return 0.0;
    return std::abs(a - b) / std::max(std::abs(a), std::abs(b));
}

}  // namespace velta::testing
