// A session for the time-varying parameter tests: the regression tests' session with
// the Nile and quarterly data sets, models set straight into the shared cells as the
// set-up leaves them, and the committed reference values of tests/reference/.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../regression/regression_fixture.hpp"
#include "tvp/model.hpp"
#include "tvp/state.hpp"

namespace velta::testing {

// One case of tvp_statsmodels.txt or tvp_kalmanlike.txt: its scalar lines by key and,
// for fixed parameters, one row of numbers per period.
struct TvpReference {
    std::map<std::string, std::vector<double>> values;  // "F", "S2", "PARAMS", ...
    struct Period {
        double v = 0, Ft = 0;
        std::vector<double> a, P, smoothed;  // P: lower triangle by columns
    };
    std::map<int, Period> periods;
    std::map<int, std::pair<double, double>> ahead;  // forecast and its standard error
    double at(const std::string& key, std::size_t i = 0) const { return values.at(key).at(i); }
};

// The case headed "CASE <name>" (e.g. "nile FIXED") of a reference output file.
inline TvpReference tvp_reference(const std::string& file, const std::string& name) {
    std::ifstream in(test_path("reference/" + file));
    EXPECT_TRUE(in) << file;
    TvpReference r;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "CASE") {
            std::string rest;
            std::getline(w, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            rest.erase(rest.find_last_not_of(' ') + 1);
            inside = rest == name;
            continue;
        }
        if (!inside) continue;
        if (key == "PERIOD") {
            int t = 0;
            w >> t;
            TvpReference::Period p;
            std::vector<double>* into = nullptr;
            for (std::string item; w >> item;) {
                if (item == "V") { w >> p.v; continue; }
                if (item == "FT") { w >> p.Ft; continue; }
                if (item == "A") { into = &p.a; continue; }
                if (item == "P") { into = &p.P; continue; }
                if (item == "S") { into = &p.smoothed; continue; }
                into->push_back(std::stod(item));
            }
            r.periods[t] = p;
        } else if (key == "AHEAD") {
            int t = 0;
            double f = 0, se = 0;
            w >> t >> f >> se;
            r.ahead[t] = {f, se};
        } else {
            for (double x; w >> x;) r.values[key].push_back(x);
        }
    }
    EXPECT_FALSE(r.values.empty() && r.periods.empty() && r.ahead.empty()) << name;
    return r;
}

// |a - b| within `rel` of the larger magnitude (or of `floor` when both are small).
inline ::testing::AssertionResult near_rel(double a, double b, double rel, double floor = 0.0) {
    const double scale = std::max({std::fabs(a), std::fabs(b), floor});
    if (std::fabs(a - b) <= rel * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (relative " << std::fabs(a - b) / scale << ")";
}

// A reference model: its data set ("nile" or the quarterly one), the dependent, the
// stochastic entries (with the trend, the first is the level), the fixed ones, NS..NF.
struct TvpCase {
    const char* name;
    const char* dep;
    std::vector<std::pair<std::string, int>> stoch;
    bool trend;
    std::vector<std::pair<std::string, int>> fixed;
    int ns, nf;
    int nfix() const { return static_cast<int>(fixed.size()); }
};

// The three models of tvp_statsmodels.py: local level, local linear trend, regression.
inline const TvpCase NILE{"nile", "NILE", {{"CNST", 0}}, false, {}, 1, 100};
inline const TvpCase LLT{"llt", "REALCONS", {{"CNST", 0}}, true, {}, 1, 203};
inline const TvpCase REG{"reg", "INFL", {{"CNST", 0}, {"UNEMP", 0}}, false, {{"TBILRATE", -1}}, 2, 203};

struct TvpFixture : RegressionFixture {
    explicit TvpFixture(const std::string& input = "") : RegressionFixture(input) {}

    TvpState& st() { return s.state<TvpState>(); }

    // The Nile flows of tests/fixtures/tvp/nile.dat, annual from 1871.
    void load_nile() {
        calendar(100, 0, 1);  // undated: observation 1 is 1871
        std::ifstream in(test_path("fixtures/tvp/nile.dat"));
        ASSERT_TRUE(in) << "nile.dat";
        std::string line;
        std::getline(in, line);
        std::vector<double> v;
        while (std::getline(in, line)) {
            std::istringstream items(line);
            for (double x; items >> x;) v.push_back(x);
        }
        ASSERT_EQ(v.size(), 100u);
        add_series("NILE", v);
    }

    // A model as the set-up leaves it: stochastic entries (with the trend, the first is
    // the level), fixed entries, the dependent; NS..NF. Returns NPAR; K is NFIX.
    int set_model(const std::string& dep, const std::vector<std::pair<std::string, int>>& stoch, bool trend,
                  const std::vector<std::pair<std::string, int>>& fixed, int ns, int nf) {
        int k = 0, par = 0;
        for (const auto& [name, lag] : stoch) {
            st().TVP_PNAME(++par) = name;
            if (trend && par == 1) st().TVP_PNAME(++par) = "TREND";
            ++k;
            s.REG_VAR(k) = find_variable(s, name, MAXVAR);
            s.REG_LAG(k) = lag;
            EXPECT_NE(s.REG_VAR(k), 0) << name;
        }
        int j = 0;
        for (const auto& [name, lag] : fixed) {
            st().TVP_PNAME(++par) = name;
            ++j;
            ++k;
            s.FIXED_VAR()(j) = find_variable(s, name, MAXVAR);
            s.REG_VAR(k) = s.FIXED_VAR()(j);
            s.REG_LAG(k) = lag;
            EXPECT_NE(s.REG_VAR(k), 0) << name;
        }
        s.DEPVAR = find_variable(s, dep, s.NVAR);
        s.REG_VAR(k + 1) = s.DEPVAR;
        s.REG_LAG(k + 1) = 0;
        s.STOCH_TREND() = trend ? 1 : 0;
        s.NS = ns;
        s.NF = nf;
        const int nstate = static_cast<int>(stoch.size()) + (trend ? 1 : 0);
        s.NREG1 = nstate;
        s.NLEAD_PAR() = nstate;
        return nstate + static_cast<int>(fixed.size());
    }

    // The case's data set loaded and its model set. Returns NPAR.
    int set_model(const TvpCase& c) {
        if (std::string(c.name) == "nile") load_nile();
        else load_macro();
        return set_model(c.dep, c.stoch, c.trend, c.fixed, c.ns, c.nf);
    }

    void set_par(const std::vector<double>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) st().TVP_PAR(static_cast<long>(i) + 1) = p[i];
    }
};

}  // namespace velta::testing
