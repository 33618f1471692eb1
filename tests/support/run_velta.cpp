/*
 * Runs the velta binary as a child process through the shell, each run in its own numbered
 * directory under one per-process root, and reads what the run left back into a RunResult.
 * run_velta_after writes the script into the directory, builds one shell command that changes into
 * it, points XDG_CACHE_HOME at dir/cache, sends standard output and error to files and reads
 * standard input from /dev/null, then collects the exit status and both files. The remaining
 * helpers build the answer text of common session openings and search the captured output.
 */
#include "run_velta.hpp"

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace velta::testing {

namespace {

// Every directory of one test process lies under one root, removed when the process
// ends (kept when VELTA_KEEP_TEST_DIRS is set, for looking at what a test left).
struct TestRoot {
    // The process id in the name keeps the roots of test processes that run at the same time
    // apart.
    fs::path path = fs::temp_directory_path() / ("velta-test-" + std::to_string(::getpid()));
    ~TestRoot() {
        if (!std::getenv("VELTA_KEEP_TEST_DIRS")) {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
};

}  // namespace

fs::path fresh_dir(const std::string& tag) {
    // A function-local static is built on the first call and destroyed at program exit, so the
    // whole tree is removed once, after every test of the process has finished.
    static TestRoot root;
    // The atomic counter keeps names unique across threads: two calls with tag "nile" give nile-0
    // and nile-1.
    static std::atomic<int> counter{0};
    fs::path d = root.path / (tag + "-" + std::to_string(counter++));
    // Clears anything a previous process with the same id left under this name.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

namespace {

// `prefix` stands before the program in the command line.
RunResult run_velta_after(const std::string& prefix, const fs::path& dir, const std::string& script) {
    RunResult r;
    r.dir = dir;
    r.work_dir = dir / "cache" / "velta";
    {
        std::ofstream f(dir / "session.script", std::ios::binary);
        f << script;
    }
    // The prefix goes before the quoted binary, so a command such as timeout wraps velta itself;
    // standard input from /dev/null makes a prompt that runs out of script answers see end of file
    // instead of waiting on a terminal.
    std::string cmd = "cd '" + dir.string() + "' && XDG_CACHE_HOME='" + (dir / "cache").string() + "' " + prefix +
                      "'" + VELTA_BINARY + "' --script session.script >stdout.txt 2>stderr.txt </dev/null";
    int rc = std::system(cmd.c_str());
    // A child ended by a signal has no exit status and is reported as -1.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(dir / "stdout.txt");
    r.err = slurp(dir / "stderr.txt");
    return r;
}

}  // namespace

RunResult run_velta(const fs::path& dir, const std::string& script) { return run_velta_after("", dir, script); }

RunResult run_velta_within(const fs::path& dir, const std::string& script, int seconds) {
    // timeout sends TERM after `seconds` and, with -k 5, KILL five seconds later if velta is still
    // running.
    return run_velta_after("timeout -k 5 " + std::to_string(seconds) + " ", dir, script);
}

RunResult run_example_script(const std::string& tag, const std::string& script, const std::vector<std::string>& data) {
    const fs::path examples = fs::path(VELTA_SOURCE_DIR) / "docs/examples";
    const fs::path dir = fresh_dir(tag);
    fs::create_directories(dir / "docs/examples");
    // Only the listed data files are copied, keeping the script's docs/examples/ paths valid
    // relative to the run's directory.
    for (const std::string& name : data) fs::copy_file(examples / name, dir / "docs/examples" / name);
    return run_velta(dir, slurp(examples / script));
}

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string RunResult::output_file() const { return without_cr(slurp(dir / "velta.out")); }

std::string RunResult::results_file() const { return without_cr(slurp(work_dir / "temp.tmp")); }

std::string test_path(const std::string& rel) { return std::string(VELTA_TEST_DIR) + "/" + rel; }

std::string start_reading(const std::string& frequency, const std::string& first, const std::string& file) {
    // For example, start_reading("4", "195901", f) gives "\n4\n195901\n20\n3\nf\n": a blank line
    // first, then one answer per line.
    return "\n" + frequency + "\n" + first + "\n20\n3\n" + file + "\n";
}

std::string local_level_answers(const std::string& first, const std::string& last, const std::string& observed,
                                const std::string& q, const std::string& w) {
    return "1\n1\n0\n"                          // N, M, Q
           + first + "\n" + last + "\n"          // the sample
           + observed + "\n"                     // observed variable 1
           + "1\n0\n0\n"                        // Z: rows, nothing maximized, no variables
             "\n0\n"                            // D (1 by 0): a blank field, nothing maximized
             "1\n0\n"                           // T
             "\n0\n"                            // R (1 by 0)
           + q + w +                             // Q, W
           "\n0\n0\n";                          // X (0 by 1): no fields; no lists
}

std::string start_with_macro() { return start_reading("4", "195901", test_path("fixtures/regression/macro.dat")); }
std::string start_with_denmark() { return start_reading("4", "197401", test_path("../docs/examples/denmark.dat")); }
std::string start_with_nile() { return start_reading("100", "1", test_path("fixtures/tvp/nile.dat")); }
std::string start_with_sim500() { return start_reading("12", "190001", test_path("fixtures/garch/sim500.dat")); }

std::string first_missing_in_order(const std::string& out, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const auto& text : texts) {
        const std::size_t found = out.find(text, at);
        if (found == std::string::npos) return text;
        // The next search starts after the end of this match, so {"A", "A"} against "A" returns
        // "A": one occurrence cannot satisfy two entries.
        at = found + text.size();
    }
    return "";
}

int count_of(const std::string& text, const std::string& key) {
    int n = 0;
    // Advancing by one instead of by the key's length counts overlapping occurrences:
    // count_of("aaa", "aa") is 2.
    for (std::size_t p = 0; (p = text.find(key, p)) != std::string::npos; ++p) ++n;
    return n;
}

}  // namespace velta::testing
