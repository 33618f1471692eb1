// Timing of the maximum-likelihood kit on an objective that costs what a model's filter
// costs: a GARCH(1,1)-in-mean recursion over 2000 observations with six parameters
// (three variance parameters used squared, the in-mean coefficient, a constant and one
// regressor). One objective call, MAXLIK from fixed start values, and the Hessian at the
// solution; the counters give the evaluations each needs, so a model can read its budget
// off them (time of a run = evaluations x the time of one of its own filter passes).
#include <cmath>
#include <random>
#include <vector>

#include "bench_session.hpp"
#include "mlkit/mlkit.hpp"

namespace velta::bench {
namespace {

constexpr int NPAR = 6;

// y(t) = c0 + c1 x(t) + delta h(t) + e(t), h(t) = w^2 + a^2 e(t-1)^2 + b^2 h(t-1), with
// e(t) ~ N(0, h(t)); the data are drawn once from w = 0.3, a = 0.35, b = 0.9, delta = 0.5,
// c0 = 0.2, c1 = 1.0.
struct GarchMData {
    std::vector<double> y, x;
    GarchMData() : y(MAXOBS), x(MAXOBS) {
        std::mt19937 gen(7);
        std::normal_distribution<double> z;
        double h = 1.0, e = 0.0;
        for (int t = 0; t < MAXOBS; ++t) {
            h = 0.09 + 0.1225 * e * e + 0.81 * h;
            e = std::sqrt(h) * z(gen);
            x[static_cast<std::size_t>(t)] = z(gen);
            y[static_cast<std::size_t>(t)] = 0.2 + 1.0 * x[static_cast<std::size_t>(t)] + 0.5 * h + e;
        }
    }
};

class GarchMObjective : public mlkit::Objective {
public:
    void evaluate(Session&, int, Vec1<const double> P, double& F) override {
        ++calls;
        const double w2 = P(1) * P(1), a2 = P(2) * P(2), b2 = P(3) * P(3);
        double h = 1.0, e = 0.0, sum = 0.0;
        for (int t = 0; t < MAXOBS; ++t) {
            h = w2 + a2 * e * e + b2 * h;
            const auto i = static_cast<std::size_t>(t);
            e = data.y[i] - P(5) - P(6) * data.x[i] - P(4) * h;
            sum += std::log(h) + e * e / h;
        }
        F = std::isfinite(sum) ? 0.5 * sum : 5.0e7;  // the model's penalty
    }
    GarchMData data;
    long calls = 0;
};

void start_values(Array1<double>& P) {
    const double start[NPAR] = {0.5, 0.2, 0.8, 0.2, 0.0, 0.5};
    for (int i = 1; i <= NPAR; ++i) P(i) = start[i - 1];
}

void BM_MlkitObjectiveCall(benchmark::State& state) {
    BenchSession b(false);
    GarchMObjective obj;
    Array1<double> P(mlkit::GARCH_PROFILE.max_npar, 0.0);
    start_values(P);
    for (auto _ : state) benchmark::DoNotOptimize(mlkit::ML_OBJECTIVE(b.s, mlkit::GARCH_PROFILE, obj, P.view(), NPAR));
}
BENCHMARK(BM_MlkitObjectiveCall)->Unit(benchmark::kMicrosecond);

void BM_MlkitMaxlik(benchmark::State& state) {
    BenchSession b(false);
    GarchMObjective obj;
    Array1<double> P(mlkit::GARCH_PROFILE.max_npar, 0.0);
    mlkit::MaxlikResult r;
    long runs = 0;
    for (auto _ : state) {
        start_values(P);
        double F = 0.0;
        b.s.PASS_MODE() = 0;
        r = mlkit::MAXLIK(b.s, mlkit::GARCH_PROFILE, obj, P.view(), NPAR, F, 3);
        ++runs;
        if (r.stop != mlkit::DfpStop::Converged) fail("MAXLIK did not converge");
        benchmark::DoNotOptimize(F);
    }
    state.counters["evaluations"] = static_cast<double>(obj.calls) / static_cast<double>(runs);
    state.counters["iterations"] = r.iter;
}
BENCHMARK(BM_MlkitMaxlik)->Unit(benchmark::kMillisecond);

void BM_MlkitHessian(benchmark::State& state) {
    BenchSession b(false);
    GarchMObjective obj;
    Array1<double> P(mlkit::GARCH_PROFILE.max_npar, 0.0);
    start_values(P);
    double F = 0.0;
    mlkit::MAXLIK(b.s, mlkit::GARCH_PROFILE, obj, P.view(), NPAR, F, 3);
    Array2<double> H(mlkit::GARCH_PROFILE.max_npar, mlkit::GARCH_PROFILE.max_npar, 0.0);
    obj.calls = 0;
    long runs = 0;
    for (auto _ : state) {
        const mlkit::HessianResult h =
            mlkit::NUM_HESSIAN(b.s, mlkit::GARCH_PROFILE, obj, P.view(), mlkit::GARCH_PROFILE.hessian_step, NPAR,
                               H.view(), F);
        ++runs;
        if (h.singular) fail("the Hessian at the solution is singular");
        benchmark::DoNotOptimize(H(1, 1));
    }
    state.counters["evaluations"] = static_cast<double>(obj.calls) / static_cast<double>(runs);
}
BENCHMARK(BM_MlkitHessian)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
