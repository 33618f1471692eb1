// Two-stage instrumental variables: the endogenous and instrument list dialogs, and
// the estimation that leaves its second stage in the regression block as OLS does.
#pragma once

#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// The endogenous and instrument lists, after the regressor list of an I.V. equation.
void iv_lists(Session& s, RegressionState& r);

// Estimates the I.V. equation whose list (dependent appended) the block holds, with
// its heading and coefficient table, then the report.
void iv_estimate(Session& s, RegressionState& r);

}  // namespace velta
