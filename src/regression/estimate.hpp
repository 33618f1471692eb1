// Estimating the equation that the set-up dialogs made: the list is closed
// with the dependent, the sample is checked, then the heading, the moment matrix, the
// sweep, the coefficient table and the report follow.
#pragma once

#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// NREG := the list length, the dependent appended as entry NREG + 1 with lag 0,
// NOBS_EST := NF - NS + 1. Then the equation is checked: at least one regressor, more
// observations than regressors, and every entry's observations within 1..2000 over
// NS..NF + NFORE. A refusal shows its message and returns false; the list keeps the
// dependent, as after an estimation, so that "adapt" can mend it.
bool begin_estimation(Session& s, RegressionState& r);

// The equation heading, to the output file and the results file.
void write_equation_heading(Session& s, const RegressionState& r);

// OLS from an open list: results file, heading, REG_MOMENTS, OLS_SWEEP, OLS_TABLE
// (which sets RSQ), REG_RESULTS.
void estimate_ols(Session& s, RegressionState& r);

// begin_estimation, then OLS or I.V.; EQ_NO grows by one after an estimation.
void estimate_equation(Session& s, RegressionState& r);

}  // namespace velta
