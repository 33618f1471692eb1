// Timing of a whole standard GARCH-M estimation on 2000 observations: the set-up's
// start regression, MAXLIK, the Hessian, the scores, the three covariance tables and
// the final reporting pass (no graph), with 6 parameters (constant and one regressor)
// and with 20 (constant and 15), and with 5 on a series of persistent volatility. The
// counters give the DFPMIN iterations and the filter passes of one estimation.
#include <random>

#include "bench_session.hpp"
#include "garch/estimate.hpp"
#include "garch/setup.hpp"

namespace velta::bench {
namespace {

constexpr int NW = 15;  // exogenous white-noise regressors W1..W15

// GY = 0.2 + 0.1 (W1 + ... + W15) + 0.4 h(t) + u(t), u(t) with GARCH(1,1) variance
// h(t) = 0.1 + 0.15 u(t-1)^2 + 0.75 h(t-1), in the columns after the bench data set.
void add_garch_data(Session& s) {
    std::mt19937 gen(38);
    std::normal_distribution<double> z;
    const int gy = s.NVAR + 1;
    s.VAR_NAMES(gy) = "GY";
    for (int k = 1; k <= NW; ++k) {
        s.VAR_NAMES(gy + k) = "W" + std::to_string(k);
        for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(gy + k, t) = z(gen);
    }
    double h = 0.1 / (1 - 0.15 - 0.75), u = 0;
    for (int t = 1; t <= MAXOBS; ++t) {
        if (t > 1) h = 0.1 + 0.15 * u * u + 0.75 * h;
        u = std::sqrt(h) * z(gen);
        double y = 0.2 + 0.4 * h + u;
        for (int k = 1; k <= NW; ++k) y += 0.1 * s.DATA_X(gy + k, t);
        s.DATA_X(gy, t) = y;
    }
    s.NVAR = gy + NW;
}

void BM_GarchStandardEstimation(benchmark::State& state) {
    const int nk = static_cast<int>(state.range(0));  // the constant and nk - 1 regressors
    BenchSession b;
    add_garch_data(b.s);
    std::string script = "190001\n239904\nGY\n1\n1\n";
    std::string names;
    for (int k = 1; k < nk; ++k) {
        names += "W" + std::to_string(k) + " ";
        if (k % 8 == 0 || k == nk - 1) {
            script += "ADD\n" + names + "\n\n\n";
            names.clear();
        }
    }
    script += "END\n\n\n\n";
    script += "2\n\n";  // the final pass: no variance graph; the options menu: continue
    GarchEstimateCounts counts;
    for (auto _ : state) {
        b.answer(script);
        int NP = 0, NK = 0;
        try {
            NP = garch_setup_model(b.s);
            counts = GARCH_ESTIMATE(b.s, NP, b.s.NLEAD_PAR(), NK);
        } catch (const InputEnded& e) {
            fail("GARCH-M: input ended while " + e.where + " was waiting\n" + b.tail());
        }
        if (NP != 4 + nk) fail("GARCH-M: " + std::to_string(NP) + " parameters\n" + b.tail());
        b.check("GARCH-M", "LOG LIKELIHOOD FUNCTION");
    }
    state.counters["iterations"] = counts.iterations;
    state.counters["restarts"] = counts.restarts;
    state.counters["passes"] = static_cast<double>(counts.passes);
    state.counters["score_passes"] = static_cast<double>(counts.score_passes);
    state.counters["end_line"] = counts.end_line;
    state.counters["ridge"] = counts.ridge;
}
BENCHMARK(BM_GarchStandardEstimation)->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

// PY = 0.04 + 0.04 h(t) + u(t), h(t) = 0.015 + 0.06 u(t-1)^2 + 0.935 h(t-1): volatility
// of persistence 0.995, as daily returns have it, after 500 periods of burn-in.
void add_persistent_data(Session& s) {
    std::mt19937 gen(995);
    std::normal_distribution<double> z;
    const int py = s.NVAR + 1;
    s.VAR_NAMES(py) = "PY";
    double h = 0.015 / (1 - 0.995), u = 0;
    for (int t = 1 - 500; t <= MAXOBS; ++t) {
        h = 0.015 + 0.06 * u * u + 0.935 * h;
        u = std::sqrt(h) * z(gen);
        if (t >= 1) s.DATA_X(py, t) = 0.04 + 0.04 * h + u;
    }
    s.NVAR = py;
}

// One estimation of the standard model (the constant alone) on that series: the
// search, the end check with its Newton steps and restarts, and the tables.
void BM_GarchPersistentEstimation(benchmark::State& state) {
    BenchSession b;
    add_persistent_data(b.s);
    const std::string script = "190001\n239904\nPY\n1\n1\nEND\n\n\n\n2\n\n";
    GarchEstimateCounts counts;
    for (auto _ : state) {
        b.answer(script);
        int NK = 0;
        try {
            const int NP = garch_setup_model(b.s);
            counts = GARCH_ESTIMATE(b.s, NP, b.s.NLEAD_PAR(), NK);
        } catch (const InputEnded& e) {
            fail("GARCH-M: input ended while " + e.where + " was waiting\n" + b.tail());
        }
        b.check("GARCH-M", "LOG LIKELIHOOD FUNCTION");
    }
    state.counters["iterations"] = counts.iterations;
    state.counters["restarts"] = counts.restarts;
    state.counters["passes"] = static_cast<double>(counts.passes);
    state.counters["end_line"] = counts.end_line;
    state.counters["ridge"] = counts.ridge;
}
BENCHMARK(BM_GarchPersistentEstimation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
