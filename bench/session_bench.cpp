// Timing of start-up to the main menu (the output file, the calendar, the work files,
// the menu tree) in the process, and of reading the 2000 x 6 data set in each layout.
#include "bench_session.hpp"
#include "shell/data_read.hpp"

namespace velta::bench {
namespace {

void BM_StartupToTheMainMenu(benchmark::State& state) {
    bench_dir();
    for (auto _ : state) {
        std::istringstream in("\n"        // the output file: velta.out
                              "4\n190001\n"  // the calendar
                              "quit\n");
        std::ostringstream out, err;
        ConsoleKit kit(in, out, err, false);
        Session s(kit);
        try {
            MAIN_PROGRAM(s, "");
        } catch (const InputEnded& e) {
            fail("start-up: input ended while " + e.where + " was waiting");
        }
        if (in.peek() != std::char_traits<char>::eof()) fail("start-up: answers left over");
        benchmark::DoNotOptimize(s.NVAR);
    }
}
BENCHMARK(BM_StartupToTheMainMenu)->Unit(benchmark::kMicrosecond);

// One reading of the data file in `layout` into an empty data set; the reader's
// answers are given in `script`.
void read(benchmark::State& state, void (*reader)(Session&), const std::string& script) {
    BenchSession b(false);
    for (auto _ : state) {
        state.PauseTiming();
        b.empty_data_set();
        b.answer(script);
        state.ResumeTiming();
        try {
            reader(b.s);
        } catch (const InputEnded& e) {
            fail("reading: input ended while " + e.where + " was waiting\n" + b.tail());
        }
        if (b.s.NVAR != NSERIES || b.s.DATA_X(NSERIES, MAXOBS) != series_value(NSERIES, MAXOBS))
            fail("reading: the data set was not read whole:\n" + b.out.str());
        b.check("reading", "");
    }
}

// How many series, their dates, the file and their names.
std::string plan(Layout layout) {
    std::string names;
    for (const char* n : SERIES_NAMES) names += std::string(n) + "\n";
    return std::to_string(NSERIES) + "\n" + std::to_string(FIRST_CODE) + "\n" + std::to_string(LAST_CODE) + "\n" +
           data_file(layout) + "\n" + names;
}

void BM_ReadSequential(benchmark::State& state) {
    read(state, read_sequential, data_file(Layout::sequential) + "\n");
}
void BM_ReadByVariable(benchmark::State& state) { read(state, read_by_variable, plan(Layout::by_variable)); }
void BM_ReadByObservation(benchmark::State& state) {
    read(state, read_by_observation, plan(Layout::by_observation));
}
BENCHMARK(BM_ReadSequential)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByVariable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByObservation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velta::bench
