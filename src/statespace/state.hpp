// The state-space module's long-lived state, owned by Session (s.state<KalmanState>()):
// the parameter vector and its names, the shared cells of a visit, the parsed set-up,
// what each loader keeps between calls, the remembered dialog answers and the two
// direct-access work files. Nothing here is touched by other modules.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "statespace/setup.hpp"
#include "statespace/work_files.hpp"

namespace velta {

// What one loader copy keeps from its first read of a visit: the positions to take
// parameters, and for Z and X the positions and data columns of the variables.
struct KalLoaderCopy {
    std::vector<KalPosition> maximized;
    std::vector<std::pair<KalPosition, int>> variables;
};

// Answers the set-up dialogs show again within a run (0 or blanks at first).
struct KalDialogMemory {
    int N = 0, M = 0, NX = 0;
    int count = 0;         // every maximized and variables count
    int row = 0, col = 0;  // every element position
    VarName name;          // observed names (blanked first) and variable names (not)
};

struct KalmanState {
    // The parameter vector: values, names and count (kept between visits).
    Array1<double> KAL_PAR{KAL_MAX_PAR, 0.0};
    Array1<VarName> KAL_PNAME{KAL_MAX_PAR};
    int NPAR = 0;
    int K = 0;  // passed on to the estimation, never read
    // Row buffer of the set-up dialogs, then the estimation's covariance matrix.
    Array2<double> KAL_HCOV{KAL_MAX_PAR, KAL_MAX_PAR, 0.0};

    // Shared cells of a visit.
    int KAL_GARCH = 0;
    int KAL_GARCH_BASE = 0;
    Array1<int> KAL_FIRST_READ{6, 1};  // Z, D, T, R, Q, W

    // The set-up of the current visit, parsed and checked once.
    std::optional<KalSetup> setup;
    std::array<KalLoaderCopy, KAL_FILES> loaders;
    bool x_trace_written = false;  // the X variables trace is written once per run

    KalDialogMemory dialog;

    // The model arrays of the estimation, kept for the whole run: the loaders set their
    // constants once per visit and only the free and variable elements afterwards.
    Array2<double> D{KAL_MAX_OBSERVED, KAL_MAX_EXOGENOUS, 0.0};
    Array2<double> T{KAL_MAX_PAR, KAL_MAX_PAR, 0.0};
    Array2<double> Q{KAL_MAX_PAR, KAL_MAX_PAR, 0.0};
    Array2<double> Z{KAL_MAX_OBSERVED, KAL_MAX_PAR, 0.0};
    Array2<double> R{KAL_MAX_PAR, KAL_MAX_EXOGENOUS, 0.0};
    Array2<double> W{KAL_MAX_OBSERVED, KAL_MAX_OBSERVED, 0.0};
    Array2<double> X{KAL_MAX_EXOGENOUS, 1, 0.0};  // x of the last period loaded

    // What a filter pass leaves for the next: det F of the last period that formed it,
    // the scale s2 of the last pass that reached the concentration, and the last period
    // whose work-file records the final pass wrote (0 before any).
    double detF = 0.0;
    double s2 = 0.0;
    int last_record = 0;

    // "TEMPREG.1" and "TEMPREG.2", open for a visit.
    DirectAccessFile tempreg1, tempreg2;
};

inline KalmanState& kalman_state(Session& s) { return s.state<KalmanState>(); }

}  // namespace velta
