// Timing of the state-space loaders over 2000 observations: one likelihood evaluation's
// worth of loads (D, T, R, Q, W once, then y, Z and X for every period) for a model of
// two observed variables, four states and two exogenous values, with eleven free
// parameters and time-varying elements in Z and X. The set-up is parsed once, outside
// the timing, as a visit does; the loads themselves must not touch a file.
#include <fstream>

#include "bench_session.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta::bench {
namespace {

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
    b.command(40, "1\n", "DO YOU HAVE THE NECESSARY FILES SET UP IN");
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

}  // namespace
}  // namespace velta::bench
