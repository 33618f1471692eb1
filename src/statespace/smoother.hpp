// The fixed-interval smoother of the state-space model: a backward pass over the
// filtered states and covariances that the final pass left in the work files, from NF
// down to NS + M + 2, with the smoothed states (saved as variables on request), the
// smoothed measurement errors, their table and analyses and their store as variables.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Runs after the final pass at the same P. When that pass did not write the records of
// every period up to NF, the smoother says so and does nothing else.
void KALMAN_SMOOTH(Session& s, Vec1<const double> P);

}  // namespace velta
