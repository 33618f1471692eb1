// What the fuzz targets share: a quiet session over a scripted console kit, the input
// cut into records as a file would be, a scratch file per process, and the check that
// stops the fuzzer when an invariant fails.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.hpp"
#include "platform/console/console_kit.hpp"

namespace velta::fuzz {

// An invariant that does not hold is a finding: say which, and abort so that libFuzzer
// keeps the input.
#define VELTA_FUZZ_CHECK(cond)                                                              \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The records of a file holding `text`: cut at LF; a last record without LF counts.
inline std::vector<std::string> records_of(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) {
            out.emplace_back(text.substr(at));
            break;
        }
        out.emplace_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// A session whose dialogs take their answers from a script and whose windows print to a
// string. One serves every run of a target (a session is large to make); start() gives
// it a new script, an empty transcript and the data set as at start-up.
struct QuietSession {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit{in, out, err, false};
    Session s{kit};
    std::vector<double> fresh_data;  // DATA_X as start-up leaves it
    Array1<VarName> fresh_names{MAXVAR};

    QuietSession() {
        s.initialise_data_set();
        fresh_data.assign(s.DATA_X.data(), s.DATA_X.data() + MAXVAR * MAXOBS);
        fresh_names = s.VAR_NAMES;
    }
    // What start-up leaves, put back by copying storage: a loop over every cell would
    // cost each run more than the code under test.
    Session& start(const std::string& script) {
        in.clear();
        in.str(script);
        out.str("");
        err.str("");
        std::copy(fresh_data.begin(), fresh_data.end(), s.DATA_X.data());
        s.VAR_NAMES = fresh_names;
        s.NS = 1;
        s.NF = 2;
        s.NOBS = 1;
        s.NVAR = 0;
        s.FREQ = 0;
        return s;
    }
    bool said(std::string_view text) const { return out.str().find(text) != std::string::npos; }
};

inline QuietSession& quiet_session() {
    static QuietSession q;
    return q;
}

// A file of this process that each run rewrites with its input.
inline const std::filesystem::path& scratch_file(const char* tag) {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("velta-fuzz-" + std::string(tag) + "-" + std::to_string(::getpid()));
    return p;
}

inline void write_file(const std::filesystem::path& p, std::string_view text) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    VELTA_FUZZ_CHECK(f != nullptr);
    if (!text.empty()) VELTA_FUZZ_CHECK(std::fwrite(text.data(), 1, text.size(), f) == text.size());
    std::fclose(f);
}

// Column 80 is the constant and stays so.
inline void check_constant_column(const Session& s) {
    VELTA_FUZZ_CHECK(s.VAR_NAMES(CNST_COL) == "CNST");
    for (int t = 1; t <= MAXOBS; ++t) VELTA_FUZZ_CHECK(s.DATA_X(CNST_COL, t) == 1.0);
}

}  // namespace velta::fuzz
