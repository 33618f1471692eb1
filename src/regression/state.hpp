// The regression module's own state, kept for the whole run (zero at start-up, never
// cleared on leaving the module). Reached as s.state<RegressionState>(). The fifteen
// values that the results report takes all live here.
#pragma once

#include <map>
#include <string>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

struct RegressionState {
    int EQ_NO = 0;          // equation number of the heading; +1 after every estimation
    int NO_REG_YET = 0;     // 1: "adapt" is refused until a new regression is set up
    int PRINT_COV = 0;      // > 0: the report prints the covariance matrix and shows its window
    int ACF_LAGS = 0;       // lags of the residual autocorrelation table (the report caps it at 16)
    int RESERVED_COLS = 0;  // data columns kept at the top of the data set for scratch series
    int NFORE = 0;          // observations kept back after NF for the forecast tests
    int EST_METHOD = 0;     // 1 OLS, 2 instrumental variables
    int CONST_CHOSEN = 0;   // 1 when the constant was chosen
    int DATA_FIRST_DATE = 0, DATA_LAST_DATE = 0;  // date codes of observations 1 and NOBS
    double RSQ = 0.0;       // R-squared of the last estimation

    // Instrumental-variable lists: data columns without lags.
    Array1<int> INSTR{MAXLIST, 0};
    int NINSTR = 0;
    Array1<int> ENDOG{MAXLIST, 0};
    int NENDOG = 0;
    Array1<int> STRUCT_LIST{MAXLIST, 0};
    int INSTR_FILLED = 0;

    // Labels of scratch columns that hold a series made from a variable while one
    // analysis runs (the Johansen differences, "D(LRM)"), so that messages name them.
    std::map<int, std::string> scratch_labels;

    // The equation the report keeps for a later three-step correction.
    int PREV_K = 0;
    Array1<double> PREV_COEF{MOMDIM, 0.0};
    Array1<int> PREV_LIST{MOMDIM, 0};
};

inline RegressionState& regression_state(Session& s) { return s.state<RegressionState>(); }

}  // namespace velta
