// The time-varying parameter regression: menu command 34 ("&Tim"). TVP_MAIN asks for
// one model in modal dialogs, estimates its OLS start regression, estimates the model
// by maximum likelihood (TVP_ESTIMATE), reports, smooths and forecasts, then offers
// another model.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

void TVP_MAIN(Session& s);

// Estimates the model the set-up left in the shared cells from the start values
// P(1..NPAR): the optimisation, the results table, the reporting pass and the menus
// of the smoother, the smoother path and the forecast. NLEAD_PAR holds NSTATE on entry
// and 0 on return; NFIX receives NPAR - NSTATE.
void TVP_ESTIMATE(Session& s, Vec1<double> P, int NPAR, int& NLEAD_PAR, int& NFIX, Vec1<const VarName> PNAME);

}  // namespace velta
