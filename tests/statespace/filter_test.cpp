// The Kalman filter, its likelihood, the work files, the smoother and the estimation,
// checked against statsmodels' state-space filter and smoother
// (tests/reference/statespace_statsmodels.py): a bivariate set-up with a time-varying Z
// element and D x and R x terms, 10- and 15-state trend and seasonal models of two series,
// an AR(2) in companion form observed without noise, and the Nile local level model.
#include <gtest/gtest.h>

#include <array>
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

// 1e-9 relative from t0 on, elements below 1 to 1e-9 absolute: the diffuse start
// (1.0E6) makes the first periods' quantities differences of numbers near 1.0E6, whose
// rounding (some 1.0E6 x 1.0E-16) any two filters carry on as ~1e-10 in the states and
// errors of the ten-state model, of order 1 to 10. Before t0: 1e-9 relative or 1.0E-8
// absolute.
double tolerance(int t, int t0, double want) {
    return t < t0 ? std::max(1e-9 * std::fabs(want), 1e-8) : 1e-9 * std::max(std::fabs(want), 1.0);
}

void expect_close(double got, double want, double rel, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), rel * std::max(std::fabs(want), 1e-6)) << what << ": " << got << " vs " << want;
}

// The set-up of fixtures/statespace/<subdir> and its data.txt (observation, then the
// variables `names`) at observations 1..nobs.
void load_fixture(KalFixture& f, const std::string& subdir, const std::vector<std::string>& names, int nobs) {
    f.data(names, nobs);
    std::ifstream in(statespace_fixtures() / subdir / "data.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int t;
        ls >> t;
        for (int v = 1; v <= static_cast<int>(names.size()); ++v) ls >> f.s.DATA_X(v, t);
    }
    f.copy_set(subdir);
}

// The bivariate set-up: Y1 Y2 ZV XV at observations 1..12.
void load_system(KalFixture& f) { load_fixture(f, "system", {"Y1", "Y2", "ZV", "XV"}, 12); }
// Ten states and two observed series: S1 S2 at observations 1..40.
void load_seasonal(KalFixture& f) { load_fixture(f, "seasonal", {"S1", "S2"}, 40); }
// Fifteen states (level, slope, 13 seasonals of period 14; correlated level and slope
// noise, correlated measurement errors, a D x term) and two series at 1..40.
void load_seasonal15(KalFixture& f) { load_fixture(f, "seasonal15", {"S1", "S2"}, 40); }
// An AR(2) in companion form observed without noise beside a noisy local level: Y L at
// 1..40. The lag state is known exactly, so the predicted covariance has a zero row.
void load_ar2(KalFixture& f) { load_fixture(f, "ar2", {"Y", "L"}, 40); }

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
    std::vector<double> P;  // the parameter vector of the reference

    // P as the estimation's parameter array holds it.
    Array1<double> par() const {
        Array1<double> a(40, 0.0);
        for (std::size_t i = 0; i < P.size(); ++i) a(static_cast<long>(i) + 1) = P[i];
        return a;
    }
};

std::vector<double> system_vector() {
    std::vector<double> P;
    for (int i = 1; i <= 9; ++i) P.push_back(0.1 * i + 0.05);
    return P;
}

// The models the reference computes at fixed parameters.
std::vector<Case> fixed_cases() {
    return {
        {"system", load_system, system_vector()},
        {"seasonal", load_seasonal, {0.1, 0.01, 0.1}},
        {"seasonal15", load_seasonal15, {0.3, 0.1, 0.05, 1.5}},
        {"ar2", load_ar2, {0.6, 0.25}},
        {"nile_q05", [](KalFixture& f) { load_nile(f); }, {0.5}},
    };
}

