// DFP_DRIVER and MAXLIK: every line here is a trace line (output file only). The traces
// print the log-likelihood, which is minus the objective.
#include "mlkit/driver.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {

// Collects the first n values in one free-format writer and traces each record it yields, so a
// long vector spans several lines.
void trace_values(Session& s, Vec1<const double> v, int n) {
    FreeWriter w;
    for (int i = 1; i <= n; ++i) w.add(v(i));
    for (const std::string& r : w.finish()) trace(s, r);
}

// DFPMIN with the profile's FTOL inside the progress window that the driver owns, and
// the closing trace.
MaxlikResult run_dfpmin(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F) {
    MaxlikResult result;
    // The prompt line and progress window appear only when the profile makes the driver their
    // owner.
    if (prof.progress == ProgressOwner::Driver) {
        s.PROMPT_LINES(1) = "MAXIMISING THE LIKELIHOOD FUNCTION";
        SHOW_PROGRESS(s, prof.progress_title, 1, 0);
    }
    result.stop = DFPMIN(s, prof, obj, P, NPAR, prof.ftol, result.iter, F);
    if (prof.progress == ProgressOwner::Driver) SHOW_PROGRESS(s, prof.progress_title, 1, 5);
    // The trace shows minus F, the log-likelihood, because the objective is what gets minimised.
    trace(s, Rec().text(" DFP FINISHED AFTER ").I(5, result.iter).text(" ITERATIONS").text(" LOG L = ")
                 .G(15, 5, -F).str());
    return result;
}

// The solution trace, after P(1..NABS) are made non-negative.
void solution(Session& s, Vec1<double> P, int NPAR, int NABS) {
    trace(s, Rec().text(" ").X(40).text("******  SOLUTION VALUES  ******").str());
    // NABS above NPAR is capped, so only parameters 1..min(NABS, NPAR) become absolute values, and
    // this happens before the trace shows them.
    for (int i = 1; i <= std::min(NABS, NPAR); ++i) P(i) = std::fabs(P(i));
    trace_values(s, P, NPAR);
}

}  // namespace

MaxlikResult DFP_DRIVER(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F) {
    MaxlikResult result;
    // A refused count returns with stop Refused before any evaluation, leaving P and F unchanged.
    if (!npar_accepted(s, prof, "DFP_DRIVER", NPAR, P.size())) {
        result.stop = DfpStop::Refused;
        return result;
    }
    if (prof.values_before_dfp) {
        trace(s, " VALUES OF X BEFORE DFP");
        trace_values(s, P, NPAR);
    }
    // PASS_MODE is 2 only for this first evaluation and is set to 0 afterwards, whatever it held
    // before.
    if (prof.first_call_pass_mode_2) s.PASS_MODE() = 2;
    F = ML_OBJECTIVE(s, prof, obj, P, NPAR);
    if (prof.first_call_pass_mode_2) s.PASS_MODE() = 0;
    trace(s, Rec().text(" INITAL VALUE OF F= ").G(15, 5, -F).str());
    trace(s, " INITIAL GRADIENT VECTOR IS");
    // Under npar_record, NPAR is traced as its own record ahead of the gradient values.
    if (prof.npar_record) {
        FreeWriter w;
        for (const std::string& r : w.add(NPAR).finish()) trace(s, r);
    }
    Array1<double> G(NPAR);
    // The gradient is only traced; DFPMIN receives P and F, not G.
    NUM_GRADIENT(s, prof, obj, P, G.view(), NPAR);
    trace_values(s, G.view(), NPAR);

    return run_dfpmin(s, prof, obj, P, NPAR, F);
}

MaxlikResult MAXLIK(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F, int NABS) {
    const MaxlikResult result = DFP_DRIVER(s, prof, obj, P, NPAR, F);
    // A refused run skips the solution trace, so P is not made non-negative.
    if (result.stop == DfpStop::Refused) return result;
    solution(s, P, NPAR, NABS);
    return result;
}

MaxlikResult DFP_RESTART(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, int NPAR, double& F,
                         int NABS) {
    // Unlike DFP_DRIVER, this does no NPAR check, no initial evaluation and no initial gradient
    // trace.
    trace(s, " DFPMIN RESTARTED FROM");
    trace_values(s, P, NPAR);
    const MaxlikResult result = run_dfpmin(s, prof, obj, P, NPAR, F);
    solution(s, P, NPAR, NABS);
    return result;
}

}  // namespace velta::mlkit
