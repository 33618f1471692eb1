// The third step of a three-step estimation of a cointegrating regression, run from the
// report of the second (error-correction) equation: the second step's residuals are
// regressed on -alpha times each first-step regressor one period back, and the
// first-step coefficients plus these corrections are the adjusted coefficients.
// It prints one table into the open report and never changes the data set: its
// regression lives in scratch columns above NVAR.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// "3-STEP ESTIMATION?": an answer of 1 runs THREE_STEP_CORRECTION with the kept
// equation PREV_K, PREV_COEF, PREV_LIST; anything else goes on.
void offer_three_step(Session& s, RegressionState& r);

// K1 first-step regressors with coefficients COEF(1..K1) and data columns LIST(1..K1)
// (used unlagged); alpha = SWEPT_MOM(NREG, NREG + 1) and the residuals RESID(NS..NF) of
// the current equation. The regression is built in columns NVAR+1 (dependent) and
// NVAR+2..NVAR+1+K1 (names copied from the first-step regressors), swept in WORK_MOM;
// REG_VAR and REG_LAG are the same on return (their entry copies stay in REG_VAR_SAVE
// and REG_LAG_SAVE). Refused with a message, before anything is changed, when the
// sample starts at observation 1, the scratch columns would reach column 80, K1 is
// outside 1..59, a column is outside 1..80, or there are no more observations than K1.
void THREE_STEP_CORRECTION(Session& s, int K1, Vec1<const double> COEF, Vec1<const int> LIST);

}  // namespace velta
