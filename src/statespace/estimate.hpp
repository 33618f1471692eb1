// Estimation of a state-space model: maximum likelihood over the parameter vector
// through the Kalman filter, the results table, the final pass and the smoother. The
// entry calls it once per visit with the start values gathered from the set-up.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// P: start values in, estimates out (NPAR of them); PNAME their names; H (zero on entry)
// receives the inverse Hessian. K is passed on and never read.
void KALMAN_ESTIMATE(Session& s, Array1<double>& P, int& NPAR, int& NLEAD_PAR, int& K, Array1<VarName>& PNAME,
                     Array2<double>& H);

}  // namespace velta
