// The end of an estimation: the quasi-Newton minimiser stops on the change of the
// objective alone, which can happen far from a maximum. After it stops the gradient is
// taken again with an accurate step and judged against the standard errors of the
// inverse Hessian; a gradient that is not small is said in the report. estimate()
// runs MAXLIK, that gradient, NUM_HESSIAN and the check, and under the profile's
// restarts runs the minimiser again from the point reached while the check fails.
#pragma once

#include <array>
#include <string_view>

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/driver.hpp"
#include "mlkit/hessian.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

// The accurate gradient: central differences with steps END_GRADIENT_STEP times
// max(|P(i)|, END_STEP_PARAMETER_FLOOR), within GRADIENT_ROOM_SHARE of the room under
// the profile's steps_inside.
inline constexpr double END_GRADIENT_STEP = 1.0e-6;
inline constexpr double END_STEP_PARAMETER_FLOOR = 1.0e-3;

// A gradient is small when |G(i)| se(i), the first-order change of the log-likelihood
// over one standard error of parameter i, is at most END_CHECK_LIMIT for every i. The
// profile's Newton steps and restarts aim lower, at END_SEARCH_LIMIT.
inline constexpr double END_CHECK_LIMIT = 1.0e-2;
inline constexpr double END_SEARCH_LIMIT = 1.0e-3;

// A restart that raises the log-likelihood by less than this is the last one: along a
// ridge the likelihood keeps rising by ever less and no restart ends it.
inline constexpr double END_RESTART_GAIN = 1.0e-3;

inline constexpr std::string_view NOT_AT_MAXIMUM_LINE =
    " THE GRADIENT AT THE SOLUTION IS NOT SMALL: THE ESTIMATES MAY NOT BE AT A MAXIMUM";

struct EndCheck {
    bool small = true;   // worst <= END_CHECK_LIMIT
    bool done = true;    // worst <= END_SEARCH_LIMIT
    double worst = 0.0;  // the largest |G(i)| se(i), a NaN taken as infinite
    int at = 0;          // the parameter where it is reached
};

// G := the accurate gradient at P. P is perturbed in place and holds its entry values
// bit for bit on return.
void accurate_gradient(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> G, int NPAR);

// The test of G against the standard errors of H (the inverse Hessian that NUM_HESSIAN
// returned); where the inversion did not reach, the curvature of the parameter alone.
EndCheck end_check(Vec1<const double> G, const HessianResult& r, Mat1<const double> H, int NPAR);

struct Estimate {
    MaxlikResult run;      // the last run of the minimiser
    double F = 0.0;        // the objective at the solution as that run left it
    int iterations = 0;    // over every run
    int newton_steps = 0;
    int restarts = 0;
    HessianResult hessian;
    EndCheck check;
};

// MAXLIK, the accurate gradient, NUM_HESSIAN (step STEP, into H, F refreshed) and the
// check, repeated from the point reached up to prof.restarts times while the check
// fails (a trace line says so). Writes NOT_AT_MAXIMUM_LINE as a report line when the
// last check fails. A refused NPAR is refused by MAXLIK and NUM_HESSIAN, each with its line.
Estimate estimate(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F, int NABS,
                  double STEP, Mat1<double> H);

}  // namespace velta::mlkit
