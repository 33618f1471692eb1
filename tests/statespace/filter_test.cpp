// The Kalman filter, its likelihood, the work files, the smoother and the estimation,
// checked against statsmodels' state-space filter and smoother
// (tests/reference/statespace_statsmodels.py): a bivariate set-up with a time-varying Z
// element and D x and R x terms, and the Nile local level model.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "core/edit.hpp"
#include "statespace/estimate.hpp"
#include "statespace/filter.hpp"
#include "statespace/final_pass.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/loaders.hpp"
#include "statespace/smoother.hpp"
#include "statespace_fixture.hpp"

namespace velta {
namespace {

using testing::KalFixture;
using testing::statespace_fixtures;

// One model of the reference file: scalars and per-period values keyed by
// (kind, t, i, j) with j = 0 for vectors.
struct RefModel {
    int ns = 0, nf = 0, N = 0, M = 0;
    std::map<std::string, double> scalar;
    std::map<std::tuple<std::string, int, int, int>, double> v;
    double at(const std::string& kind, int t, int i, int j = 0) const { return v.at({kind, t, i, j}); }
};

std::map<std::string, RefModel> read_reference() {
    std::map<std::string, RefModel> models;
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/statespace_statsmodels.txt");
    RefModel* cur = nullptr;
    std::string curname;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (kind == "model") {
            ls >> curname;
            cur = &models[curname];
            ls >> cur->ns >> cur->nf >> cur->N >> cur->M;
        } else if (kind == "F" || kind == "s2" || kind == "SQ") {
            std::string x;
            ls >> x;
            cur->scalar[kind] = std::strtod(x.c_str(), nullptr);
        } else if (kind == "opt") {
            std::string name, x;
            ls >> name >> x;
            models["opt"].scalar[name] = std::strtod(x.c_str(), nullptr);
        } else {
            int t = 0, i = 0, j = 0;
            std::string x;
            ls >> t >> i;
            if (kind == "Fv" || kind == "P") ls >> j;
            ls >> x;
            cur->v[{kind, t, i, j}] = std::strtod(x.c_str(), nullptr);
        }
    }
    return models;
}

const std::map<std::string, RefModel>& reference() {
    static const auto r = read_reference();
    return r;
}

void expect_close(double got, double want, double rel, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), rel * std::max(std::fabs(want), 1e-6)) << what << ": " << got << " vs " << want;
}

// The data of the bivariate set-up: Y1 Y2 ZV XV at observations 1..12.
void load_system(KalFixture& f) {
    f.data({"Y1", "Y2", "ZV", "XV"}, 12);
    std::ifstream in(statespace_fixtures() / "system" / "data.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int t;
        ls >> t;
        for (int v = 1; v <= 4; ++v) ls >> f.s.DATA_X(v, t);
    }
    f.copy_set("system");
}

// The Nile flow 1871-1970 as variable NILE (times `scale`), with the local level set-up.
void load_nile(KalFixture& f, double scale = 1.0) {
    f.calendar(1, 1871, 1);
    f.data({"NILE"}, 100);
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/fixtures/tvp/nile.dat");
    std::string header;
    std::getline(in, header);
    for (int t = 1; t <= 100; ++t) {
        in >> f.s.DATA_X(1, t);
        f.s.DATA_X(1, t) *= scale;
    }
    f.copy_set("nile");
}

// Reads the set-up and opens the work files, as a visit does before the estimation.
void prepare(KalFixture& f) { ASSERT_TRUE(f.read_visit()) << f.out.str(); }

// Every period's quantities as the filter passes them on.
struct Capture final : KalPassObserver {
    int N = 0, M = 0;
    std::map<std::tuple<std::string, int, int, int>, double> v;
    std::vector<int> counted_periods;
    void updated(int t, const double* a, const double* P, const double* vv, const double* F) override {
        for (int i = 0; i < M; ++i) {
            v[{"a", t, i + 1, 0}] = a[i];
            for (int j = 0; j < M; ++j) v[{"P", t, i + 1, j + 1}] = P[i + j * KAL_LDS];
        }
        for (int i = 0; i < N; ++i) {
            v[{"v", t, i + 1, 0}] = vv[i];
            for (int j = 0; j < N; ++j) v[{"Fv", t, i + 1, j + 1}] = F[i + j * KAL_LDO];
        }
    }
    void counted(int t, const double*, const double*) override { counted_periods.push_back(t); }
};

