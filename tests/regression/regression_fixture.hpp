// A session for the regression tests: the shell's scripted console session, with data
// put straight into the data set (from the quarterly fixture file or from a table in
// the test) and regression lists set without the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "core/session.hpp"
#include "regression/state.hpp"
#include "shell/var_lists.hpp"

namespace velta::testing {

inline std::string test_path(const std::string& rel) { return std::string(VELTA_TEST_DIR) + "/" + rel; }

struct RegressionFixture : ShellFixture {
    explicit RegressionFixture(const std::string& input = "") : ShellFixture(input) {
        // Reports need the output file; the results file opens in the work directory.
        s.output.open(dir / "velta.out", RecordFile::Mode::write);
    }

    RegressionState& r() { return regression_state(s); }

    // A new variable in the next column, values from observation `first` on.
    void add_series(const std::string& name, const std::vector<double>& values, int first = 1) {
        const int col = ++s.NVAR;
        s.VAR_NAMES(col) = name;
        for (std::size_t i = 0; i < values.size(); ++i) s.DATA_X(col, first + static_cast<int>(i)) = values[i];
        s.NOBS = std::max(s.NOBS, first + static_cast<int>(values.size()) - 1);
    }

    // The quarterly data set of tests/fixtures/regression/macro.dat, 1959Q1 on.
    void load_macro() {
        calendar(4, 1959, 1);
        load_sequential("fixtures/regression/macro.dat", 4);
    }

    // A sequential data file under tests/ whose series all start at the calendar's first
    // period (header: name in columns 6-13, then flag, first and last date code; then the
    // values in free format), `freq` periods a year.
    void load_sequential(const std::string& rel, int freq) {
        std::ifstream in(test_path(rel));
        ASSERT_TRUE(in) << rel;
        std::string header;
        while (std::getline(in, header)) {
            if (header.size() < 14) continue;
            const std::string name = header.substr(5, 8);
            std::istringstream dates(header.substr(13));
            int flag = 0, first = 0, last = 0;
            dates >> flag >> first >> last;
            const int n = (last / 100 - first / 100) * freq + last % 100 - first % 100 + 1;
            std::vector<double> v;
            std::string line;
            while (static_cast<int>(v.size()) < n && std::getline(in, line)) {
                std::istringstream items(line);
                for (double x; items >> x;) v.push_back(x);
            }
            add_series(name, v);
        }
    }

    // The regression list: regressors by name and lag, then the dependent; the sample
    // NS..NF. Sets the block as an estimation does (NREG, NREG1, NOBS_EST).
    void set_equation(const std::string& dep, const std::vector<std::pair<std::string, int>>& regressors, int ns,
                      int nf) {
        int i = 0;
        for (const auto& [name, lag] : regressors) {
            ++i;
            s.REG_VAR(i) = find_variable(s, name, MAXVAR);
            ASSERT_NE(s.REG_VAR(i), 0) << name;
            s.REG_LAG(i) = lag;
        }
        s.NREG = i;
        s.NREG1 = i + 1;
        s.DEPVAR = find_variable(s, dep, s.NVAR);
        ASSERT_NE(s.DEPVAR, 0) << dep;
        s.REG_VAR(s.NREG1) = s.DEPVAR;
        s.REG_LAG(s.NREG1) = 0;
        s.NS = ns;
        s.NF = nf;
        s.NOBS_EST = nf - ns + 1;
    }

    // How many message or results windows titled `title` were shown.
    int windows_shown(const std::string& title) const {
        const std::string t = out.str();
        int n = 0;
        for (const std::string& key : {"--- window \"" + title + "\" ---", "=== window \"" + title + "\" ==="})
            for (std::size_t p = 0; (p = t.find(key, p)) != std::string::npos; ++p) ++n;
        return n;
    }

    std::string output_file() {
        s.output.flush();
        return slurp(dir / "velta.out");
    }
    std::string results_file() {
        if (s.results.is_open()) s.results.flush();
        return slurp(dir / "temp.tmp");
    }
};

// "NAME:LAG" items as (name, lag) pairs.
inline std::vector<std::pair<std::string, int>> name_lags(const std::vector<std::string>& items) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& item : items) {
        const auto colon = item.find(':');
        out.emplace_back(item.substr(0, colon), std::stoi(item.substr(colon + 1)));
    }
    return out;
}

// The regressors of a reference case line, NAME:LAG each, to the end of the line.
inline std::vector<std::pair<std::string, int>> read_regressors(std::istream& is) {
    std::vector<std::string> items;
    for (std::string item; is >> item;) items.push_back(item);
    return name_lags(items);
}

// The lines of a text with CR LF or LF line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

}  // namespace velta::testing
