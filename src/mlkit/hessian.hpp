// NUM_HESSIAN: the Hessian of the objective by second differences at the solution,
// replaced by its inverse (the covariance estimate); INVERT_HESSIAN: Gauss-Jordan
// inversion with diagonal pivots, which stops with the profile's warning when no pivot
// is left above 0.1^(N+5). And what the drivers print from the result: standard errors
// (NaN where the inversion did not reach) and the line naming negative variances.
#pragma once

#include <array>

#include "core/array.hpp"
#include "core/fixed_text.hpp"
#include "core/session.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

// Below this magnitude a parameter's Hessian step is taken as for a parameter of this
// magnitude (its sign kept, positive for 0): STEP x 1.0E-3 is the smallest step.
inline constexpr double HESSIAN_STEP_FLOOR_PARAMETER = 1.0e-3;

// The difference step of parameter value p: STEP * p, floored as above.
double hessian_step(double STEP, double p);

// Under a profile's steps_inside, the share of the room to the boundary that a Hessian
// step may take: the diagonal differences move twice as far, a cross difference moves
// two parameters at once, and both stay well inside.
inline constexpr double HESSIAN_ROOM_SHARE = 0.05;

// Outcome of the inversion: which diagonal positions were inverted before a singular stop.
struct HessianResult {
    bool singular = false;
    std::array<bool, 41> inverted{};  // 1-based; all of 1..N true when !singular
    std::array<double, 41> curvature{};  // 1-based: the Hessian's diagonal before the inversion
};

// H: the driver's array (leading dimension the profile's maximum NPAR). On return its
// leading NPAR x NPAR block holds the inverse Hessian (partly inverted after the singular
// warning), F the objective at P evaluated afresh (the model's arrays describe P again),
// and P its entry values bit for bit. Each evaluation runs with PASS_MODE as the driver
// left it. An NPAR outside 1..max_npar (or beyond P or H) is refused with a report line
// and the result is marked singular with nothing inverted.
HessianResult NUM_HESSIAN(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, double STEP, int NPAR,
                          Mat1<double> H, double& F);

// The leading N x N block of H replaced by its inverse, in place.
HessianResult INVERT_HESSIAN(Session& s, const Profile& prof, Mat1<double> H, int N);

// sqrt(|H(i,i)|); NaN for a position the inversion did not reach.
double standard_error(const HessianResult& r, Mat1<const double> H, int i);

// One report line naming the parameters whose variance H(i,i) is negative (their
// standard errors are printed from the magnitude); nothing when there are none.
void report_negative_variances(Session& s, const HessianResult& r, Mat1<const double> H, int NPAR,
                               Vec1<const FixedText<8>> PNAME);

// The line that closes an estimate's tables: five blank records, then the log likelihood.
void report_log_likelihood(Session& s, double loglik);

}  // namespace velta::mlkit
