// Timing of the single-variable analysis of one 2000-observation series: summary
// statistics, autocorrelations, the unit-root tests and the spectrum with its graph.
#include "bench_session.hpp"

namespace velta::bench {
namespace {

void BM_SingleVariableWithSpectrum(benchmark::State& state) {
    BenchSession b;
    for (auto _ : state) {
        b.command(27, "Y\n190001\n239904\n"
                      "\n"   // under the spectrum's graph: continue
                      "\n",  // no further variable
                  "SPECTRUM FOR Y");
        b.remove_pictures(state);
    }
}
BENCHMARK(BM_SingleVariableWithSpectrum)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velta::bench
