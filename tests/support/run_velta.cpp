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
    static TestRoot root;
    static std::atomic<int> counter{0};
    fs::path d = root.path / (tag + "-" + std::to_string(counter++));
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

RunResult run_velta(const fs::path& dir, const std::string& script) {
    RunResult r;
    r.dir = dir;
    r.work_dir = dir / "cache" / "velta";
    {
        std::ofstream f(dir / "session.script", std::ios::binary);
        f << script;
    }
    std::string cmd = "cd '" + dir.string() + "' && XDG_CACHE_HOME='" + (dir / "cache").string() + "' '" +
                      VELTA_BINARY + "' --script session.script >stdout.txt 2>stderr.txt </dev/null";
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(dir / "stdout.txt");
    r.err = slurp(dir / "stderr.txt");
    return r;
}

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string first_missing_in_order(const std::string& out, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const auto& text : texts) {
        const std::size_t found = out.find(text, at);
        if (found == std::string::npos) return text;
        at = found + text.size();
    }
    return "";
}

int count_of(const std::string& text, const std::string& key) {
    int n = 0;
    for (std::size_t p = 0; (p = text.find(key, p)) != std::string::npos; ++p) ++n;
    return n;
}

}  // namespace velta::testing
