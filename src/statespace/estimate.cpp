/*
 * Estimates the parameters of a state-space model by maximum likelihood and reports them. With
 * parameters, one evaluation in PASS_MODE 0 first checks the start values, and a penalty there
 * ends the call with a message. Otherwise mlkit::estimate optimises, and the coefficients,
 * standard errors and t statistics go to the results channel. A final evaluation in PASS_MODE 1
 * and the smoother then follow, also when NPAR is zero.
 */
#include "statespace/estimate.hpp"

#include <cmath>

#include "core/edit.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"
#include "statespace/filter.hpp"
#include "statespace/final_pass.hpp"
#include "statespace/smoother.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

// The message of a start vector the filter refuses, naming the condition.
std::vector<std::string> start_penalty_lines(Session& s, const KalPass& pass) {
    std::vector<std::string> lines{"THE START VALUES CANNOT BE EVALUATED:", kal_penalty_text(pass.penalty)};
    // Only a scale penalty shows S2, read from the state the refused pass left behind. Other
    // penalties name their period, turned into a date, when one was set.
    if (pass.penalty == KalPenalty::scale_too_large) {
        lines.push_back(Rec().text("S2 AT THE START VALUES = ").G(12, 5, kalman_state(s).s2).str());
        lines.emplace_back("RESCALE THE OBSERVED VARIABLES (DIVIDE BY A POWER OF 10)");
    } else if (pass.period > 0) {
        lines.push_back(Rec().text("IN PERIOD ").I(0, OBS_TO_DATE(s, pass.period)).str());
    }
    lines.emplace_back("THE MODEL IS NOT ESTIMATED");
    return lines;
}

}  // namespace

KalEstimateCounts kalman_estimate(Session& s, Vec1<double> P, int NPAR, int& NLEAD_PAR, Vec1<const VarName> PNAME,
                                  Mat1<double> H) {
    const mlkit::Profile& prof = mlkit::STATE_SPACE_PROFILE;
    KalmanObjective obj;
    KalEstimateCounts counts;
    // In PASS_MODE 0 the filter shows no messages, and each penalised evaluation is counted as
    // silent.
    s.PASS_MODE() = 0;
    if (NPAR > 0) {
        double F = 0.0;
        obj.evaluate(s, NPAR, P, F);
        if (obj.last_penalty() != KalPenalty::none) {
            // Nothing was reported: no results window, and the next report starts afresh.
            show_message(s, KAL_TITLE, start_penalty_lines(s, obj.last_pass()));
            s.results.close();
            counts.evaluations = obj.evaluations();
            return counts;
        }
        const mlkit::Estimate est = mlkit::estimate(s, prof, obj, P, NPAR, F, 0, prof.hessian_step, H);
        counts.iterations = est.iterations;
        // The objective is minus the log-likelihood, so its sign is turned back here.
        const double LOGL = -est.F;
        const mlkit::HessianResult& hr = est.hessian;

        report(s, Rec().text("1").X(50).text("****    RESULTS    ****").str());
        report(s, "5COVARIANCE MATRIX BY INVERSE HESSIAN");
        report(s, " ");
        report(s, Rec().X(20).text("PARAMETER").X(5).text("COEFICIENT").X(5).text("STANDARD ERR").X(5)
                      .text("T STATISTIC").str());
        // NLEAD_PAR is set to zero here and not changed afterwards.
        NLEAD_PAR = 0;
        for (int i = 1; i <= NPAR; ++i) {
            const double se = mlkit::standard_error(hr, H, i);
            report(s, Rec().text(" ").X(19).A(9, PNAME(i).str()).X(5).G(12, 5, P(i)).X(3).G(12, 5, se).X(5)
                          .G(12, 5, P(i) / se).str());
        }
        mlkit::report_negative_variances(s, hr, H, NPAR, PNAME);
        mlkit::report_log_likelihood(s, LOGL);
        if (obj.silent_penalties() > 0)
            trace(s, Rec().text(" PENALISED EVALUATIONS DURING THE ESTIMATION: ").I(0, obj.silent_penalties())
                         .text(" (LAST: ").text(kal_penalty_text(obj.last_silent_penalty())).text(")").str());
        trace(s, Rec().text("1").X(40).text("******  ANALYSIS OF MODEL PREDICTIONS  ****").str());
    }
    // This counts only the start check, optimisation and Hessian evaluations, and it is zero when
    // NPAR is zero.
    counts.optimisation_evaluations = obj.evaluations();
    // PASS_MODE 1 makes evaluate run kal_final_pass, and the filter's messages are shown.
    s.PASS_MODE() = 1;
    double F = 0.0;
    obj.evaluate(s, NPAR, P, F);
    counts.final_F = F;
    KALMAN_SMOOTH(s, P);
    counts.evaluations = obj.evaluations();
    return counts;
}

void KALMAN_ESTIMATE(Session& s, Array1<double>& P, int& NPAR, int& NLEAD_PAR, int&, Array1<VarName>& PNAME,
                     Array2<double>& H) {
    // The counts are not passed back to the caller.
    kalman_estimate(s, P.view(), NPAR, NLEAD_PAR, PNAME.view(), H.view());
}

}  // namespace velta
