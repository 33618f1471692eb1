// What the two targets of the state-space set-up share: a run of one input on the quiet
// session, with the state-space module's state as a new session has it (so a finding
// replays alone) and a work directory of its own, removed afterwards, over a small
// annual data set; and the checks that a run touched no file but the set-up files and
// the work files, and left the data set as it was.
#pragma once

#include <stdlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "fuzz_support.hpp"
#include "statespace/state.hpp"

namespace velta::fuzz {

inline const std::set<std::string> KAL_SETUP_FILES = {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL",
                                                      "R.KAL",   "Q.KAL", "W.KAL", "X.KAL"};
// The output file (placed here) and the work files a visit may open.
inline const std::set<std::string> KAL_WORK_FILES = {"velta.out", "OUT1.TMP", "temp.tmp", "TEMPREG.1", "TEMPREG.2"};

// The files of a directory by name, with the contents of the set-up files and of
// `also` (the work files are large and never compared).
using Listing = std::map<std::string, std::string>;

inline std::string content_of(const std::filesystem::path& p) {
    std::string text;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

inline Listing listing_of(const std::filesystem::path& dir, const std::set<std::string>& also = {}) {
    Listing out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        std::string& text = out[name];
        if (!e.is_regular_file()) text = "<not a file>";
        else if (KAL_SETUP_FILES.count(name) || also.count(name)) text = content_of(e.path());
    }
    return out;
}

// The set-up files of a listing.
inline Listing setup_files_of(const Listing& all) {
    Listing out;
    for (const auto& [name, text] : all)
        if (KAL_SETUP_FILES.count(name)) out[name] = text;
    return out;
}

// A directory that holds no file but the set-up files, the work files and `others`.
inline void check_only_known_files(const Listing& now, const std::set<std::string>& others = {}) {
    for (const auto& [name, text] : now) {
        (void)text;
        if (KAL_SETUP_FILES.count(name) || KAL_WORK_FILES.count(name) || others.count(name)) continue;
        std::fprintf(stderr, "unexpected file in the work directory: %s\n", name.c_str());
        VELTA_FUZZ_CHECK(false);
    }
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string t = (std::filesystem::temp_directory_path() / "velta-fuzz-kal-XXXXXX").string();
        VELTA_FUZZ_CHECK(::mkdtemp(t.data()) != nullptr);
        path_ = t;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Names of the data set's variables: observed, exogenous and spare columns.
inline const char* const KAL_DATA_NAMES[] = {"Y1", "Y2", "Y3", "ZV", "XV"};

// One input's run: the quiet session started on `script`, the module's state and the
// cells it shares made new, the work directory fresh with the output file and the
// fields scratch file open in it, and annual data from 1901: the variables above over
// `nobs` observations (value `value(v, t)`), then, with `nearly_full`, spare variables
// up to column 77. The files are closed, and the directory removed, at the end.
class KalRun {
public:
    template <class Value>
    KalRun(const std::string& script, int nobs, bool nearly_full, Value value)
        : q(quiet_session()), s(q.start(script)) {
        KalmanState& st = kalman_state(s);
        std::destroy_at(&st);
        std::construct_at(&st);
        s.REG_VAR.fill(0);
        s.REG_VAR_SAVE.fill(0);
        s.NOBS_EST = 0;
        s.NREG = 0;
        for (int i = 1; i <= NPROMPT; ++i) s.PROMPT_LINES(i) = "";
        s.WINDOW_TITLE = "";
        s.FILE_NAME = "";

        s.DUMP_DIR = dir.path().string();
        s.FREQ = 1;
        s.START_YEAR = 1901;
        s.START_PERIOD = 1;
        VELTA_FUZZ_CHECK(s.output.open(dir.path() / "velta.out", RecordFile::Mode::write));
        VELTA_FUZZ_CHECK(s.fields.open(dir.path() / "OUT1.TMP", RecordFile::Mode::update));
        s.NOBS = nobs;
        for (const char* name : KAL_DATA_NAMES) s.VAR_NAMES(++s.NVAR) = name;
        while (nearly_full && s.NVAR < 77) {
            ++s.NVAR;
            s.VAR_NAMES(s.NVAR) = "V" + std::to_string(s.NVAR);
        }
        for (int v = 1; v <= s.NVAR; ++v)
            for (int t = 1; t <= nobs; ++t) s.DATA_X(v, t) = value(v, t);
    }
    KalRun(const KalRun&) = delete;
    KalRun& operator=(const KalRun&) = delete;
    ~KalRun() {
        s.output.close();
        s.fields.close();
        s.results.close();
    }
    const std::filesystem::path& path() const { return dir.path(); }

    ScratchDir dir;  // made first, removed last
    QuietSession& q;
    Session& s;
};

// The data set and the sample as they stand, in storage kept from run to run (fresh
// pages for a large copy every run would cost more than the code under test).
struct DataSnapshot {
    int NVAR = 0, NOBS = 0, NS = 0, NF = 0;
    std::vector<double> data;
    std::vector<std::string> names;

    void take(const Session& s) {
        NVAR = s.NVAR;
        NOBS = s.NOBS;
        NS = s.NS;
        NF = s.NF;
        data.resize(static_cast<std::size_t>(MAXVAR) * MAXOBS);
        std::copy(s.DATA_X.data(), s.DATA_X.data() + data.size(), data.begin());
        names.clear();
        for (int v = 1; v <= MAXVAR; ++v) names.push_back(s.VAR_NAMES(v).str());
    }
    // Columns from..to hold what they held, names included. Compared bit for bit (the
    // data may hold NaN), a row of storage at a time (DATA_X holds variable v,
    // observation t at (v - 1) + (t - 1) x MAXVAR).
    void check_columns(const Session& now, int from, int to) const {
        if (from > to) return;
        for (int v = from; v <= to; ++v)
            VELTA_FUZZ_CHECK(now.VAR_NAMES(v).str() == names[static_cast<std::size_t>(v - 1)]);
        const std::size_t width = static_cast<std::size_t>(to - from + 1) * sizeof(double);
        for (std::size_t row = static_cast<std::size_t>(from - 1); row < data.size(); row += MAXVAR)
            VELTA_FUZZ_CHECK(std::memcmp(now.DATA_X.data() + row, data.data() + row, width) == 0);
    }
    // Nothing changed: the counts, the sample and every column.
    void check_same(const Session& now) const {
        VELTA_FUZZ_CHECK(now.NVAR == NVAR && now.NOBS == NOBS && now.NS == NS && now.NF == NF);
        check_columns(now, 1, MAXVAR);
    }
};

}  // namespace velta::fuzz
