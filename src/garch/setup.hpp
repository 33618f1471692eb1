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

// The checks made before any estimation: no value of the dependent or of a list entry
// in NS..NF is missing or not finite; the likelihood periods T0..NF, T0 = NS + NK + 4,
// outnumber the parameters (the scale is estimated too); the dependent varies. Abandons
// the command with a message naming what is at fault.
void check_garch_sample(Session& s, int NK);

// The filter at the start values GARCH_PAR(1..NP). A start it penalises is not
// optimised: a report line and a message name the first condition the pass met (the
// start variance, a prediction error or variance above the size limit at a date, a
// variance not positive, the scale) with a hint to rescale data in large units, and
// the command is abandoned.
void check_garch_start(Session& s, int NP, int NK);

}  // namespace velta
