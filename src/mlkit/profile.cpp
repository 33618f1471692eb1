// The three profiles. Tolerances and steps are single-precision constants widened to
// double, which is what the arithmetic compares against.
#include "mlkit/profile.hpp"

namespace velta::mlkit {

// GARCH-M is the only profile here that sets the boundary fields. Its steps are kept inside, line
// searches cover 90% of the room, points past that share get a 5e7 penalty, and the end check
// allows two Newton steps and two restarts.
const Profile GARCH_PROFILE{
    .id = ProfileId::Garch,
    .max_npar = 20,
    .eps = double(1.0e-10f),
    .ftol = double(1.0e-8f),
    .glimit = 100.0,
    .brent_itmax = 100,
    .hessian_step = double(0.001f),
    .variance_divisor_offset = 1,
    .iteration_line = IterationLine::TraceWithValue,
    .progress = ProgressOwner::Driver,
    .progress_title = "GARCH-M",
    .values_before_dfp = true,
    .npar_record = false,
    .first_call_pass_mode_2 = false,
    .reciprocal_1x1 = false,
    .singular_warning = " WARNING:- HESIAN MATRIX IS SINGULARE T STATS. ARE         UNRELIABLE",
    .gradient_step = 1.0e-5,
    .steps_inside = true,
    .boundary_share = 0.9,
    .penalty = 5.0e7,
    .newton_steps = 2,
    .restarts = 2,
};

// TVP leaves every boundary field at its default, so it runs the plain search. It alone inverts a
// 1x1 Hessian as a reciprocal, and it writes iteration lines without a value and opens no progress
// window.
const Profile TVP_PROFILE{
    .id = ProfileId::Tvp,
    .max_npar = 10,
    .eps = double(1.0e-10f),
    .ftol = double(1.0e-9f),
    .glimit = 200.0,
    .brent_itmax = 150,
    .hessian_step = double(1.0e-4f),
    .variance_divisor_offset = 1,
    .iteration_line = IterationLine::ReportPlain,
    .progress = ProgressOwner::None,
    .progress_title = "",
    .values_before_dfp = true,
    .npar_record = false,
    .first_call_pass_mode_2 = false,
    .reciprocal_1x1 = true,
    .singular_warning = " WARNING:- HESIAN MATRIX IS SINGULARE T STATS. ARE         UNRELIABLE",
};

// The state-space profile allows the most parameters (40) and divides the residual variance by n
// rather than n - 1. DFPMIN owns its progress window, and its singular warning is spelled
// differently from the other two.
const Profile STATE_SPACE_PROFILE{
    .id = ProfileId::StateSpace,
    .max_npar = 40,
    .eps = double(1.0e-11f),
    .ftol = double(1.0e-9f),
    .glimit = 100.0,
    .brent_itmax = 100,
    .hessian_step = double(0.01f),
    .variance_divisor_offset = 0,
    .iteration_line = IterationLine::ReportWithValue,
    .progress = ProgressOwner::Minimiser,
    .progress_title = "MAXIMISATION IS BEGINING",
    .values_before_dfp = false,
    .npar_record = true,
    .first_call_pass_mode_2 = true,
    .reciprocal_1x1 = false,
    .singular_warning = " WARNING:- HESSIAN MATRIX IS SINGULAR T STATS. ARE         UNRELIABLE",
};

}  // namespace velta::mlkit
