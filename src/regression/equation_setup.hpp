// Setting up an equation: a new regression (sample, technique, constant, kept-back
// observations, dependent variable), adapting the last one, and the regressor list
// dialog. They fill the regression block's list (REG_VAR, REG_LAG, NREG1 without the
// dependent, DEPVAR) and the sample NS..NF; estimation is the caller's next step.
#pragma once

#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// The list holds at most this many regressors, so that with the dependent it fits the
// 60 x 60 moment matrix.
inline constexpr int MAX_REGRESSORS = MOMDIM - 1;

// The resets of the menu's entry, repeated for every new regression: SWEPT_MOM and
// every REG_LAG slot 0, the data set's first and last date codes, ACF_LAGS 32,
// RESERVED_COLS 8, EQ_NO 1.
void reset_regression_module(Session& s, RegressionState& r);

// A new regression up to the end of its list dialogs. `choice` is the regression
// menu's choice cell, which also receives the answer of the constant question (1 with
// the constant, 0 without). False when the user left it (a blank first date or a blank
// dependent name): "adapt" is then refused until a new regression is set up.
bool new_regression(Session& s, RegressionState& r, int& choice);

// Adapting the last regression up to the end of its list dialogs. False when there is
// nothing to adapt (the message has been shown).
bool adapt_regression(Session& s, RegressionState& r);

// The regressor list dialog, until the END command.
void edit_regressor_list(Session& s, RegressionState& r);

}  // namespace velta
