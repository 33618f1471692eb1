// Runs the velta binary on a script in a fresh temporary directory, as a user would:
// the current directory and the work directory ($XDG_CACHE_HOME/velta) are private
// to the run, so tests never share files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velta::testing {

struct RunResult {
    int status = -1;          // exit status
    std::string out;          // standard output
    std::string err;          // standard error
    std::filesystem::path dir;       // the run's current directory
    std::filesystem::path work_dir;  // the default work directory of the run

    // The output file under the name the start-up proposes, and the results file of the
    // work directory, without their carriage returns ("" when absent).
    std::string output_file() const;
    std::string results_file() const;
};

// A fresh empty directory under the system's temporary directory.
std::filesystem::path fresh_dir(const std::string& tag);

// Writes `script` to a file in `dir` and runs `velta --script FILE` there with
// XDG_CACHE_HOME = dir/cache. Files the test put in `dir` beforehand are seen by the run.
RunResult run_velta(const std::filesystem::path& dir, const std::string& script);

// The same, ended after `seconds` when it has not finished by then (exit status 124):
// for a session that a fault could keep waiting for ever.
RunResult run_velta_within(const std::filesystem::path& dir, const std::string& script, int seconds);

// Runs the script docs/examples/SCRIPT as its comments say, from the top of a fresh tree
// that holds the data files `data` of docs/examples/ (no more of the source tree).
RunResult run_example_script(const std::string& tag, const std::string& script, const std::vector<std::string>& data);

// The path of a file under tests/ (fixtures, references) as a script types it.
std::string test_path(const std::string& rel);

// The opening lines of a session that reads one data file: the output file as proposed,
// the calendar (frequency, first period), then "Data/Read data" in the sequential layout.
std::string start_reading(const std::string& frequency, const std::string& first, const std::string& file);

// The same opening for the data sets the sessions share.
std::string start_with_macro();    // fixtures/regression/macro.dat, quarterly from 1959Q1
std::string start_with_denmark();  // docs/examples/denmark.dat, quarterly from 1974Q1
std::string start_with_nile();     // fixtures/tvp/nile.dat, undated from 1
std::string start_with_sim500();   // fixtures/garch/sim500.dat, monthly from 1900M1

// The answers of the state-space set-up dialogs for a local level y = a + e,
// a = a(-1) + u of `observed` over the sample first..last: N = M = 1 and no inputs,
// Z = T = 1, D, R and X empty; `q` and `w` answer the Q and W dialogs (the start value,
// how many elements are maximized, which).
std::string local_level_answers(const std::string& first, const std::string& last, const std::string& observed,
                                const std::string& q, const std::string& w);

// The whole contents of a file ("" when absent).
std::string slurp(const std::filesystem::path& p);

// The text without its carriage returns, so CR LF records compare as lines.
std::string without_cr(std::string text);

// The first of `texts` that `out` does not show after the ones before it; "" when it
// shows them all, in that order.
std::string first_missing_in_order(const std::string& out, const std::vector<std::string>& texts);

// How many times `key` occurs in `text`.
int count_of(const std::string& text, const std::string& key);

}  // namespace velta::testing
