// GARCH_SMOOTH: the fixed-interval smoother of the stochastic model's variance state,
// run backwards over what the final pass left; its report, graph and store of the
// smoothed variance, the residuals with the smoothed variance and their analysis, and
// the "SMOOTHED GARCH RESULTS" menu.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

void GARCH_SMOOTH(Session& s, int NP, Vec1<const double> P, int NK);

// The backward recursion alone: GARCH_SMOOTH_STATE and GARCH_SMOOTH_VAR over NS+1..NF.
void smooth_variance_state(Session& s, Vec1<const double> P, int NK);

}  // namespace velta
