// Timing of the time-varying parameter regression on 2000 observations with five
// random-walk coefficients (the constant and X1..X4): one filter pass, and the whole
// estimation as the driver runs it (MAXLIK from the start values, then the Hessian).
// The counters give the objective evaluations of one estimation.
#include "bench_session.hpp"
#include "mlkit/mlkit.hpp"
#include "tvp/filter.hpp"
#include "tvp/objective.hpp"
#include "tvp/state.hpp"

namespace velta::bench {
namespace {

constexpr int NSTATE = 5;
constexpr int YT_COL = NSERIES + 1;

// YT = sum of z_{i,t} beta_{i,t} + noise over the constant and X1..X4, each beta a
// random walk; the model of YT on those five stochastic regressors, NS = 1, NF = 2000.
void set_model(Session& s) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise;
    double beta[NSTATE] = {1.0, 0.5, -0.3, 0.2, 0.1};
    const double step[NSTATE] = {0.05, 0.01, 0.01, 0.005, 0.005};
    for (int t = 1; t <= MAXOBS; ++t) {
        double y = beta[0];
        for (int i = 1; i < NSTATE; ++i) y += beta[i] * s.DATA_X(i + 1, t);
        s.DATA_X(YT_COL, t) = y + noise(gen);
        for (int i = 0; i < NSTATE; ++i) beta[i] += step[i] * noise(gen);
    }
    s.VAR_NAMES(YT_COL) = "YT";
    s.NVAR = YT_COL;
    s.REG_VAR(1) = CNST_COL;
    for (int i = 2; i <= NSTATE; ++i) s.REG_VAR(i) = i;  // X1..X4
    s.REG_VAR(NSTATE + 1) = YT_COL;
    for (int i = 1; i <= NSTATE + 1; ++i) s.REG_LAG(i) = 0;
    s.DEPVAR = YT_COL;
    s.STOCH_TREND() = 0;
    s.NS = 1;
    s.NF = MAXOBS;
    s.PASS_MODE() = 0;
}

void start_values(TvpState& st) {
    for (int i = 1; i <= NSTATE; ++i) st.TVP_PAR(i) = 0.01;
}

void BM_TvpFilterPass(benchmark::State& state) {
    BenchSession b;
    set_model(b.s);
    TvpState& st = b.s.state<TvpState>();
    start_values(st);
    const TvpModel m = tvp_model(b.s, NSTATE, 0);
    for (auto _ : state) {
        const TvpPass p = tvp_silent_pass(b.s, st, m, st.TVP_PAR.view());
        if (p.penalty != TvpPenalty::none) fail("filter pass penalised");
        benchmark::DoNotOptimize(p.F);
    }
}
BENCHMARK(BM_TvpFilterPass)->Unit(benchmark::kMicrosecond);

void BM_TvpEstimation(benchmark::State& state) {
    BenchSession b;
    set_model(b.s);
    TvpState& st = b.s.state<TvpState>();
    long evaluations = 0, iterations = 0;
    for (auto _ : state) {
        start_values(st);
        TvpObjective obj(0);
        double F = 0.0;
        const auto r = mlkit::MAXLIK(b.s, mlkit::TVP_PROFILE, obj, st.TVP_PAR.view(), NSTATE, F, NSTATE);
        mlkit::NUM_HESSIAN(b.s, mlkit::TVP_PROFILE, obj, st.TVP_PAR.view(), mlkit::TVP_PROFILE.hessian_step, NSTATE,
                           st.HESSIAN.view(), F);
        if (r.stop != mlkit::DfpStop::Converged) fail("the estimation did not converge");
        evaluations = obj.evaluations;
        iterations = r.iter;
        benchmark::DoNotOptimize(F);
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
    state.counters["iterations"] = static_cast<double>(iterations);
}
BENCHMARK(BM_TvpEstimation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
