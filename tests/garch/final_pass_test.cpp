// The final pass and the smoother at fixed parameter vectors against the numpy
// reference: arrays to 1e-10 (the smoothed state and its variance to 1e-12), moments to
// 1e-10, and the autocorrelations as printed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "core/edit.hpp"
#include "garch/filter.hpp"
#include "garch/final_pass.hpp"
#include "shell/data_main.hpp"
#include "garch/objective.hpp"
#include "garch/smoother.hpp"
#include "regression/least_squares.hpp"
#include "garch_fixture.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

using testing::GarchFixture;
using testing::rel_diff;
using testing::test_path;

struct Reference {
    std::map<std::string, std::map<int, double>> arr;   // kind -> t -> value
    std::map<std::string, std::vector<double>> stat;   // kind -> values
};

Reference read_reference(const std::string& name) {
    Reference r;
    std::ifstream in(test_path("reference/garch_m.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream is(line);
        std::string tag, c, kind;
        is >> tag >> c >> kind;
        if (c != name) continue;
        if (tag == "ARR") {
            int t = 0;
            double v = 0;
            is >> t >> v;
            r.arr[kind][t] = v;
        } else if (tag == "STAT") {
            for (double v; is >> v;) r.stat[kind].push_back(v);
        }
    }
    return r;
}

void expect_close(const std::map<int, double>& ref, const Array1<double>& got, double tol, const char* what) {
    ASSERT_FALSE(ref.empty()) << what;
    for (const auto& [t, v] : ref) ASSERT_LE(rel_diff(got(t), v), tol) << what << " at " << t << ": " << got(t) << " vs " << v;
}

void expect_moments(const std::vector<double>& ref, const Array1<double>& x, int first, int last) {
    ASSERT_EQ(ref.size(), 6u);
    double m = 0, sd = 0, sk = 0, ku = 0, bj = 0, sum = 0;
    mlkit::RESID_MOMENTS(mlkit::GARCH_PROFILE, x.view(), first, last, m, sd, sk, ku, bj);
    for (int t = first; t <= last; ++t) sum += x(t);
    const double got[] = {m, sd, sk, ku, bj, sum};
    for (int k = 0; k < 6; ++k) EXPECT_LE(rel_diff(got[k], ref[static_cast<std::size_t>(k)]), 1e-10) << k;
}

// The printed coefficient rows of the autocorrelation blocks, after `from` in `text`.
void expect_acf(const std::string& text, std::size_t from, const std::vector<double>& ref) {
    ASSERT_EQ(ref.size(), 16u);
    std::string want1 = "      COEFF   ", want2 = want1;
    for (int k = 0; k < 8; ++k) want1 += edit_F(ref[static_cast<std::size_t>(k)], 8, 4);
    for (int k = 8; k < 16; ++k) want2 += edit_F(ref[static_cast<std::size_t>(k)], 8, 4);
    const auto a = text.find(want1, from);
    EXPECT_NE(a, std::string::npos) << want1;
    EXPECT_NE(text.find(want2, a), std::string::npos) << want2;
}

struct Case : GarchFixture {
    Array1<double> P{GARCH_MAXPAR, 0.0};
    int NK = 0;
    Case(bool stoch, const std::string& script) : GarchFixture(script) {
        load("sim500.dat");
        NK = set_model("Y", {{"CNST", 0}, {"X", 0}, {"X2", -1}}, 2, 500, stoch, 0.0);
        // SER: the start regression's residual sum of squares, as the reference forms it.
        for (int i = 1; i <= NK; ++i) s.REG_VAR(i) = s.GARCH_VAR()(i);
        s.REG_VAR(NK + 1) = s.DEPVAR;
        s.REG_LAG(NK + 1) = 0;
        s.NREG = NK;
        s.NREG1 = NK + 1;
        garch_ls::REG_MOMENTS(s, NK + 1);
        garch_ls::OLS_SWEEP(s);
        s.SER = s.SWEPT_MOM(NK + 1, NK + 1);
        const std::vector<double> p = stoch ? std::vector<double>{0.3, 0.87, 0.38, 0.05, 0.4, 0.2, 0.5, 0.01}
                                            : std::vector<double>{0.3, 0.87, 0.38, 0.4, 0.2, 0.5, 0.01};
        for (std::size_t i = 0; i < p.size(); ++i) P(static_cast<long>(i + 1)) = p[i];
        OPEN_RESULTS_FILE(s);
        s.PASS_MODE() = 1;
    }
    int NP() { return (s.GARCH_STOCH() ? 5 : 4) + NK; }
    // The final pass: the objective evaluated once at P in pass mode 1.
    void final_pass() {
        double F = 0;
        GarchObjective obj(s, NK);
        obj.evaluate(s, NP(), P.view(), F);
    }
};

TEST(GarchFinalPass, ArraysMomentsAndAutocorrelationsAgreeWithNumpy) {
    for (bool stoch : {false, true}) {
        SCOPED_TRACE(stoch ? "stochastic" : "standard");
        const Reference ref = read_reference(stoch ? "final_sto" : "final_std");
        // No variance graph; the options menu's default.
        Case f(stoch, "2\n\n");
        f.final_pass();
        const int T0 = 2 + f.NK + 4;
        expect_close(ref.arr.at("fitted"), f.g().GARCH_FITTED, 1e-10, "fitted");
        expect_close(ref.arr.at("u"), f.g().GARCH_FVAR, 1e-10, "residual");
        expect_close(ref.arr.at("z"), f.g().scaled, 1e-10, "scaled");
        expect_close(ref.arr.at("z2"), f.s.FITTED, 1e-10, "squared scaled");
        EXPECT_LE(rel_diff(f.g().s2, ref.stat.at("s2")[0]), 1e-12);
        expect_moments(ref.stat.at("moments"), f.g().scaled, T0, 500);
        const std::string shown = f.out.str();
        const auto analysis = shown.find("SCALED RESIDUAL ANALYSIS");
        ASSERT_NE(analysis, std::string::npos);
        expect_acf(shown, analysis, ref.stat.at("acf_z"));
        expect_acf(shown, shown.find("ANALYSIS OF SQUARED SCALED RESIDUALS", analysis), ref.stat.at("acf_z2"));
        EXPECT_EQ(shown.find("PERIODS WITH A VARIANCE BELOW"), std::string::npos);
    }
}

TEST(GarchSmoother, AgreesWithNumpyRauchTungStriebel) {
    const Reference ref = read_reference("final_sto");
    // Final pass: no graph, continue; smoother: no graph, continue.
    Case f(true, "2\n\n2\n\n");
    f.final_pass();
    GARCH_SMOOTH(f.s, f.NP(), f.P.view(), f.NK);
    expect_close(ref.arr.at("hs"), f.g().GARCH_SMOOTH_STATE, 1e-12, "smoothed state");
    expect_close(ref.arr.at("ps"), f.g().GARCH_SMOOTH_VAR, 1e-12, "smoothed variance");
    expect_close(ref.arr.at("sfitted"), f.g().GARCH_FITTED, 1e-10, "smoothed fitted");
    expect_close(ref.arr.at("sresid"), f.g().GARCH_RESID, 1e-10, "smoothed residual");
    expect_moments(ref.stat.at("smoments"), f.g().GARCH_RESID, 2 + f.NK + 4, 500);
    const std::string shown = f.out.str();
    const auto analysis = shown.find("SMOOTHED SCALED RESIDUAL ANALYSIS");
    ASSERT_NE(analysis, std::string::npos);
    expect_acf(shown, analysis, ref.stat.at("acf_s"));
    expect_acf(shown, shown.find("ANALYSIS OF SQUARED SCALED RESIDUALS", analysis), ref.stat.at("acf_s2"));
    EXPECT_NE(shown.find("=== window \"SMOOTHED RESULTS\" ==="), std::string::npos);
}

TEST(GarchFinalPass, StoresHoldTheComputedPeriodsAndCancelContinues) {
    // Graph the variance (continue at the graph window), store it as HV; options: store
    // the residuals as RES, the fitted values as FIT, then Cancel. Smoother: Cancel at the
    // graph question, store the smoothed residuals as SRES, Cancel.
    Case f(true, "1\n\n1\nHV\n1\nRES\n2\nFIT\n!cancel\n!cancel\n1\nSRES\n!cancel\n");
    const int before = f.s.NVAR;
    f.final_pass();
    GARCH_SMOOTH(f.s, f.NP(), f.P.view(), f.NK);
    ASSERT_EQ(f.s.NVAR, before + 4);
    const int T0 = 2 + f.NK + 4;
    struct Stored {
        const char* name;
        const Array1<double>* series;
        int first;
    } stored[] = {{"HV", &f.g().GARCH_STATE, 3}, {"RES", nullptr, T0}, {"FIT", nullptr, 3}, {"SRES", &f.g().GARCH_RESID, T0}};
    for (int k = 0; k < 4; ++k) {
        const int col = before + 1 + k;
        EXPECT_EQ(f.s.VAR_NAMES(col).trimmed(), stored[k].name);
        for (int t = 1; t <= MAXOBS; ++t) {
            if (t < stored[k].first || t > 500) {
                ASSERT_EQ(f.s.DATA_X(col, t), MISSING_VALUE) << stored[k].name << " " << t;
            } else if (stored[k].series) {
                ASSERT_EQ(f.s.DATA_X(col, t), (*stored[k].series)(t)) << stored[k].name << " " << t;
            }
        }
    }
    // The residuals with the filtered variance and the one-step fitted values before T0.
    EXPECT_EQ(f.s.DATA_X(before + 2, T0), f.s.DATA_X(f.s.DEPVAR, T0) - f.s.DATA_X(before + 3, T0));
    EXPECT_EQ(f.out.str().find("GRAPH OF THE SMOOTHED CONDITIONAL VARIANCE"), std::string::npos);
}

TEST(GarchFinalPass, RefusedStoreAndSkippedGraph) {
    // The data set full up to column 79: the store is refused with a message and no
    // name is asked; a graph without points is skipped with a message and no file.
    Case f(false, "2\n1\n\n");
    f.s.NVAR = LAST_DATA_COL;
    f.final_pass();
    EXPECT_EQ(f.s.NVAR, LAST_DATA_COL);
    EXPECT_NE(f.out.str().find("NO FREE COLUMN"), std::string::npos);
    EXPECT_EQ(f.s.VAR_NAMES(CNST_COL).trimmed(), "CNST");
    f.s.NF = 6;  // NS + 5 would be 7
    garch_graph(f.s, "GRAPH OF THE CONDITIONAL VARIANCE", f.s.NS + 5, f.s.NF, {{"VARIANCE", {}}});
    EXPECT_NE(f.out.str().find("GRAPH WILL NOT BE PRODUCED"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "DUMP1"));
}

}  // namespace
}  // namespace velta
