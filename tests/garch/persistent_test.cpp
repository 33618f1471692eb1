// GARCH-M estimation on persistent volatility (tests/fixtures/garch/persistent.dat,
// 18 simulated series of 2000 values) against the maxima that an independent optimiser
// finds (tests/reference/garch_persistent.py). Where the reference is an interior
// maximum the program reaches it within 1e-6 of the log-likelihood or says that the
// gradient at its solution is not small; where the reference runs along a ridge the
// program says that the maximum is not identified; no report carries t-ratios above
// 1e5 without one of those lines. The ctest run takes a few cases; persistent_table.sh
// runs all 36 and writes persistent_table.txt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "garch_fixture.hpp"
#include "mlkit/end_check.hpp"

namespace velta {
namespace {

using testing::Estimated;
using testing::GarchFixture;
using testing::estimate;
using testing::setup_script;
using testing::test_path;

struct Reference {
    std::string kind;  // INTERIOR or RIDGE
    double LL = 0.0;
};

// The reference lines "MAX case stoch kind LL ...", keyed "case model" (model 1
// standard, 2 stochastic).
std::map<std::string, Reference> references() {
    std::map<std::string, Reference> out;
    std::ifstream in(test_path("reference/garch_persistent.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string tag, name;
        int stoch = 0;
        Reference r;
        if (is >> tag >> name >> stoch >> r.kind >> r.LL && tag == "MAX") out[name + " " + std::to_string(stoch + 1)] = r;
    }
    return out;
}

struct Outcome {
    Estimated e;
    double rel = 0.0;         // (LL - reference) / max(1, |reference|)
    bool end_line = false;    // the gradient at the solution is not small
    bool not_identified = false;
    double max_t = 0.0;       // the largest t-ratio of the inverse-Hessian table
};

// Menu 38 on one series of the fixture, the constant the only regressor.
Outcome run_case(const std::string& name, int model, const Reference& ref) {
    GarchFixture f(setup_script("190001", "206608", name, model, ""));
    f.load("persistent.dat");
    int NP = 0;
    Outcome o;
    o.e = estimate(f, NP);
    o.rel = (o.e.LL - ref.LL) / std::max(1.0, std::fabs(ref.LL));
    const std::string report = f.output_file();
    o.end_line = report.find(std::string(mlkit::NOT_AT_MAXIMUM_LINE) + "\r\n") != std::string::npos;
    o.not_identified = report.find(model == 2 ? NOT_IDENTIFIED_STOCHASTIC_LINE : NOT_IDENTIFIED_LINE) != std::string::npos;
    const auto& P = f.g().GARCH_PAR;
    for (int i = 1; i <= NP; ++i) o.max_t = std::max(o.max_t, std::fabs(P(i) / std::sqrt(std::fabs(f.g().GARCH_HCOV(i, i)))));
    EXPECT_EQ(o.end_line, o.e.counts.end_line);
    EXPECT_EQ(o.not_identified, o.e.counts.ridge);
    // Never a report of t-ratios above 1e5 that says nothing about its solution.
    if (!(o.max_t <= 1e5)) {
        EXPECT_TRUE(o.end_line || o.not_identified) << "t = " << o.max_t;
    }
    return o;
}

TEST(GarchPersistent, ReachesTheMaximumOrSaysItDidNot) {
    const auto ref = references();
    struct Case {
        const char* name;
        int model;
    };
    const Case cases[] = {
        {"P0999S1", 1},  // the first line search once ended at c1 + c2 = 0.99999, 35 below the maximum
        {"P0990S2", 1},  // the search drifted to c0 -> 0; reached from the restart point
        {"P0800S2", 1},  // a ridge, along which the gradient is not small either
        {"P0995S2", 1},  // a ridge whose gradient is small: the ridge line alone
        {"P0950S3", 2},  // reached through a restart
        {"P0900S3", 2},  // not reached: the end line says so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(c.model));
        const Reference& r = ref.at(std::string(c.name) + " " + std::to_string(c.model));
        const Outcome o = run_case(c.name, c.model, r);
        if (r.kind == "RIDGE") {
            EXPECT_TRUE(o.not_identified);
        } else {
            EXPECT_TRUE(o.rel >= -1e-6 || o.end_line) << o.rel;
            EXPECT_FALSE(o.not_identified);
        }
        EXPECT_LE(o.rel, 1e-6);  // never above the reference maximum
    }
}

// The whole table (persistent_table.sh): every case and model, one line each.
TEST(GarchPersistent, DISABLED_Table) {
    const char* path = std::getenv("VELTA_GARCH_TABLE");
    ASSERT_NE(path, nullptr) << "VELTA_GARCH_TABLE names the table to write";
    std::ofstream out(path);
    out << "# case model reference LL(program)-LL(reference) relative iterations restarts passes end-line "
           "not-identified max|t|\n";
    const auto ref = references();
    for (const auto& [key, r] : ref) {
        std::istringstream is(key);
        std::string name;
        int model = 0;
        is >> name >> model;
        SCOPED_TRACE(key);
        const Outcome o = run_case(name, model, r);
        char line[256];
        std::snprintf(line, sizeof line, "%s %d %-8s %+.3e %+.1e %4d %d %6ld %-3s %-3s %.3g\n", name.c_str(), model,
                      r.kind.c_str(), o.e.LL - r.LL, o.rel, o.e.counts.iterations, o.e.counts.restarts,
                      o.e.counts.passes, o.end_line ? "yes" : "no", o.not_identified ? "yes" : "no", o.max_t);
        out << line;
    }
}

}  // namespace
}  // namespace velta
