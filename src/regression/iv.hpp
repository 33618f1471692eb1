// Two-stage instrumental variables: the endogenous and instrument list dialogs, and
// the estimation that leaves its second stage in the regression block as OLS does.
// The first stages' fitted values go to the scratch columns 72 + m (m = 1..NENDOG, so
// at most 7 and never column 80); the estimation refuses to run, with a message, when
// those columns hold the user's variables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// At most this many endogenous regressors: their fitted values fill columns 73..79.
inline constexpr int MAX_ENDOGENOUS = 7;
// The first data column of the fitted values, less one: column FITTED_BASE + m.
inline constexpr int FITTED_BASE = 72;

// The endogenous and instrument lists, after the regressor list of an I.V. equation.
// The instrument list is pre-filled once per new regression with the exogenous
// regressors.
void iv_lists(Session& s, RegressionState& r);

// Why the I.V. equation whose list (dependent appended) the block holds cannot be
// estimated: the lines of the message, or nothing.
std::optional<std::vector<std::string>> iv_refusal(const Session& s, const RegressionState& r);

// The two stages, printing nothing: STRUCT_LIST := REG_VAR(1..K+1); first stage m
// regresses ENDOG(m) on the unlagged instruments and stores its fitted values in
// column 72 + m over the observations the structural list reads it at (NS..NF for an
// unlagged entry); the second stage sweeps the list with those columns in place of the
// endogenous regressors. Leaves the structural list, the second-stage sweep with the
// residual sum of squares of y - Xb (actual regressors, at their lags) at (K+1, K+1),
// RESID := those residuals over NS..NF and 0 elsewhere, FITTED := the last first
// stage's fitted values over NS..NF + NFORE. A singular stage abandons the command
// with the structural list put back.
void two_stage_estimate(Session& s, RegressionState& r);

// Estimates the I.V. equation whose list (dependent appended) the block holds, with
// its heading and coefficient table, then the report. False, after a message and with
// nothing changed, when iv_refusal() refuses it.
bool iv_estimate(Session& s, RegressionState& r);

}  // namespace velta
