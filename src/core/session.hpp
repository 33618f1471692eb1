// Session: all shared storage of one run, under the names the routines use. Every
// routine takes Session& first; there is no other mutable global. Storage that the
// likelihood models reuse under other names is one cell with named accessors.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_text.hpp"
#include "core/records.hpp"
#include "platform/kit.hpp"

namespace velta {

inline constexpr int MAXVAR = 80;      // columns of the data set; column 80 is "CNST"
inline constexpr int MAXOBS = 2000;    // observations
inline constexpr int CNST_COL = 80;
inline constexpr int MAXLIST = 80;     // entries of the regression list
inline constexpr int MOMDIM = 60;      // order of the moment matrices
inline constexpr int GRAPH_MAX = 12000;
inline constexpr int NPROMPT = 11;
inline constexpr std::size_t PROMPT_WIDTH = 60;  // characters of a prompt line
inline constexpr int MAX_PARSED = 8;

// The no-data value, a single-precision constant widened: 8.999999984311469E30.
inline const double MISSING_VALUE = static_cast<double>(9.0e30f);
// Anything above this counts as missing: 8.00000012037973E30.
inline const double MISSING_LIMIT = static_cast<double>(8.0e30f);

using VarName = FixedText<8>;

// The regression block. The likelihood models reuse its cells (see Session accessors).
struct RegressionBlock {
    Array1<int> REG_VAR{MAXLIST, 0};
    Array1<int> REG_LAG{MAXLIST, 0};
    int NREG = 0;
    int NREG1 = 0;
    int DEPVAR = 0;
    int NOBS_EST = 0;
    Array2<double> SWEPT_MOM{MOMDIM, MOMDIM, 0.0};
    double TSS = 0.0;
    double SER = 0.0;
    Array1<double> RESID{MAXOBS, 0.0};
    Array1<double> FITTED{MAXOBS, 0.0};
    Array2<double> WORK_MOM{MOMDIM, MOMDIM, 0.0};
    Array1<double> WORK_SERIES{MAXOBS, 0.0};
    Array1<int> REG_VAR_SAVE{MAXLIST, 0};
    Array1<int> REG_LAG_SAVE{MAXLIST, 0};
};

struct Session : RegressionBlock {
    explicit Session(Kit& kit_) : kit(kit_) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Kit& kit;

    // The data set, (variable, observation), both from 1.
    Array2<double> DATA_X{MAXVAR, MAXOBS, MISSING_VALUE};
    Array1<VarName> VAR_NAMES{MAXVAR};
    int NVAR = 0;
    int NOBS = 0;
    int NS = 1;
    int NF = 2;

    // The calendar.
    int FREQ = 0;
    int START_YEAR = 0;
    int START_PERIOD = 0;

    // Texts shared with the dialogs and windows.
    Array1<FixedText<PROMPT_WIDTH>> PROMPT_LINES{NPROMPT};
    FixedText<80> WINDOW_TITLE;
    FixedText<80> FILE_NAME;
    FixedText<15> HELP_FILE{"VELTA.HLP"};
    // The work directory. Not cut to a fixed length: paths here are longer than the
    // 40 characters the original buffer held, and a cut path would point elsewhere.
    std::string DUMP_DIR;

    Array1<double> GRAPH_Y{GRAPH_MAX, 0.0};
    Array1<int> PARSED_LAGS{MAX_PARSED, 0};

    // Files kept open for the whole run.
    RecordFile output;    // every report line and every trace line
    RecordFile results;   // "OUT.TMP" until the first report, then "temp.tmp"
    RecordFile fields;    // "OUT1.TMP", the fields scratch file
    RecordFile graph_reserved;  // "VELTA.GRF", opened and never written

    // Files a command holds open besides the ones above (JOHANSEN.TMP, the smoother's
    // direct-access files), each as the way to its identity; see HeldByCommand.
    std::vector<std::function<std::optional<FileIdentity>()>> command_files;

    // Every file the run holds open, which no writer may open: the output file, then
    // the work files. A file to be opened again is closed first, so that it is not held.
    std::vector<HeldFile> held_files() const;

    // ---- cells the likelihood models reuse under their own names ----
    int& PASS_MODE() { return NOBS_EST; }
    int& NLEAD_PAR() { return NREG; }
    int& KAL_N() { return REG_VAR(1); }
    int& KAL_M() { return REG_VAR(2); }
    int& KAL_Q() { return REG_VAR(3); }
    int& GARCH_STOCH() { return REG_VAR(80); }
    Array1<int>& KAL_COL() { return REG_VAR_SAVE; }
    Array1<int>& FIXED_VAR() { return REG_VAR_SAVE; }
    Array1<int>& GARCH_VAR() { return REG_VAR_SAVE; }
    int& STOCH_TREND() { return REG_VAR_SAVE(80); }

    // Long-lived state of a module (the matrix store, a model's arrays), created on first
    // use and kept for the run. T must be default-constructible. Each module type has a
    // slot numbered on its first use in the process: the filters look their state up
    // several times a period, so finding it is an index, not a search.
    template <class T>
    T& state() {
        static const std::size_t index = next_state_index();
        if (modules_.size() <= index) modules_.resize(index + 1);
        auto& slot = modules_[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Sets the data set to its start-up contents: every cell missing, column 80 the
    // constant, no variables, sample 1..2, calendar unset.
    void initialise_data_set();

private:
    static std::size_t next_state_index();
    std::vector<std::shared_ptr<void>> modules_;
};

inline bool is_missing(double v) { return v > MISSING_LIMIT; }

// While it lives, a file a command holds open is one of the session's held files.
// Made and ended in scope order, as the files' owners are.
class HeldByCommand {
public:
    HeldByCommand(Session& s, std::function<std::optional<FileIdentity>()> identity) : s_(s) {
        s_.command_files.push_back(std::move(identity));
    }
    HeldByCommand(const HeldByCommand&) = delete;
    HeldByCommand& operator=(const HeldByCommand&) = delete;
    ~HeldByCommand() { s_.command_files.pop_back(); }

private:
    Session& s_;
};

}  // namespace velta
