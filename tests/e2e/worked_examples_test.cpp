// The worked examples of the model documents, run as a newcomer runs them from the
// files in docs/examples/, their printed estimates checked against the statsmodels
// figures of tests/reference/worked_examples.txt.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "../support/run_velta.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using namespace velta::testing;

const fs::path SOURCE = VELTA_SOURCE_DIR;
const fs::path EXAMPLES = SOURCE / "docs/examples";

// The numbers of the reference line that starts with `key` ("tvp_drift PARAM X").
std::vector<double> reference(const std::string& key) {
    std::ifstream in(fs::path(VELTA_TEST_DIR) / "reference/worked_examples.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + " ", 0) != 0) continue;
        std::istringstream ls(line.substr(key.size()));
        std::vector<double> values;
        for (double x; ls >> x;) values.push_back(x);
        return values;
    }
    ADD_FAILURE() << "no reference line " << key;
    return {};
}

// The numbers that follow `marker` on its line, looking from `from` on.
std::vector<double> printed(const std::string& text, const std::string& marker, std::size_t from = 0) {
    const std::size_t at = text.find(marker, from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line with \"" << marker << "\"";
        return {};
    }
    const std::size_t start = at + marker.size();
    std::istringstream ls(text.substr(start, text.find('\n', start) - start));
    std::vector<double> values;
    for (double x; ls >> x;) values.push_back(x);
    return values;
}

bool near(double got, double want, double relative) { return std::abs(got - want) <= relative * std::abs(want); }

// A results-table row (estimate, standard error, t statistic) against the reference
// (estimate, standard error). The optimiser stops within about 1e-6 of the maximum, so
// the estimate agrees to the five digits printed. The standard error depends on the
// Hessian's differences: the program's relative step of 1.0E-4 meets the rounding of
// the diffuse start and gives the standard error of a small variance to about three
// digits (the converged differences agree with the reference to six).
void expect_row(const std::vector<double>& row, const std::vector<double>& want, const std::string& name) {
    ASSERT_EQ(row.size(), 3u) << name;
    ASSERT_EQ(want.size(), 2u) << name;
    EXPECT_PRED3(near, row[0], want[0], 1e-4) << name;
    EXPECT_PRED3(near, row[1], want[1], 5e-3) << name;
    EXPECT_PRED3(near, row[2], want[0] / want[1], 5e-3) << name;
}

