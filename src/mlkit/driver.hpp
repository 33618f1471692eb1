// MAXLIK, the entry of the model drivers, and DFP_DRIVER, which wraps DFPMIN in its
// start and closing traces. A model driver's sequence around the kit:
//   s.PASS_MODE() = 0;  MAXLIK(...);  log-likelihood = -F;
//   NUM_HESSIAN(s, prof, obj, P, prof.hessian_step, NPAR, H, F);  tables;
//   s.PASS_MODE() = 1;  the final reporting pass.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/minimiser.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

struct MaxlikResult {
    int iter = 0;
    DfpStop stop = DfpStop::Converged;
};

// Start trace, DFPMIN with the profile's FTOL, closing trace. F: the objective at the
// solution as DFPMIN leaves it.
MaxlikResult DFP_DRIVER(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F);

// DFP_DRIVER, the solution trace, and P(1..NABS) made non-negative (NABS is taken as at
// most NPAR). A refused NPAR writes its report line and leaves P and F as they were.
MaxlikResult MAXLIK(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F, int NABS);

// A further run of DFPMIN from P, as the end check restarts it: a trace line naming
// the point, then DFPMIN under the profile's progress window, and the closing and
// solution traces of MAXLIK (P(1..NABS) made non-negative). NPAR is checked by the caller.
MaxlikResult DFP_RESTART(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F,
                         int NABS);

}  // namespace velta::mlkit
