// The state-space set-up files end to end: "SET.KAL" and the seven matrix files, cut
// from the input, read and checked as the entry reads them, then the parameter vector,
// a filter pass that shows its messages and matrices, the final pass and the smoother.
// Invariants: no crash or sanitizer report; a refused set-up commits nothing (the data
// set, the sample, the model's cells and the parsed set-up stay as they were); a taken
// one holds a model within its limits, a sample within the data, observed columns of
// the names read and at most 40 parameters; the variables held before and column 80 are
// untouched and no column past NVAR keeps a value; the set-up files are only read, and
// no other file is made but the work files.
//
// Input: a selector byte (the data set's length, what is odd in its series, whether it
// is nearly full, and what the final pass and the smoother are answered), then the eight
// files in the order SET.KAL, Z, D, T, R, Q, W, X, separated by '%'. A file the input
// does not reach is missing.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/abandon.hpp"
#include "kal_fuzz_support.hpp"
#include "statespace/filter.hpp"
#include "statespace/kalman_main.hpp"
#include "statespace/smoother.hpp"

using namespace velta;

namespace {

const char* const FILE_ORDER[] = {"SET.KAL", "Z.KAL", "D.KAL", "T.KAL", "R.KAL", "Q.KAL", "W.KAL", "X.KAL"};

// Series that vary from period to period, and, by `odd`, one that holds a missing
// value, a NaN and an infinity, a constant and a huge one.
double series_value(int odd, int nobs, int v, int t) {
    if (odd == 1 && v == 1 && t == nobs / 2) return MISSING_VALUE;
    if (odd == 2 && v == 2 && t == 5) return std::numeric_limits<double>::quiet_NaN();
    if (odd == 2 && v == 4 && t == 6) return std::numeric_limits<double>::infinity();
    if (odd == 3 && v == 1) return 1.0;
    if (odd == 3 && v == 5) return 1.0e200;
    return 10.0 * v + ((t * 7 + v * 3) % 11) - 5 + 0.01 * t * v;
}

// The answers of the final pass and the smoother: with `yes`, every state saved under a
// name of its own and the errors stored. Blank lines follow for questions that come
// again; a script that still runs out means a question that does not let go.
std::string answers(bool final_yes, bool smooth_yes) {
    std::string script;
    for (const auto& [yes, stem] : {std::pair{final_yes, "F"}, std::pair{smooth_yes, "S"}}) {
        if (yes) {
            script += "1\n";
            for (int i = 1; i <= KAL_MAX_STATES; ++i) script += stem + std::to_string(i) + "\n";
            script += "1\n";
        } else {
            script += "2\n2\n";
        }
    }
    return script + std::string(200, '\n');
}

// The state-space cells a set-up commits.
struct ModelCells {
    int N, M, NX, garch, garch_base;
    std::vector<int> cols;
    explicit ModelCells(Session& s) {
        KalmanState& st = kalman_state(s);
        N = s.KAL_N();
        M = s.KAL_M();
        NX = s.KAL_Q();
        garch = st.KAL_GARCH;
        garch_base = st.KAL_GARCH_BASE;
        for (int i = 1; i <= KAL_MAX_OBSERVED; ++i) cols.push_back(s.KAL_COL()(i));
    }
    bool operator==(const ModelCells&) const = default;
};

// A taken set-up describes a model the filter can run; returns its count of elements
// to be maximized.
int check_taken(Session& s) {
    const KalmanState& st = kalman_state(s);
    VELTA_FUZZ_CHECK(st.setup.has_value());
    const SetKal& set = st.setup->set;
    VELTA_FUZZ_CHECK(s.KAL_N() == set.N && set.N >= 1 && set.N <= KAL_MAX_OBSERVED);
    VELTA_FUZZ_CHECK(s.KAL_M() == set.M && set.M >= 1 && set.M <= KAL_MAX_STATES);
    VELTA_FUZZ_CHECK(s.KAL_Q() == set.NX && set.NX >= 0 && set.NX <= KAL_MAX_EXOGENOUS);
    VELTA_FUZZ_CHECK(1 <= s.NS && s.NS < s.NF && s.NF <= s.NOBS);
    VELTA_FUZZ_CHECK(s.NVAR < CNST_COL);
    for (int i = 1; i <= set.N; ++i) {
        const int col = s.KAL_COL()(i);
        VELTA_FUZZ_CHECK(col >= 1 && col <= MAXVAR);
        VELTA_FUZZ_CHECK(s.VAR_NAMES(col) == set.observed[static_cast<std::size_t>(i - 1)]);
    }
    int maximized = 0;
    for (const KalMatrixSetup& m : st.setup->matrices) {
        maximized += static_cast<int>(m.maximized.size());
        for (const KalPosition& p : m.maximized)
            VELTA_FUZZ_CHECK(p.row >= 1 && p.row <= m.rows && p.col >= 1 && p.col <= m.cols);
        for (const KalVariableElement& e : m.variables) {
            VELTA_FUZZ_CHECK(e.at.row >= 1 && e.at.row <= m.rows && e.at.col >= 1 && e.at.col <= m.cols);
            VELTA_FUZZ_CHECK(e.column >= 1 && e.column <= MAXVAR);
        }
    }
    VELTA_FUZZ_CHECK(maximized <= KAL_MAX_PAR);
    return maximized;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int odd = data[0] & 3;
    const bool nearly_full = (data[0] & 4) != 0;
    const int nobs = 12 + 4 * ((data[0] >> 3) & 7);
    fuzz::KalRun run(answers((data[0] & 64) != 0, (data[0] & 128) != 0), nobs, nearly_full,
                     [&](int v, int t) { return series_value(odd, nobs, v, t); });
    Session& s = run.s;

    // The files, cut at '%'.
    const std::string_view text = fuzz::bytes(data + 1, size - 1);
    fuzz::Listing written;
    std::size_t at = 0;
    for (const char* name : FILE_ORDER) {
        if (at > text.size()) break;
        const std::size_t end = std::min(text.find('%', at), text.size());
        written[name] = std::string(text.substr(at, end - at));
        fuzz::write_file(run.path() / name, written[name]);
        at = end + 1;
    }

    static fuzz::DataSnapshot before;
    before.take(s);
    const ModelCells cells_before(s);
    try {
        VELTA_FUZZ_CHECK(kal_open_work_files(s));
        if (!kal_read_setup(s)) {
            before.check_same(s);
            VELTA_FUZZ_CHECK(ModelCells(s) == cells_before);
            VELTA_FUZZ_CHECK(!kalman_state(s).setup.has_value());
        } else {
            const int maximized = check_taken(s);
            kal_start_values(s);
            KalmanState& st = kalman_state(s);
            VELTA_FUZZ_CHECK(st.NPAR == maximized);

            // The kit's first evaluation, then the final pass and the smoother.
            KalmanObjective obj;
            double F = 0.0;
            s.PASS_MODE() = 2;
            obj.evaluate(s, st.NPAR, st.KAL_PAR.view(), F);
            s.PASS_MODE() = 1;
            obj.evaluate(s, st.NPAR, st.KAL_PAR.view(), F);
            KALMAN_SMOOTH(s, st.KAL_PAR.view());
        }
    } catch (const CommandAbandoned&) {
        // the designed way out of a command; the invariants below still hold
    } catch (const InputEnded&) {
        VELTA_FUZZ_CHECK(false);  // a question that keeps coming back
    }

    VELTA_FUZZ_CHECK(s.NVAR >= before.NVAR && s.NVAR < CNST_COL);
    before.check_columns(s, 1, before.NVAR);
    before.check_columns(s, s.NVAR + 1, CNST_COL - 1);
    fuzz::check_constant_column(s);

    const fuzz::Listing now = fuzz::listing_of(run.path());
    fuzz::check_only_known_files(now);
    VELTA_FUZZ_CHECK(fuzz::setup_files_of(now) == written);
    return 0;
}
