// A session for the kit's tests (the regression tests' session: scripted console,
// output file, work directory) and objectives made from plain functions, which count
// their calls and record the pass each call ran in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../regression/regression_fixture.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/windows.hpp"

namespace velta::testing {

class FunctionObjective : public mlkit::Objective {
public:
    using Fn = std::function<double(Vec1<const double>)>;
    explicit FunctionObjective(Fn f) : f_(std::move(f)) {}
    void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) override {
        ++calls;
        pass_modes.push_back(s.PASS_MODE());
        std::vector<double> p;
        for (int i = 1; i <= NPAR; ++i) p.push_back(P(i));
        points.push_back(p);
        F = f_(Vec1<const double>(P.data(), NPAR));
    }
    int calls = 0;
    std::vector<int> pass_modes;
    std::vector<std::vector<double>> points;

private:
    Fn f_;
};

struct MlkitFixture : ::testing::Test, RegressionFixture {
    MlkitFixture() { OPEN_RESULTS_FILE(s); }

    // Occurrences of `text` in a file's contents.
    static int count(const std::string& haystack, const std::string& text) {
        int n = 0;
        for (std::size_t p = 0; (p = haystack.find(text, p)) != std::string::npos; p += text.size()) ++n;
        return n;
    }
};

inline double rosenbrock(Vec1<const double> x) {
    double f = 0.0;
    for (long i = 1; i < x.size(); ++i) {
        const double a = x(i + 1) - x(i) * x(i), b = 1.0 - x(i);
        f += 100.0 * a * a + b * b;
    }
    return f;
}

}  // namespace velta::testing
