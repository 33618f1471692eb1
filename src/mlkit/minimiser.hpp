// DFPMIN, the quasi-Newton minimiser (BFGS update of an inverse-Hessian approximation,
// line search along its direction), and NUM_GRADIENT, the central-difference gradient.
#pragma once

#include <string_view>

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

inline constexpr int DFP_ITMAX = 300;
inline const double GRADIENT_STEP = double(0.001f);        // relative to the parameter
inline const double GRADIENT_STEP_FLOOR = double(1.0e-10f);
// Under a profile's steps_inside, the share of the room to the boundary that a
// gradient step may take: the difference then sees the objective's own curvature,
// not the pole beyond the boundary.
inline constexpr double GRADIENT_ROOM_SHARE = 0.01;

// The report lines of a run that stopped because the likelihood gave no direction.
inline constexpr std::string_view FLAT_STOP_LINE =
    " THE LIKELIHOOD IS FLAT AT THE POINT REACHED: ESTIMATION STOPPED";
inline constexpr std::string_view NOT_FINITE_STOP_LINE =
    " THE LIKELIHOOD IS NOT FINITE AT THE POINT REACHED: ESTIMATION STOPPED";
inline constexpr std::string_view UNBOUNDED_STOP_LINE =
    " THE LIKELIHOOD RISES WITHOUT BOUND ALONG THE SEARCH: ESTIMATION STOPPED";
inline constexpr std::string_view ITERATION_LIMIT_LINE = " too many iterations in DFPMIN";

// G := the gradient at P by central differences, step the profile's gradient_step times
// P(i) (magnitude at least 1.0E-10; within GRADIENT_ROOM_SHARE of the room under
// steps_inside). P is perturbed in place and holds its entry values bit for bit on
// return. NPAR is checked by the caller.
void NUM_GRADIENT(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> G, int NPAR);

// (F at P(i) = p0 + h, minus F at P(i) = p0 - h) / 2h, the other entries of P as they
// are; P(i) is left at p0 - h.
double central_difference(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, int i, double p0,
                          double h);

// How DFPMIN ended. Flat: the objective or its gradient at the point reached was flat
// or not finite (or fell without bound along the search), and one report line said so.
// Refused: NPAR outside 1..the profile's maximum (a report line said so; nothing done).
enum class DfpStop { Converged, IterationLimit, Flat, Refused };

// Minimises from P: on return P is the last point reached, ITER the iteration in which
// the run ended (0 when it stopped at the start point), FRET the objective at P.
DfpStop DFPMIN(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double FTOL, int& ITER,
               double& FRET);

}  // namespace velta::mlkit
