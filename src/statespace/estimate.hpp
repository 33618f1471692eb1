// Estimation of a state-space model: maximum likelihood over the parameter vector
// through the Kalman filter, the results table, the final pass and the smoother. The
// entry calls it once per visit with the start values gathered from the set-up.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

struct KalEstimateCounts {
    int iterations = 0;
    long optimisation_evaluations = 0;  // start check, optimisation and Hessian
    long evaluations = 0;               // all, the final pass included
    double final_F = 0.0;               // objective of the final pass
};

// The estimation itself; KALMAN_ESTIMATE is this with the entry's arrays.
KalEstimateCounts kalman_estimate(Session& s, Vec1<double> P, int NPAR, int& NLEAD_PAR, Vec1<const VarName> PNAME,
                                  Mat1<double> H);

// P: start values in, estimates out (NPAR of them); PNAME their names; H (zero on entry)
// receives the inverse Hessian. K is passed on and never read.
void KALMAN_ESTIMATE(Session& s, Array1<double>& P, int& NPAR, int& NLEAD_PAR, int& K, Array1<VarName>& PNAME,
                     Array2<double>& H);

}  // namespace velta
