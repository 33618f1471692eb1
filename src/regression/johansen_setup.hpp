// JOHANSEN_MAIN: the Johansen cointegration analysis of the regression menu. It asks
// the deterministic case, the VAR and exogenous lists, the sample, the maximum lag and
// standard or recursive estimation; builds the concentration regressions of each
// estimation and hands their residuals to JOHANSEN_ESTIMATE; after a recursive run it
// reads the work file "JOHANSEN.TMP" back for the graphs of the normalised coefficients
// and of the trace statistics. The work file is deleted, and the results channel left
// closed, however the run ends.
//
// The run leaves the regression block, RESID and the sample changed: afterwards NS..NF
// is the chosen sample and the block holds the last concentration regression. The
// first differences stay in the scratch columns above NVAR.
#pragma once

#include "core/session.hpp"
#include "regression/johansen_estimate.hpp"

namespace velta {

// The arguments are the date codes of observations 1 and NOBS; the run reads neither.
// The caller refuses "adapt" afterwards until a new regression is set up.
void JOHANSEN_MAIN(Session& s, int DATA_FIRST_DATE, int DATA_LAST_DATE);

// The concentration regressions of one estimation, without dialogs: the first
// differences of the VAR variables in columns NVAR+1..NVAR+n (x(t) - x(t-1), missing at
// t = 1, after NOBS and where either value is), NS := first + k, NF := e, the regressor
// list (the constant in case 2, the exogenous columns, the differences at lags
// 1..k-1) and, through REG_MOMENTS and OLS_SWEEP, row i of R0 (difference i) and of R1
// (VAR entry i at lag k, the constant last in case 3) over columns 1..T. NVAR is the
// same afterwards. Returns T = e - NS + 1. The caller has checked the sample.
int johansen_concentrate(Session& s, JohansenRun& run, int first, int e);

}  // namespace velta