TEST(WorkedExamples, TimeVaryingRegressionWithADriftingCoefficient) {
    auto r = run_example_script("e2e-tvp-drift", "tvp-drift.txt", {"drift.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("OOOOOPS"), std::string::npos);
    // Every step of the script met the dialog it was written for, to the last graph.
    EXPECT_EQ(first_missing_in_order(r.out, {"graph window \"                            PARAMETER ON THE TIME VARYING X\"",
                                             "graph window \"                            SMOOTHED TIME VARYING PARAMETER ON X\"",
                                             "graph window \"                            OUT OF SAMPLE FORECAST\"",
                                             "graph window \"                            TIME SERIES FOR BETA\""}),
              "");

    const std::string out = without_cr(slurp(r.dir / "tvp-drift.out"));
    const std::size_t table = out.find("HYPER- PARAMETERS");
    ASSERT_NE(table, std::string::npos) << out;
    expect_row(printed(out, std::string(21, ' ') + "X        ", table), reference("tvp_drift PARAM X"), "X");
    expect_row(printed(out, "CNST    ( 0)", table), reference("tvp_drift PARAM CNST"), "CNST");
    const auto F = reference("tvp_drift F");
    ASSERT_EQ(F.size(), 1u);
    EXPECT_NEAR(printed(out, "LOG LIKELIHOOD FUNCTION  =", table).at(0), -F[0], 2e-6);
    EXPECT_PRED3(near, printed(out, "VARIANCE OF THE MEASUREMENT EQU. =", table).at(0),
                 reference("tvp_drift S2").at(0), 1e-5);

    // The eight forecasts and their standard errors, printed in free format.
    const std::size_t forecast = out.find("FORECAST PROCEDURE");
    ASSERT_NE(forecast, std::string::npos);
    for (int date : {201001, 201002, 201003, 201004, 201101, 201102, 201103, 201104}) {
        const auto row = printed(out, "       " + std::to_string(date), forecast);
        const auto want = reference("tvp_drift FORECAST " + std::to_string(date));
        ASSERT_EQ(row.size(), 2u) << date;
        ASSERT_EQ(want.size(), 2u) << date;
        EXPECT_PRED3(near, row[0], want[0], 1e-6) << date;
        EXPECT_PRED3(near, row[1], want[1], 1e-6) << date;
    }
}

TEST(WorkedExamples, GarchMOnReturnsWithPersistentVolatility) {
    auto r = run_example_script("e2e-garch-returns", "garch-returns.txt", {"returns.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("OOOOPS"), std::string::npos);
    EXPECT_EQ(first_missing_in_order(r.out, {"graph window \"                            GRAPH OF THE CONDITIONAL VARIANCE\""}),
              "");

    const std::string out = without_cr(slurp(r.dir / "garch-returns.out"));
    // An interior maximum: neither end line.
    EXPECT_EQ(out.find("THE GRADIENT AT THE SOLUTION IS NOT SMALL"), std::string::npos);
    EXPECT_EQ(out.find("NOT IDENTIFIED"), std::string::npos);
    const std::size_t table = out.find("COVARIANCE MATRIX BY INVERSE HESSIAN");
    ASSERT_NE(table, std::string::npos) << out;
    // The likelihood is nearly flat along the scale path (c0, c2, DELTA and s2 move
    // together): the maximum's value agrees to the printed digits, the point along it to
    // about 2e-4, and the standard errors, from the program's Hessian steps kept inside
    // c1 + c2 < 1 and the reference's own, to about 0.6%.
    for (const char* name : {"GARC.CNS", "GARC.LAG", "GARC.ERR", "DELTA", "CNST"}) {
        const auto row = printed(out, std::string(name) + std::string(8 - std::string(name).size(), ' ') + "(  0)", table);
        const auto want = reference(std::string("garch_returns PARAM ") + name);
        ASSERT_EQ(row.size(), 3u) << name;
        ASSERT_EQ(want.size(), 2u) << name;
        EXPECT_PRED3(near, row[0], want[0], 1e-3) << name;
        EXPECT_PRED3(near, row[1], want[1], 1e-2) << name;
        EXPECT_PRED3(near, std::abs(row[2]), std::abs(want[0] / want[1]), 1e-2) << name;
    }
    EXPECT_NEAR(printed(out, "LOG LIKELIHOOD FUNCTION  =", table).at(0), -reference("garch_returns F").at(0), 2e-6);
    EXPECT_PRED3(near, printed(out, "VARIANCE OF THE MEASUREMENT EQU. =", table).at(0),
                 reference("garch_returns S2").at(0), 1e-3);
}

TEST(WorkedExamples, LocalLevelWithOneFreeVariance) {
    // In a scratch copy of the example's directory, which is its own work directory.
    const fs::path dir = fresh_dir("e2e-local-level");
    fs::copy(EXAMPLES / "local-level", dir, fs::copy_options::recursive);
    auto r = run_velta(dir, slurp(dir / "session.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("OOOOOPS"), std::string::npos);
    EXPECT_EQ(r.out.find("SINGULAR"), std::string::npos);
    EXPECT_EQ(first_missing_in_order(r.out, {"=== window \"ONE-STEP-AHEAD ERRORS OF NILE\" ===",
                                             "=== window \"SMOOTHING RESULTS\" ===",
                                             "graph window \"                            TIME SERIES FOR NILE\""}),
              "");

    const std::string out = without_cr(slurp(dir / "local-level.out"));
    expect_row(printed(out, "Q. 1x 1"), reference("local_level PARAM Q"), "Q");
    EXPECT_NEAR(printed(out, "LOG LIKELIHOOD FUNCTION  =").at(0), -reference("local_level F").at(0), 2e-6);
    EXPECT_PRED3(near, printed(out, "SCALING FOR VARIANCES           =").at(0), reference("local_level S2").at(0),
                 1e-5);
}

TEST(WorkedExamples, TheDialogAnswersOfTheLocalLevelWriteTheShippedFiles) {
    // The answers docs/statespace.md gives for "CREATE FILES IN VELTA"; then no state
    // saved and no errors stored.
    const std::string script = start_reading("100", "1", (EXAMPLES / "local-level/nile.dat").string()) +
                               "40\n2\n" +
                               local_level_answers("1", "100", "NILE",
                                                   "1\n1\n1 1\n",  // Q, its element maximized
                                                   "1\n0\n") +      // W, fixed
                               "2\n\n2\n\nquit\n";
    auto r = run_velta(fresh_dir("e2e-local-level"), script);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL", "X.KAL"})
        EXPECT_EQ(slurp(r.work_dir / name), slurp(EXAMPLES / "local-level" / name)) << name;
}

}  // namespace
}  // namespace velta
