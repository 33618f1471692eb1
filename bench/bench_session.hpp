// What every benchmark stands on: a private directory that the process works in (its
// output file, its work directory), a session over a console kit that answers from a
// script and writes its transcript to memory, a 2000-observation quarterly data set, and
// a runner for menu commands that stops the whole run when a script no longer fits the
// dialogs, so a benchmark cannot pass while measuring a command that went elsewhere.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_program.hpp"
#include "core/paths.hpp"
#include "core/session.hpp"
#include "platform/console/console_kit.hpp"

namespace velta::bench {

namespace fs = std::filesystem;

// A directory of this process, made the current directory and the work directory's
// parent ($XDG_CACHE_HOME) on first use, removed at exit.
inline const fs::path& bench_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("velta-bench-" + std::to_string(::getpid()));
        fs::create_directories(d / "cache");
        fs::current_path(d);
        ::setenv("XDG_CACHE_HOME", (d / "cache").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("velta-bench-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

// Ends the run with a message: a benchmark that no longer does what it says must fail.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::error_code ec;
    fs::remove_all(bench_dir(), ec);
    std::_Exit(1);
}

// The data set: quarterly from 1900Q1, 2000 observations of six series. X1..X5 are
// random walks with noise; Y = 1 + 0.5 X1 - 0.3 X2 + 0.2 X3 + noise, so Y and X1..X3
// are cointegrated. Every value has 10 significant digits, as the program's own data
// files hold them, so that a file read gives the data set exactly.
inline constexpr int NSERIES = 6;
inline constexpr const char* SERIES_NAMES[NSERIES] = {"Y", "X1", "X2", "X3", "X4", "X5"};
inline constexpr int FIRST_CODE = 190001, LAST_CODE = 239904;

inline double series_value(int v, int t) {
    static const std::vector<double> values = [] {
        std::vector<double> x(static_cast<std::size_t>(NSERIES * MAXOBS));
        std::mt19937 gen(2024);
        std::normal_distribution<double> noise;
        auto at = [&](int v, int t) -> double& { return x[static_cast<std::size_t>((v - 1) * MAXOBS + t - 1)]; };
        for (int v = 2; v <= NSERIES; ++v) {
            double walk = 0;
            for (int t = 1; t <= MAXOBS; ++t) {
                walk += noise(gen);
                at(v, t) = walk + 0.5 * noise(gen);
            }
        }
        for (int t = 1; t <= MAXOBS; ++t) at(1, t) = 1 + 0.5 * at(2, t) - 0.3 * at(3, t) + 0.2 * at(4, t) + noise(gen);
        for (double& v : x) {
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", v);
            v = std::strtod(text, nullptr);
        }
        return x;
    }();
    return values[static_cast<std::size_t>((v - 1) * MAXOBS + t - 1)];
}

// The data set as data files in the three layouts, written once into the bench
// directory with printf as the program writes them (values 19 columns wide, four a
// record in the layouts by series); gives the file's path.
enum class Layout { by_variable, by_observation, sequential };

inline std::string data_file(Layout layout) {
    const char* name = layout == Layout::by_variable      ? "bench.var"
                       : layout == Layout::by_observation ? "bench.obs"
                                                          : "bench.dat";
    const fs::path path = bench_dir() / name;
    if (fs::exists(path)) return path.string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) fail("cannot write " + path.string());
    auto series = [&](int v) {
        for (int t = 1; t <= MAXOBS; ++t) {
            std::fprintf(f, "%19.10g", series_value(v, t));
            if (t % 4 == 0 || t == MAXOBS) std::fputc('\n', f);
        }
    };
    for (int v = 1; v <= NSERIES; ++v) {
        if (layout == Layout::sequential)
            std::fprintf(f, "%5d%-8s%2d %6d %6d\n", v, SERIES_NAMES[v - 1], 0, FIRST_CODE, LAST_CODE);
        if (layout != Layout::by_observation) series(v);
    }
    if (layout == Layout::by_observation)
        for (int t = 1; t <= MAXOBS; ++t) {
            for (int v = 1; v <= NSERIES; ++v) std::fprintf(f, "%19.10g", series_value(v, t));
            std::fputc('\n', f);
        }
    if (std::fclose(f) != 0) fail("cannot write " + path.string());
    return path.string();
}

// A session as start-up leaves it (calendar set, output and work files open, the data
// set held), over a console kit whose answers come from `in` and whose transcript goes
// to `out`. Graph pictures go to the work directory and are removed after each command.
struct BenchSession {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit{in, out, err, true};
    Session s{kit};

    explicit BenchSession(bool with_data = true) {
        bench_dir();
        empty_data_set();
        s.DUMP_DIR = default_work_dir().string();
        kit.set_work_dir(s.DUMP_DIR);
        bool ok = s.output.open(bench_dir() / "velta.out", RecordFile::Mode::write) &&
                  s.graph_reserved.open(work_file(s, "VELTA.GRF"), RecordFile::Mode::write) &&
                  s.results.open(work_file(s, "OUT.TMP"), RecordFile::Mode::write) &&
                  s.fields.open(work_file(s, "OUT1.TMP"), RecordFile::Mode::update);
        if (!ok) fail("cannot open the work files in " + s.DUMP_DIR);
        if (with_data) load_data();
    }

    // No variables, the calendar quarterly from 1900Q1.
    void empty_data_set() {
        s.initialise_data_set();
        s.FREQ = 4;
        s.START_YEAR = 1900;
        s.START_PERIOD = 1;
    }

    void load_data() {
        for (int v = 1; v <= NSERIES; ++v) {
            s.VAR_NAMES(v) = SERIES_NAMES[v - 1];
            for (int t = 1; t <= MAXOBS; ++t) s.DATA_X(v, t) = series_value(v, t);
        }
        s.NVAR = NSERIES;
        s.NOBS = MAXOBS;
        s.NS = 1;
        s.NF = MAXOBS;
    }

    // Runs menu command `id` with `script` as its answers. The script must be used up,
    // exactly, and the transcript must show `expect`; otherwise the run fails.
    void command(int id, const std::string& script, const std::string& expect) {
        answer(script);
        try {
            MENU_COMMAND(s, id);
        } catch (const InputEnded& e) {
            fail("command " + std::to_string(id) + ": input ended while " + e.where + " was waiting\n" + tail());
        }
        check(std::to_string(id), expect);
    }

    void answer(const std::string& script) {
        in.clear();
        in.str(script);
        out.str("");
    }

    void check(const std::string& what, const std::string& expect) {
        if (in.peek() != std::char_traits<char>::eof()) fail(what + ": answers left over\n" + tail());
        if (out.str().find(expect) == std::string::npos) fail(what + ": \"" + expect + "\" not shown\n" + tail());
    }

    // The end of the transcript, for a failure's message.
    std::string tail() const {
        const std::string t = out.str();
        return t.size() > 30000 ? "..." + t.substr(t.size() - 30000) : t;
    }

    // The graph pictures of the last command, removed outside the timing.
    void remove_pictures(benchmark::State& state) {
        state.PauseTiming();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(s.DUMP_DIR, ec))
            if (e.path().extension() == ".svg") fs::remove(e.path(), ec);
        state.ResumeTiming();
    }
};

}  // namespace velta::bench
