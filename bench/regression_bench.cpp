// Timing of the OLS estimation on 2000 observations: the moment matrix and the sweep
// alone, and a whole equation with its report written to the output and results files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include <unistd.h>

#include "platform/console/console_kit.hpp"
#include "regression/estimate.hpp"
#include "regression/least_squares.hpp"
#include "regression/state.hpp"

namespace velta {
namespace {

// A session over a silent console whose only answer is OK, with y on the constant and
// four regressors over observations 1..2000, its files in a private directory.
struct BenchSession {
    std::istringstream in;
    std::ostream silent{nullptr};
    ConsoleKit kit{in, silent, silent, false};
    Session s{kit};
    std::filesystem::path dir;

    BenchSession() {
        s.initialise_data_set();
        dir = std::filesystem::temp_directory_path() / ("velta-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        s.DUMP_DIR = dir.string();
        s.output.open(dir / "velta.out", RecordFile::Mode::write);
        s.FREQ = 4;
        s.START_YEAR = 1500;
        s.START_PERIOD = 1;

        std::mt19937 gen(2024);
        std::normal_distribution<double> noise;
        const char* names[] = {"X1", "X2", "X3", "X4", "Y"};
        for (int v = 1; v <= 5; ++v) s.VAR_NAMES(v) = names[v - 1];
        for (int t = 1; t <= MAXOBS; ++t) {
            double y = 2.0;
            for (int v = 1; v <= 4; ++v) {
                s.DATA_X(v, t) = noise(gen) + v * std::sin(0.01 * t * v);
                y += 0.5 * v * s.DATA_X(v, t);
            }
            s.DATA_X(5, t) = y + noise(gen);
        }
        s.NVAR = 5;
        s.NOBS = MAXOBS;
    }
    ~BenchSession() {
        s.output.close();
        s.results.close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The list CNST X1..X4 with Y as entry 6, over the whole data set.
    void set_list() {
        s.REG_VAR(1) = CNST_COL;
        for (int v = 1; v <= 4; ++v) s.REG_VAR(v + 1) = v;
        s.REG_VAR(6) = 5;
        for (int i = 1; i <= 6; ++i) s.REG_LAG(i) = 0;
        s.NREG = 5;
        s.NREG1 = 6;
        s.DEPVAR = 5;
        s.NS = 1;
        s.NF = MAXOBS;
        s.NOBS_EST = MAXOBS;
    }
};

void BM_RegMomentsAndSweep(benchmark::State& state) {
    BenchSession b;
    b.set_list();
    for (auto _ : state) {
        regression_ls::REG_MOMENTS(b.s, b.s.NREG1);
        regression_ls::OLS_SWEEP(b.s);
        benchmark::DoNotOptimize(b.s.SWEPT_MOM(6, 6));
    }
}
BENCHMARK(BM_RegMomentsAndSweep);

void BM_OlsEquationWithReport(benchmark::State& state) {
    BenchSession b;
    RegressionState& r = b.s.state<RegressionState>();
    r.PRINT_COV = 1;
    r.EST_METHOD = 1;
    for (auto _ : state) {
        b.set_list();
        r.ACF_LAGS = 32;
        r.NFORE = 0;
        r.EQ_NO = 1;
        b.in.clear();
        b.in.str("\n");  // the type of estimation: the standard report
        estimate_ols(b.s, r);
        benchmark::DoNotOptimize(r.RSQ);
    }
}
BENCHMARK(BM_OlsEquationWithReport);

}  // namespace
}  // namespace velta