struct Case {
    const char* model;
    void (*load)(KalFixture&);
    std::vector<double> P;  // empty: the reference's own
};

std::vector<double> system_vector() {
    std::vector<double> P;
    for (int i = 1; i <= 9; ++i) P.push_back(0.1 * i + 0.05);
    return P;
}

TEST(KalmanFilter, AgreesWithStatsmodelsAtFixedParameters) {
    const Case cases[] = {
        {"system", load_system, system_vector()},
        {"nile_q05", [](KalFixture& f) { load_nile(f); }, {0.5}},
        {"nile", [](KalFixture& f) { load_nile(f); }, {reference().at("opt").scalar.at("q")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const RefModel& ref = reference().at(c.model);
        KalFixture f;
        c.load(f);
        prepare(f);
        ASSERT_EQ(f.st().NPAR, static_cast<int>(c.P.size()));
        Array1<double> P(40, 0.0);
        for (std::size_t i = 0; i < c.P.size(); ++i) P(static_cast<long>(i) + 1) = c.P[i];
        Capture cap;
        cap.N = ref.N;
        cap.M = ref.M;
        f.s.PASS_MODE() = 0;
        const KalPass pass = kalman_pass(f.s, P.view(), &cap);
        ASSERT_EQ(pass.penalty, KalPenalty::none);
        expect_close(pass.F, ref.scalar.at("F"), 1e-9, "F");
        expect_close(f.st().s2, ref.scalar.at("s2"), 1e-9, "s2");
        expect_close(pass.SQ, ref.scalar.at("SQ"), 1e-9, "SQ");
        for (const auto& [key, want] : cap.v) {
            const auto& [kind, t, i, j] = key;
            // The diffuse start leaves the first periods' covariances as differences of
            // numbers near 1.0E6: compared to their size there.
            const double size = t < ref.ns + ref.M + 4 ? 1e-3 : 1e-9;
            const double r = ref.at(kind, t, i, j);
            EXPECT_LE(std::fabs(want - r), 1e-9 * std::max(std::fabs(r), size))
                << kind << " t=" << t << " " << i << "," << j << ": " << want << " vs " << r;
        }
        EXPECT_EQ(cap.counted_periods.front(), ref.ns + ref.M + 4);
        EXPECT_EQ(cap.counted_periods.back(), ref.nf);
    }
}

}  // namespace
}  // namespace velta

namespace velta {
namespace {

TEST(KalmanEstimate, NileLocalLevelReachesTheReferenceOptimum) {
    const RefModel& opt = reference().at("opt");
    // No states saved, errors not stored; no smoothed states saved, not stored.
    KalFixture f("2\n\n2\n\n");
    load_nile(f);
    prepare(f);
    ASSERT_EQ(f.st().NPAR, 1);
    const KalEstimateCounts c = kalman_estimate(f.s, f.st().KAL_PAR.view(), f.st().NPAR, f.s.NLEAD_PAR(),
                                                f.st().KAL_PNAME.view(), f.st().KAL_HCOV.view());
    expect_close(f.st().KAL_PAR(1), opt.scalar.at("q"), 1e-4, "q");
    expect_close(f.st().s2, opt.scalar.at("s2"), 1e-4, "s2");
    expect_close(c.final_F, opt.scalar.at("F"), 1e-9, "F");
    const std::string out = f.output_file();
    EXPECT_NE(out.find("LOG LIKELIHOOD FUNCTION  =  " + edit_F(-opt.scalar.at("F"), 18, 6)), std::string::npos) << out;
    std::cerr << "iterations " << c.iterations << " evaluations " << c.evaluations << "\n";
}

}  // namespace
}  // namespace velta
