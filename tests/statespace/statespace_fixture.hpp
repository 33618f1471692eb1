// A scripted session for the state-space module: a small annual data set, the output
// file open in the work directory, and helpers to put set-up files there.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "core/paths.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta::testing {

inline std::filesystem::path statespace_fixtures() {
    return std::filesystem::path(VELTA_TEST_DIR) / "fixtures" / "statespace";
}

// The answers a visit asks after its estimation: no states saved, the one-step-ahead
// errors not stored; no smoothed states saved, the smoothed errors not stored.
inline const std::string VISIT_END = "2\n\n2\n\n";

struct KalFixture : ShellFixture {
    explicit KalFixture(const std::string& input = "") : ShellFixture(input) {
        calendar(1, 1901, 1);
        s.output.open(dir / "velta.out", RecordFile::Mode::write);
        s.fields.open(dir / "OUT1.TMP", RecordFile::Mode::update);
    }
    // Variables named `names`, observations 1..nobs, value 100 v + t / 100.
    void data(const std::vector<std::string>& names, int nobs) {
        s.NOBS = nobs;
        s.NVAR = static_cast<int>(names.size());
        for (int v = 1; v <= s.NVAR; ++v) {
            s.VAR_NAMES(v) = names[static_cast<std::size_t>(v - 1)];
            for (int t = 1; t <= nobs; ++t) s.DATA_X(v, t) = 100.0 * v + t / 100.0;
        }
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    void copy_set(const std::string& subdir) const {
        for (const auto& e : std::filesystem::directory_iterator(statespace_fixtures() / subdir))
            if (e.path().extension() == ".KAL")
                std::filesystem::copy_file(e.path(), dir / e.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    std::string output_file() {
        s.output.flush();
        return without_cr(slurp(dir / "velta.out"));
    }
    KalmanState& st() { return kalman_state(s); }
    // What a visit does before its estimation, without the entry question: the work
    // files opened, the set-up read and committed, the start values gathered. False
    // when the set-up is not taken.
    bool read_visit() {
        st().KAL_FIRST_READ.fill(1);
        if (!kal_open_work_files(s) || !kal_read_setup(s)) return false;
        kal_start_values(s);
        return true;
    }
};

}  // namespace velta::testing
