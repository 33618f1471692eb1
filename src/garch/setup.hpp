// GARCH_MAIN: menu command 38. One visit asks the sample, the dependent variable, the
// constant and the model, edits the mean-equation list, runs the OLS start regression,
// builds the parameter vector and hands over to GARCH_ESTIMATE; then offers another
// model.
#pragma once

#include "core/session.hpp"

namespace velta {

void GARCH_MAIN(Session& s);

// The set-up of one model, up to and including the start values: the dialogs, the
// checks of the sample, the heading, the OLS start regression, GARCH_PAR and
// GARCH_PNAME, SER, NLEAD_PAR and NREG1. Returns NP, or 0 when the user left the
// command (a blank first date or a blank dependent). A sample that cannot give a
// likelihood, a missing value in it and a singular start regression abandon the
// command with their messages.
int garch_setup_model(Session& s);

// The checks made before any estimation: the sample holds T0 = NS + NK + 4, and no
// value of the dependent or of a list entry is missing in NS..NF. Abandons the
// command with a message naming the first observation at fault.
void check_garch_sample(Session& s, int NK);

}  // namespace velta
