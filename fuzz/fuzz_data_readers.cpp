// The three data file readers end to end: the dialogs answered by a script, the file
// chosen holding the input. Invariants: nothing crashes or trips a sanitizer; column 80
// and the variables held before are untouched; no column past NVAR keeps a value; NVAR
// stays within the 79 data columns and NOBS within 2000; a reading by observation that
// fails leaves the data set as it was.
//
// Input: a selector byte (reader, and whether the data set is nearly full), the count
// typed, the window's first observation and its length, then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.hpp"
#include "shell/calendar.hpp"
#include "shell/data_read.hpp"

using namespace velta;

namespace {

// The data set as raw storage (DATA_X holds variable v, observation t at
// (v - 1) + (t - 1) * MAXVAR), so that whole-set comparisons stay cheap.
const double* cells(const Session& s) { return s.DATA_X.data(); }
std::size_t at(int v, int t) { return static_cast<std::size_t>(v - 1) + static_cast<std::size_t>(t - 1) * MAXVAR; }

struct Before {
    int NVAR, NOBS, NS, NF;
    std::vector<double> data;
    std::vector<std::string> names;
};

// Into storage kept from run to run (fresh pages for a large copy every run would cost
// more than the reading).
void take(const Session& s, Before& b) {
    b.NVAR = s.NVAR;
    b.NOBS = s.NOBS;
    b.NS = s.NS;
    b.NF = s.NF;
    b.data.resize(MAXVAR * MAXOBS);
    std::copy(cells(s), cells(s) + MAXVAR * MAXOBS, b.data.begin());
    b.names.clear();
    for (int v = 1; v <= s.NVAR; ++v) b.names.push_back(s.VAR_NAMES(v).str());
}

// The variables held before are untouched, and every column past NVAR (the constant's
// too) holds what it held, the missing value or 1.0: a reader leaves nothing behind
// there. Compared a row of storage at a time; the values held carry no NaN.
void check_untouched(const Session& s, const Before& b) {
    for (int v = 1; v <= b.NVAR; ++v) VELTA_FUZZ_CHECK(s.VAR_NAMES(v).str() == b.names[static_cast<std::size_t>(v - 1)]);
    VELTA_FUZZ_CHECK(s.VAR_NAMES(CNST_COL) == "CNST");
    const double* now = cells(s);
    const std::size_t held = static_cast<std::size_t>(b.NVAR), past = static_cast<std::size_t>(s.NVAR);
    for (int t = 1; t <= MAXOBS; ++t) {
        const std::size_t row = at(1, t);
        VELTA_FUZZ_CHECK(std::memcmp(now + row, b.data.data() + row, held * sizeof(double)) == 0);
        VELTA_FUZZ_CHECK(std::memcmp(now + row + past, b.data.data() + row + past, (MAXVAR - past) * sizeof(double)) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int reader = data[0] % 3;
    const bool nearly_full = (data[0] / 3) % 4 == 0;
    const int count = data[1] % 8 == 7 ? 200 : data[1] % 7;  // now and then more than fit
    const int first = static_cast<int>(data[2] % 16) - 4;      // observations -4..11
    const int last = first + static_cast<int>(data[3] % 40) - 4;
    const auto& path = fuzz::scratch_file("data");
    fuzz::write_file(path, fuzz::bytes(data + 4, size - 4));

    // Quarterly from 196501; the dates are typed as the codes of the window's ends.
    fuzz::QuietSession& q = fuzz::quiet_session();
    Session& s = q.start("");
    s.FREQ = 4;
    s.START_YEAR = 1965;
    s.START_PERIOD = 1;
    s.NVAR = nearly_full ? 77 : 2;
    for (int v = 1; v <= s.NVAR; ++v) {
        s.VAR_NAMES(v) = "H" + std::to_string(v);
        for (int t = 1; t <= 10; ++t) s.DATA_X(v, t) = v * 100.0 + t;
    }
    s.NOBS = 10;
    s.NS = 3;
    s.NF = 7;

    std::string script;
    if (reader == 2) {
        script = path.string() + "\n";
    } else {
        script = std::to_string(count) + "\n" + std::to_string(OBS_TO_DATE(s, first)) + "\n" +
                 std::to_string(OBS_TO_DATE(s, last)) + "\n" + path.string() + "\n";
        for (int k = 0; k < 8; ++k) script += "N" + std::to_string(k) + "\n";
    }
    script += "!cancel\n!cancel\n";  // a reader that asks again is let go
    q.in.clear();
    q.in.str(script);

    static Before before;
    take(s, before);
    try {
        if (reader == 0) read_by_variable(s);
        else if (reader == 1) read_by_observation(s);
        else read_sequential(s);
    } catch (const InputEnded&) {
        VELTA_FUZZ_CHECK(false);  // the script answers every question
    }

    VELTA_FUZZ_CHECK(s.NVAR >= before.NVAR && s.NVAR <= CNST_COL - 1);
    VELTA_FUZZ_CHECK(s.NOBS >= before.NOBS && s.NOBS <= MAXOBS);
    check_untouched(s, before);
    if (reader == 1 && q.said("ERROR IN DATA FILE")) {
        VELTA_FUZZ_CHECK(s.NVAR == before.NVAR && s.NOBS == before.NOBS);
        VELTA_FUZZ_CHECK(s.NS == before.NS && s.NF == before.NF);
    }
    return 0;
}
