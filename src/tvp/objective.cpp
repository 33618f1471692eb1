/*
 * Evaluates the objective for the kit. A silent filter pass sets F and leaves s2 and t1 in the
 * module state, even when it is penalised. With PASS_MODE 1, the paths and residuals, or the
 * refusal reason, are reported as well.
 */
#include "tvp/objective.hpp"

#include <string>

#include "shell/windows.hpp"
#include "tvp/filter.hpp"
#include "tvp/report.hpp"

namespace velta {

void TVP_FILTER(Session& s, int NPAR, Vec1<const double> P, double& F, int K) {
    TvpState& st = s.state<TvpState>();
    const TvpModel m = tvp_model(s, NPAR, K);
    const TvpPass pass = tvp_silent_pass(s, st, m, P);
    st.s2 = pass.s2;
    st.t1 = m.t1;
    if (pass.penalty != TvpPenalty::none) {
        const std::string why = tvp_penalty_text(s, pass);
        trace(s, " PENALTY: " + why);
        F = pass.F;
        if (s.PASS_MODE() == 1) tvp_report_refused(s, why);
        return;
    }
    if (s.PASS_MODE() == 1) tvp_report_paths(s, st, m);
    F = pass.F;
    if (s.PASS_MODE() == 1) tvp_report_residuals(s, st, m, P);
}

}  // namespace velta
