// A session for the Johansen tests: the Danish money-demand data read from
// docs/examples/denmark.dat by the sequential reader (quarterly, 1974:1 to 1987:3),
// urca's centred seasonal dummies on request, a run set up without the dialogs, and the
// expected values that tests/reference/johansen_*.{R,py} computed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.hpp"
#include "regression/johansen_estimate.hpp"
#include "regression/johansen_setup.hpp"
#include "regression_fixture.hpp"
#include "shell/data_read.hpp"
#include "shell/var_lists.hpp"

namespace velta::testing {

struct JohansenFixture : RegressionFixture {
    explicit JohansenFixture(const std::string& input = "") : RegressionFixture(input) {
        s.fields.open(work_file(s, "OUT1.TMP"), RecordFile::Mode::update);  // the H matrix is typed there
    }

    // LRM LRY LPY IBO IDE over observations 1..55; the answers given before stay queued.
    void load_denmark(const std::string& then = "") {
        calendar(4, 1974, 1);
        answer(std::string(VELTA_TEST_DIR) + "/../docs/examples/denmark.dat\n" + then);
        read_sequential(s);
        ASSERT_EQ(s.NVAR, 5);
        ASSERT_EQ(s.NOBS, 55);
    }

    // SD1..SD3: 1 - 1/4 in quarters 1..3 of the year, -1/4 elsewhere, as urca's season = 4.
    void add_seasonals() {
        for (int q = 1; q <= 3; ++q) {
            std::vector<double> v;
            for (int t = 1; t <= s.NOBS; ++t) v.push_back(((t - 1) % 4 + 1 == q ? 1.0 : 0.0) - 0.25);
            add_series("SD" + std::to_string(q), v);
        }
    }

    // The VAR and exogenous lists by name, case c and lag k; no restriction.
    void set_system(JohansenRun& run, int c, const std::vector<std::string>& vars, int k,
                    const std::vector<std::string>& exog = {}) {
        run.c = c;
        run.k = k;
        run.n = 0;
        for (const auto& v : vars) run.var_list(++run.n) = find_variable(s, v, s.NVAR);
        if (c == RESTRICTED_CONSTANT) run.var_list(run.n + 1) = CNST_COL;
        run.m = 0;
        for (const auto& v : exog) run.exog(++run.m) = find_variable(s, v, MAXVAR);
        run.reset_restriction();
        run.s = run.nk();
    }
};

// One system of a reference file: "case c k K season S T T nk NK variant V", then
// labelled rows. Variant "shifted" was solved with the program's Cholesky shift.
struct JohansenReference {
    int c = 0, k = 0, season = 0, T = 0, nk = 0;
    std::string variant;
    std::vector<double> lambda, trace, small;
    std::map<int, std::vector<double>> normalised, alpha, wald;  // by vector v, or by r
};

inline std::vector<JohansenReference> read_johansen_references(const std::string& file) {
    std::ifstream in(test_path("reference/" + file));
    EXPECT_TRUE(in) << file;
    std::vector<JohansenReference> refs;
    for (std::string text; std::getline(in, text);) {
        std::istringstream line(text);
        std::string label;
        line >> label;
        if (label == "case") {
            JohansenReference r;
            std::string word;
            line >> r.c >> word >> r.k >> word >> r.season >> word >> r.T >> word >> r.nk >> word >> r.variant;
            refs.push_back(r);
            continue;
        }
        if (refs.empty() || label.empty()) continue;
        JohansenReference& r = refs.back();
        std::vector<double>* row = label == "lambda" ? &r.lambda : label == "trace" ? &r.trace : label == "small" ? &r.small : nullptr;
        if (!row) {
            int index = 0;
            line >> index;
            row = label == "normalised" ? &r.normalised[index] : label == "alpha" ? &r.alpha[index] : &r.wald[index];
        }
        for (double v; line >> v;) row->push_back(v);
    }
    return refs;
}

// |a - b| within rel times the larger magnitude, or within abs.
inline ::testing::AssertionResult close_to(double a, double b, double rel, double abs = 0.0) {
    if (std::fabs(a - b) <= std::max(rel * std::max(std::fabs(a), std::fabs(b)), abs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

}  // namespace velta::testing
