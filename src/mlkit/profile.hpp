// The model profiles: every value in which the GARCH-M, time-varying parameter and
// state-space uses of the kit differ, one constant record per model. A test may copy a
// profile and change a field (a tolerance, say); the kit reads nothing else per model.
#pragma once

#include <string_view>

namespace velta::mlkit {

enum class ProfileId { Garch, Tvp, StateSpace };

// Where DFPMIN writes its line per iteration, and with which value.
enum class IterationLine {
    TraceWithValue,   // output file only, " L.F.=" and the objective in G12.4
    ReportPlain,      // output and results file, the iteration number only
    ReportWithValue,  // output and results file, " L.F.= " and the objective in G12.4
};

// Who owns the progress window of the optimisation.
enum class ProgressOwner {
    Driver,     // DFP_DRIVER opens and closes it, DFPMIN turns the bar
    None,       // no window
    Minimiser,  // DFPMIN opens, turns and closes it
};

struct Profile {
    ProfileId id;
    int max_npar;                 // room of P, PNAME and the kit's work arrays: 20 / 10 / 40
    double eps;                   // EPS of DFPMIN's convergence test
    double ftol;                  // FTOL that DFP_DRIVER hands to DFPMIN
    double glimit;                // BRACKET_MINIMUM: largest parabolic extrapolation
    int brent_itmax;              // BRENT's iteration limit
    double hessian_step;          // STEP the model driver passes to NUM_HESSIAN
    int variance_divisor_offset;  // RESID_MOMENTS divides the variance by n - offset
    IterationLine iteration_line;
    ProgressOwner progress;
    std::string_view progress_title;  // title the progress window opens with
    bool values_before_dfp;       // DFP_DRIVER traces "VALUES OF X BEFORE DFP" and P
    bool npar_record;             // DFP_DRIVER traces NPAR before the initial gradient
    bool first_call_pass_mode_2;  // DFP_DRIVER's first evaluation runs with PASS_MODE 2
    bool reciprocal_1x1;          // a 1x1 Hessian is inverted as 1/H(1,1), untested
    std::string_view singular_warning;  // the report line of a singular Hessian

    // Near a boundary of the parameter space (the objective's room()) and at the end of
    // the search (docs/mlkit.md). The defaults are the kit's plain search.
    double gradient_step = double(0.001f);  // NUM_GRADIENT's step relative to the parameter
    bool steps_inside = false;    // difference steps kept to a share of the room
    double boundary_share = 0.0;  // a line search covers at most this share of the room; 0: no limit
    double penalty = 0.0;         // the model's penalty, given to points beyond that share
    int newton_steps = 0;         // Newton steps from the end check's gradient and Hessian while it fails
    int restarts = 0;             // DFPMIN runs again from the model's restart point while it fails
};

extern const Profile GARCH_PROFILE;
extern const Profile TVP_PROFILE;
extern const Profile STATE_SPACE_PROFILE;

}  // namespace velta::mlkit
