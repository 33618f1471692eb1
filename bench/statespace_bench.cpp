// Timing of the state-space model on the bench data set (2000 periods):
// - the loaders: one likelihood evaluation's worth of loads (D, T, R, Q, W once, then y,
//   Z and X for every period) for a model of two observed variables, four states and
//   two exogenous values, with eleven free parameters and time-varying elements in Z and
//   X; the set-up is parsed once, outside the timing, and the loads touch no file;
// - a model of two observed series with M states (level, slope and M - 2 seasonal states
//   of a period of M - 1): one filter pass at fixed parameters for M = 10 (the target),
//   5, 15 and 30; and for M = 10 a whole estimation of its three free state variances
//   with the Hessian, final pass and smoother. The counters give the DFPMIN iterations
//   and the filter passes of one estimation.
#include <fstream>

#include "bench_session.hpp"
#include "statespace/estimate.hpp"
#include "statespace/filter.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta::bench {
namespace {

// Reads the set-up of the work directory and opens the work files, as a visit does
// before its estimation.
void read_visit(BenchSession& b) {
    KalmanState& st = kalman_state(b.s);
    st.KAL_FIRST_READ.fill(1);
    if (!kal_open_work_files(b.s) || !kal_read_setup(b.s)) fail("state space: set-up not read\n" + b.tail());
    kal_start_values(b.s);
}

void put(const Session& s, const char* name, const std::string& text) {
    std::ofstream(work_file(s, name), std::ios::binary) << text;
}

void write_setup(const Session& s) {
    put(s, "SET.KAL", " 190001 239904\n 2 4 2\nY\nX1\n 0\n");
    const std::string rows4 = " 0.9 0 0 0\n 0 0.8 0 0\n 0 0 0.7 0\n 0 0 0 0.6\n";
    put(s, "Z.KAL", " 1 0 1 0\n 0 1 0 1\n   2  PARAMETERS TO BE MAXIMIZED\n 1 3\n 2 4\n"
                    "   2    ELEMENTS TO BE SET AS VARIABLES\n   1   2X2      \n   2   1X3      \n");
    put(s, "D.KAL", " 0.1 0.2\n 0.3 0.4\n   1   PARAMETERS TO BE MAXIMIZED\n 1 1\n");
    put(s, "T.KAL", rows4 + "   4   PARAMETERS TO BE MAXIMIZED\n 1 1\n 2 2\n 3 3\n 4 4\n");
    put(s, "R.KAL", " 1 0\n 0 1\n 0 0\n 0 0\n   1   PARAMETERS TO BE MAXIMIZED\n 1 2\n");
    put(s, "Q.KAL", rows4 + "   2   PARAMETERS TO BE MAXIMIZED\n 1 1\n 2 2\n");
    put(s, "W.KAL", " 1 0\n 0 1\n   1   PARAMETERS TO BE MAXIMIZED\n 2 2\n");
    put(s, "X.KAL", " 1\n 0\n   0   PARAMETERS TO BE MAXIMIZED\n"
                    "   2    ELEMENTS TO BE SET AS VARIABLES\n   1   1CNST    \n   2   1X4      \n");
}

void BM_StateSpaceLoadsOfOneEvaluation(benchmark::State& state) {
    BenchSession b;
    write_setup(b.s);
    read_visit(b);
    KalmanState& st = kalman_state(b.s);
    if (!st.setup || st.NPAR != 11) fail("state-space set-up not taken\n" + b.tail());

    Array2<double> D(30, 30), T(40, 40), R(40, 30), Q(40, 40), W(30, 30), Z(30, 40), X(30, 1), Y(30, 1);
    double sum = 0;
    for (auto _ : state) {
        int k = 1, x_switch = 1;
        LOAD_KAL_MATRIX(b.s, KalFile::D, D.view(), st.KAL_PAR.view(), k);
        LOAD_KAL_MATRIX(b.s, KalFile::T, T.view(), st.KAL_PAR.view(), k);
        LOAD_KAL_MATRIX(b.s, KalFile::R, R.view(), st.KAL_PAR.view(), k);
        LOAD_KAL_MATRIX(b.s, KalFile::Q, Q.view(), st.KAL_PAR.view(), k);
        LOAD_KAL_MATRIX(b.s, KalFile::W, W.view(), st.KAL_PAR.view(), k);
        const int after_w = k;
        for (int t = b.s.NS; t <= b.s.NF; ++t) {
            k = after_w;
            LOAD_Y_VECTOR(b.s, Y.view(), 2, t, 1);
            LOAD_KAL_VAR_MATRIX(b.s, Z.view(), st.KAL_PAR.view(), t, k);
            LOAD_KAL_VAR_MATRIX(b.s, X.view(), st.KAL_PAR.view(), t, k, x_switch);
            sum += Z(1, 2) + X(2, 1) + Y(1, 1);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["periods"] = b.s.NF - b.s.NS + 1;
}
BENCHMARK(BM_StateSpaceLoadsOfOneEvaluation)->Unit(benchmark::kMicrosecond);

void write_file(const fs::path& dir, const char* name, const std::string& text) {
    std::ofstream f(dir / name);
    f << text;
    if (!f) fail(std::string("cannot write ") + name);
}

std::string row(const std::vector<double>& v) {
    std::string r;
    for (double x : v) r += " " + std::to_string(x);
    return r + "\n";
}

// y1 = level + first seasonal + e1, y2 = level + e2; level' = level + slope, the
// seasonals sum to minus the next one. Q(1,1), Q(2,2), Q(3,3) free.
void write_seasonal_setup(const std::string& work, int M) {
    const fs::path dir = work;
    write_file(dir, "SET.KAL", " 190001, 239904\n 2 " + std::to_string(M) + " 1\nY\nX1\n 0\n");
    std::vector<double> z1(M, 0.0), z2(M, 0.0);
    z1[0] = 1, z1[2] = 1, z2[0] = 1;
    write_file(dir, "Z.KAL", row(z1) + row(z2) + "   0  PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
    write_file(dir, "D.KAL", " 0.0\n 0.0\n   0   PARAMETERS TO BE MAXIMIZED\n");
    std::string T;
    for (int i = 0; i < M; ++i) {
        std::vector<double> r(M, 0.0);
        if (i == 0) r[0] = r[1] = 1;
        if (i == 1) r[1] = 1;
        if (i == 2)
            for (int j = 2; j < M; ++j) r[static_cast<std::size_t>(j)] = -1;
        if (i > 2) r[static_cast<std::size_t>(i - 1)] = 1;
        T += row(r);
    }
    write_file(dir, "T.KAL", T + "   0   PARAMETERS TO BE MAXIMIZED\n");
    std::string R, Q;
    for (int i = 0; i < M; ++i) {
        R += " 0.0\n";
        std::vector<double> r(M, 0.0);
        if (i < 3) r[static_cast<std::size_t>(i)] = 0.1;
        Q += row(r);
    }
    write_file(dir, "R.KAL", R + "   0   PARAMETERS TO BE MAXIMIZED\n");
    write_file(dir, "Q.KAL", Q + "   3   PARAMETERS TO BE MAXIMIZED\n 1 1\n 2 2\n 3 3\n");
    write_file(dir, "W.KAL", " 1.0 0.0\n 0.0 1.0\n   0   PARAMETERS TO BE MAXIMIZED\n");
    write_file(dir, "X.KAL", " 1.0\n   0   PARAMETERS TO BE MAXIMIZED\n   0    ELEMENTS TO BE SET AS VARIABLES\n");
}

void prepare(BenchSession& b, int M = 10) {
    write_seasonal_setup(b.s.DUMP_DIR, M);
    read_visit(b);
    KalmanState& st = kalman_state(b.s);
    if (st.NPAR != 3) fail("state space: " + std::to_string(st.NPAR) + " parameters");
}

void BM_StateSpaceFilterPass(benchmark::State& state) {
    BenchSession b;
    prepare(b, static_cast<int>(state.range(0)));
    KalmanState& st = kalman_state(b.s);
    b.s.PASS_MODE() = 0;
    double F = 0.0;
    for (auto _ : state) {
        const KalPass pass = kalman_pass(b.s, st.KAL_PAR.view());
        F = pass.F;
        benchmark::DoNotOptimize(F);
    }
    if (!(F < KAL_PENALTY)) fail("state space: the pass was penalised");
}
BENCHMARK(BM_StateSpaceFilterPass)->Arg(10)->Arg(5)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_StateSpaceEstimation(benchmark::State& state) {
    BenchSession b;
    prepare(b);
    KalmanState& st = kalman_state(b.s);
    const std::vector<double> start(st.KAL_PAR.data(), st.KAL_PAR.data() + 3);
    KalEstimateCounts counts;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) st.KAL_PAR(i + 1) = start[static_cast<std::size_t>(i)];
        st.KAL_HCOV.fill(0.0);
        // No states saved, errors not stored, no smoothed states saved, not stored.
        b.answer("2\n\n2\n\n");
        try {
            counts = kalman_estimate(b.s, st.KAL_PAR.view(), 3, b.s.NLEAD_PAR(), st.KAL_PNAME.view(),
                                     st.KAL_HCOV.view());
        } catch (const InputEnded& e) {
            fail("state space: input ended while " + e.where + " was waiting\n" + b.tail());
        }
        b.check("state space", "SMOOTHING RESULTS");
    }
    state.counters["iterations"] = counts.iterations;
    state.counters["passes"] = static_cast<double>(counts.evaluations);
}
BENCHMARK(BM_StateSpaceEstimation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