TEST(KalmanFilter, AgreesWithStatsmodelsAtFixedParameters) {
    std::vector<Case> cases = fixed_cases();
    cases.push_back({"nile", [](KalFixture& f) { load_nile(f); }, {reference().at("opt").scalar.at("q")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const RefModel& ref = reference().at(c.model);
        KalFixture f;
        c.load(f);
        prepare(f);
        ASSERT_EQ(f.st().NPAR, static_cast<int>(c.P.size()));
        Array1<double> P = c.par();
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
            const double r = ref.at(kind, t, i, j);
            EXPECT_LE(std::fabs(want - r), tolerance(t, ref.ns + ref.M + 4, r))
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

namespace velta {
namespace {

int windows(KalFixture& f, const std::string& title) {
    return testing::count_of(f.out.str(), "=== window \"" + title + "\" ===");
}

// The record of period t of a work file as the bytes lie on this platform.
std::vector<double> work_record(const std::filesystem::path& file, std::size_t length, int t, int n) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>((t - 1) * static_cast<long>(length)));
    std::vector<double> v(static_cast<std::size_t>(n));
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(double)));
    EXPECT_TRUE(in.good()) << file << " record " << t;
    return v;
}

int column_named(Session& s, const std::string& name) {
    for (int c = 1; c <= s.NVAR; ++c)
        if (s.VAR_NAMES(c).trimmed() == name) return c;
    return 0;
}

// The final pass and the smoother at fixed parameters, every state saved and every
// error series stored: work files, saved states, errors and smoothed states against
// statsmodels.
TEST(KalmanFinalPass, WorkFilesStatesErrorsAndSmoothedStatesAgreeWithStatsmodels) {
    for (const Case& c : fixed_cases()) {
        SCOPED_TRACE(c.model);
        const RefModel& ref = reference().at(c.model);
        const int M = ref.M, N = ref.N, t0 = ref.ns + M + 4, first = ref.ns + M + 2;
        std::string script = "1\n";
        for (int i = 1; i <= M; ++i) script += "F" + std::to_string(i) + "\n";
        script += "1\n1\n";
        for (int i = 1; i <= M; ++i) script += "SS" + std::to_string(i) + "\n";
        script += "1\n";
        KalFixture f(script);
        c.load(f);
        prepare(f);
        const int nvar = f.s.NVAR;
        Array1<double> P = c.par();
        f.s.PASS_MODE() = 1;
        KalmanObjective obj;
        double F = 0.0;
        obj.evaluate(f.s, static_cast<int>(c.P.size()), P.view(), F);
        expect_close(F, ref.scalar.at("F"), 1e-9, "F");
        KALMAN_SMOOTH(f.s, P.view());

        // Work files: every period NS..NF at (t - 1) x 240 and (t - 1) x 7200.
        for (int t = ref.ns; t <= ref.nf; ++t) {
            const auto a = work_record(f.dir / "TEMPREG.1", 240, t, M);
            const auto cov = work_record(f.dir / "TEMPREG.2", 7200, t, M * M);
            for (int i = 1; i <= M; ++i) {
                const double r = ref.at("a", t, i);
                EXPECT_LE(std::fabs(a[static_cast<std::size_t>(i - 1)] - r), tolerance(t, t0, r));
                for (int j = 1; j <= M; ++j) {
                    const double rp = ref.at("P", t, i, j);
                    EXPECT_LE(std::fabs(cov[static_cast<std::size_t>((i - 1) + (j - 1) * M)] - rp), tolerance(t, t0, rp));
                }
            }
        }
        // New variables: M filtered states, N errors, M smoothed states, N smoothed errors.
        ASSERT_EQ(f.s.NVAR, nvar + 2 * M + 2 * N) << f.out.str();
        for (int i = 1; i <= M; ++i) {
            const int fc = column_named(f.s, "F" + std::to_string(i)), sc = column_named(f.s, "SS" + std::to_string(i));
            ASSERT_GT(fc, 0);
            ASSERT_GT(sc, 0);
            for (int t = 1; t <= ref.nf + 1; ++t) {
                if (t >= t0 && t <= ref.nf) EXPECT_LE(std::fabs(f.s.DATA_X(fc, t) - ref.at("a", t, i)), tolerance(t, t0, ref.at("a", t, i)));
                else EXPECT_EQ(f.s.DATA_X(fc, t), MISSING_VALUE) << t;
                if (t >= first && t <= ref.nf) expect_close(f.s.DATA_X(sc, t), ref.at("as", t, i), 1e-7, "smoothed");
                else EXPECT_EQ(f.s.DATA_X(sc, t), MISSING_VALUE) << t;
            }
        }
        for (int i = 1; i <= N; ++i) {
            const int rc = column_named(f.s, "RESID" + std::to_string(i)), sc = column_named(f.s, "SMRES" + std::to_string(i));
            ASSERT_GT(rc, 0);
            ASSERT_GT(sc, 0);
            for (int t = 1; t <= ref.nf + 1; ++t) {
                if (t >= t0 && t <= ref.nf) EXPECT_LE(std::fabs(f.s.DATA_X(rc, t) - ref.at("v", t, i)), tolerance(t, t0, ref.at("v", t, i)));
                else EXPECT_EQ(f.s.DATA_X(rc, t), MISSING_VALUE);
                EXPECT_EQ(f.s.DATA_X(sc, t) == MISSING_VALUE, t < first || t > ref.nf);
            }
        }
        EXPECT_EQ(windows(f, "SMOOTHING RESULTS"), 1);
    }
}

// A set-up of the Nile model as files: Q and W given, nothing maximized unless `free_q`.
void put_nile_model(KalFixture& f, double q, bool free_q, const std::string& dates = " 187101, 197001",
                    double w = 1.0) {
    f.put("SET.KAL", dates + "\n 1 1 0\nNILE\n 0\n");
    f.put("Z.KAL", " 1.0\n   0  PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
    f.put("D.KAL", " \n   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("T.KAL", " 1.0\n   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("R.KAL", " \n   0   PARAMETERS TO BE MAXIMIZED\n");
    char qtext[64];
    std::snprintf(qtext, sizeof qtext, " %.17g\n", q);
    f.put("Q.KAL", std::string(qtext) + (free_q ? "   1   PARAMETERS TO BE MAXIMIZED\n 1 1\n" : "   0   PARAMETERS TO BE MAXIMIZED\n"));
    std::snprintf(qtext, sizeof qtext, " %.17g\n", w);
    f.put("W.KAL", std::string(qtext) + "   0   PARAMETERS TO BE MAXIMIZED\n");
    f.put("X.KAL", "   0   PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
}

KalEstimateCounts estimate(KalFixture& f) {
    return kalman_estimate(f.s, f.st().KAL_PAR.view(), f.st().NPAR, f.s.NLEAD_PAR(), f.st().KAL_PNAME.view(),
                           f.st().KAL_HCOV.view());
}

// A set-up with nothing maximized: "SET.KAL" and the rows of Z, D, T, R, Q and W as
// given, each file closed by its empty headers, and "X.KAL" whole (default: no values).
void put_fixed_setup(KalFixture& f, const std::string& set, const std::array<std::string, 6>& rows,
                     const std::string& x = "   0   PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n") {
    const char* files[] = {"Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL"};
    f.put("SET.KAL", set);
    for (std::size_t i = 0; i < rows.size(); ++i)
        f.put(files[i], rows[i] + (i == 0 ? "   0  PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n"
                                          : "   0   PARAMETERS TO BE MAXIMIZED\n"));
    f.put("X.KAL", x);
}

TEST(KalmanEstimate, WithoutFreeParametersTheModelIsEvaluatedAndReported) {
    const double q = reference().at("opt").scalar.at("q");
    KalFixture f(testing::VISIT_END);
    load_nile(f);
    put_nile_model(f, q, false);
    prepare(f);
    ASSERT_EQ(f.st().NPAR, 0);
    const KalEstimateCounts c = estimate(f);
    expect_close(c.final_F, reference().at("opt").scalar.at("F"), 1e-9, "F");
    EXPECT_EQ(c.evaluations, 1);
    const std::string out = f.output_file();
    for (const char* absent : {"****    RESULTS    ****", "LOG LIKELIHOOD FUNCTION", "ANALYSIS OF MODEL PREDICTIONS",
                               "MATRICIES BEFORE"})
        EXPECT_EQ(out.find(absent), std::string::npos) << absent;
    EXPECT_NE(out.find(" MATRICIES AFTER  THE OPTIMIZATION "), std::string::npos);
    EXPECT_NE(out.find("SMOOTHED STATE VARIABLE ESTIMATES"), std::string::npos);
    EXPECT_EQ(windows(f, "SMOOTHING RESULTS"), 1);
}

TEST(KalmanEstimate, APenalisedStartIsNotOptimised) {
    // The Nile flow x 10: s2 at the start values lies above the ceiling of 99999.
    KalFixture f(testing::VISIT_END);
    load_nile(f, 10.0);
    prepare(f);
    const KalEstimateCounts c = estimate(f);
    EXPECT_EQ(c.evaluations, 1);
    EXPECT_EQ(testing::count_of(f.out.str(), "THE START VALUES CANNOT BE EVALUATED:"), 1);
    EXPECT_NE(f.out.str().find("SCALE OF THE VARIANCES S2 ABOVE 99999"), std::string::npos) << f.out.str();
    EXPECT_NE(f.out.str().find("RESCALE THE OBSERVED VARIABLES"), std::string::npos);
    // Nothing was reported: no empty results window, and no results file left open.
    EXPECT_EQ(f.out.str().find("=== window \"GENERAL KALMAN FILTER\""), std::string::npos) << f.out.str();
    EXPECT_FALSE(f.s.results.is_open());
    const std::string out = f.output_file();
    EXPECT_EQ(out.find("MATRICIES"), std::string::npos);
    EXPECT_EQ(out.find("LOG LIKELIHOOD"), std::string::npos);
    EXPECT_EQ(f.shown("DO YOU WANT TO SAVE THE STATE VARIABLES"), 0);
}

TEST(KalmanFilter, PenaltiesAndTheirPeriods) {
    struct PenaltyCase {
        const char* what;
        std::string dates;
        double q;
        int spike_at;  // observation given 1.0E17 (0: none)
        KalPenalty penalty;
        int period;
        int nf = 0;  // NF lowered after the reading, which refuses so short a sample itself
    } cases[] = {
        {"no period counts (NF < t0)", " 187101, 197001", 0.5, 0, KalPenalty::scale_undefined, 0, 5},
        {"negative Q, in the first period", " 187101, 197001", -0.5, 0, KalPenalty::q_negative, 1},
        {"innovation at t0 itself", " 187101, 197001", 0.5, 6, KalPenalty::innovation, 6},
        {"innovation before t0 passes", " 187101, 197001", 0.5, 5, KalPenalty::innovation, 6},
        {"innovation later", " 187101, 197001", 0.5, 50, KalPenalty::innovation, 50},
    };
    for (const PenaltyCase& c : cases) {
        SCOPED_TRACE(c.what);
        KalFixture f;
        load_nile(f);
        if (c.spike_at > 0) f.s.DATA_X(1, c.spike_at) = 1.0e17;
        put_nile_model(f, c.q, false, c.dates);
        prepare(f);
        if (c.nf > 0) f.s.NF = c.nf;
        f.s.PASS_MODE() = 0;
        Array1<double> P(40, 0.0);
        const KalPass pass = kalman_pass(f.s, P.view());
        EXPECT_EQ(pass.penalty, c.penalty);
        EXPECT_EQ(pass.period, c.period);
        EXPECT_EQ(pass.F, KAL_PENALTY);
        EXPECT_EQ(f.out.str().find(kal_penalty_text(c.penalty)), std::string::npos);  // silent: no window
    }
}

// Without noise the first update leaves P = 0, so every later F is all zero: before
// t0 both the determinant and the inversion report it (det F kept, F^-1 the identity),
// at t0 the determinant's report ends the pass.
TEST(KalmanFilter, AZeroInnovationCovarianceIsReportedOncePerRoutine) {
    KalFixture f;
    load_nile(f);
    put_nile_model(f, 0.0, false, " 187101, 197001", 0.0);
    prepare(f);
    f.s.PASS_MODE() = 0;
    Array1<double> P(40, 0.0);
    const KalPass pass = kalman_pass(f.s, P.view());
    EXPECT_EQ(pass.penalty, KalPenalty::det_failed);
    EXPECT_EQ(pass.period, 6);
    EXPECT_EQ(f.st().detF, KAL_PRIOR_VAR);  // the first period's
    ASSERT_TRUE(f.s.results.is_open());
    f.s.results.flush();
    EXPECT_EQ(testing::count_of(testing::slurp(f.s.results.path()), " SINGULAR MATRIX"), 2 * 4 + 1);
}

TEST(KalmanSmoother, APassThatEndedEarlyIsNotSmoothed) {
    KalFixture f("1\nLEVEL\n" + testing::VISIT_END);
    load_nile(f);
    f.s.DATA_X(1, 50) = 1.0e17;
    put_nile_model(f, 0.5, false);
    prepare(f);
    const KalEstimateCounts c = estimate(f);
    EXPECT_EQ(c.final_F, KAL_PENALTY);
    EXPECT_EQ(f.st().last_record, 49);
    EXPECT_NE(f.out.str().find("THE FINAL PASS ENDED BEFORE THE LAST PERIOD"), std::string::npos);
    EXPECT_EQ(f.shown("DO YOU WANT TO SAVE THE SMOOTHED STATE VARIABLES"), 0);
    // The saved state holds the periods filtered before the penalty only.
    const int col = column_named(f.s, "LEVEL");
    ASSERT_GT(col, 0);
    EXPECT_NE(f.s.DATA_X(col, 49), MISSING_VALUE);
    EXPECT_EQ(f.s.DATA_X(col, 50), MISSING_VALUE);
    EXPECT_EQ(f.s.DATA_X(col, 100), MISSING_VALUE);
}

// Zero rows of P* are left out of its inversion; a block that is singular itself still
// stops the smoothing. With T = 0 and a Q that is not symmetric, P* = Q = (0 1; 0 0): row
// 2 is left out, and the block of state 1 is the zero matrix.
TEST(KalmanSmoother, ASingularBlockOfThePredictedCovarianceStopsIt) {
    KalFixture f(testing::VISIT_END);
    load_nile(f, 0.001);
    put_fixed_setup(f, " 187101, 197001\n 1 2 0\nNILE\n 0\n",
                    {" 1 0\n", " \n", " 0 0\n 0 0\n", " \n \n", " 0 1\n 0 0\n", " 1.0\n"});
    prepare(f);
    const KalEstimateCounts c = estimate(f);
    EXPECT_LT(c.final_F, KAL_PENALTY);
    EXPECT_EQ(f.shown("OOOOOOPS"), 1);
    EXPECT_NE(f.out.str().find("WARNING... SINGULAR P MATRIX WHILE SMOOTHING"), std::string::npos) << f.out.str();
    EXPECT_EQ(f.shown("DO YOU WANT TO STORE THE SMOOTHED RESIDUALS"), 0);
}

TEST(KalmanFinalPass, NineStatesTakeAContinuationRecord) {
    KalFixture f(testing::VISIT_END);
    load_nile(f, 0.01);
    std::string z = "", t, q;
    for (int i = 1; i <= 9; ++i) {
        z += " 1";
        for (int j = 1; j <= 9; ++j) {
            t += i == j ? " 0.5" : " 0";
            q += i == j ? " 1" : " 0";
        }
        t += "\n";
        q += "\n";
    }
    f.calendar(1, 1901, 1);
    put_fixed_setup(f, " 190101, 200001\n 1 9 0\nNILE\n 0\n", {z + "\n", " \n", t, std::string(9, '\n'), q, " 1.0\n"});
    prepare(f);
    ASSERT_EQ(f.s.KAL_M(), 9);
    estimate(f);
    const std::string out = f.output_file();
    // The first counted period (NS + 13): a date record, eight values, then one.
    const auto at = out.find("\n       191401\n");
    ASSERT_NE(at, std::string::npos) << out.substr(0, 3000);
    const auto l1 = out.find('\n', at + 1), l2 = out.find('\n', l1 + 1), l3 = out.find('\n', l2 + 1);
    EXPECT_EQ(l2 - l1 - 1, 1u + 8 * 15);
    EXPECT_EQ(l3 - l2 - 1, 1u + 15);
    EXPECT_EQ(windows(f, "SMOOTHING RESULTS"), 1);
}

// The GARCH option: state 1 is the variance of the measurement error, driven by the
// constant and last period's squared error; state 2 a random-walk level.
TEST(KalmanGarch, TheOptionRunsThroughTheSmootherWithItsDeterministicState) {
    KalFixture f("1\nH\nLEVEL\n\n1\nSH\nSL\n\n");
    load_nile(f, 0.01);
    put_fixed_setup(f, " 187101, 197001\n 1 2 2\nNILE\n 1\nSQERR\n",
                    {" 0 1\n", " 0 0\n", " 0.5 0\n 0 1\n", " 0.3 0.2\n 0 0\n", " 0 0\n 0 0.1\n", " 1.0\n"},
                    " 1\n 0\n   0   PARAMETERS TO BE MAXIMIZED\n   2    ELEMENTS TO BE SET AS VARIABLES\n"
                    "   1   1CNST\n   2   1SQERR\n");
    prepare(f);
    ASSERT_EQ(f.st().KAL_GARCH, 1);
    const KalEstimateCounts c = estimate(f);
    EXPECT_LT(c.final_F, KAL_PENALTY);
    EXPECT_EQ(f.out.str().find("OOOOOOPS"), std::string::npos) << f.out.str();
    EXPECT_EQ(windows(f, "SMOOTHING RESULTS"), 1);
    const int sq = column_named(f.s, "SQERR"), h = column_named(f.s, "H"), sh = column_named(f.s, "SH");
    ASSERT_GT(sq, 0);
    ASSERT_GT(h, 0);
    ASSERT_GT(sh, 0);
    // The squared error of period t lies in period t + 1; the variance state follows
    // h(t) = 0.3 + 0.2 e(t-1)^2 + 0.5 h(t-1) and is not changed by the smoother.
    for (int t = 10; t <= 100; ++t) {
        EXPECT_GE(f.s.DATA_X(sq, t), 0.0);
        expect_close(f.s.DATA_X(h, t), 0.3 + 0.2 * f.s.DATA_X(sq, t) + 0.5 * f.s.DATA_X(h, t - 1), 1e-12, "h");
        expect_close(f.s.DATA_X(sh, t), f.s.DATA_X(h, t), 1e-12, "smoothed h");
    }
}

}  // namespace
}  // namespace velta

namespace velta {
namespace {

// R's KalmanLike on the Nile model (tests/reference/statespace_kalmanlike.R): the
// objective and s2 at q = 0.5, and the optimum.
TEST(KalmanFilter, AgreesWithKalmanLikeOnTheNileModel) {
    std::ifstream in(std::string(VELTA_TEST_DIR) + "/reference/statespace_kalmanlike.txt");
    std::string word, fixed_q;
    double F05 = 0, s05 = 0, qopt = 0, Fopt = 0, sopt = 0;
    in >> word >> fixed_q >> F05 >> s05 >> word >> qopt >> Fopt >> sopt;
    ASSERT_EQ(word, "optimum");
    const struct {
        double q, F, s2;
    } cases[] = {{0.5, F05, s05}, {qopt, Fopt, sopt}};
    for (const auto& c : cases) {
        KalFixture f;
        load_nile(f);
        prepare(f);
        Array1<double> P(40, 0.0);
        P(1) = c.q;
        f.s.PASS_MODE() = 0;
        const KalPass pass = kalman_pass(f.s, P.view());
        expect_close(pass.F, c.F, 1e-9, "F");
        expect_close(f.st().s2, c.s2, 1e-9, "s2");
    }
    // The estimate of the Nile test reaches R's optimum too.
    KalFixture f(testing::VISIT_END);
    load_nile(f);
    prepare(f);
    kalman_estimate(f.s, f.st().KAL_PAR.view(), f.st().NPAR, f.s.NLEAD_PAR(), f.st().KAL_PNAME.view(),
                    f.st().KAL_HCOV.view());
    expect_close(f.st().KAL_PAR(1), qopt, 1e-4, "q");
}

}  // namespace
}  // namespace velta
