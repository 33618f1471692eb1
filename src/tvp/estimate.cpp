// TVP_ESTIMATE: the kit's optimisation over TVP_FILTER, the results table from the
// inverse Hessian, the reporting pass, then the menus of the smoother, the smoother
// path and the forecast, in that order.
#include <cmath>
#include <string>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"
#include "tvp/filter.hpp"
#include "tvp/forecast.hpp"
#include "tvp/objective.hpp"
#include "tvp/report.hpp"
#include "tvp/smoother.hpp"
#include "tvp/tvp.hpp"

namespace velta {
namespace {

// Single-precision 1.0E-10 widened to double; a standard error at or below it gives a t statistic
// of 0 instead of a division.
const double T_RATIO_FLOOR = static_cast<double>(1.0e-10f);

// A start vector the likelihood cannot be formed at is not optimised.
void check_start(Session& s, TvpState& st, Vec1<const double> P, int NPAR, int NFIX) {
    // Runs one silent filter pass at the start vector; any penalty is reported with its reason and
    // abandons the command before the optimiser is called.
    const TvpModel m = tvp_model(s, NPAR, NFIX);
    const TvpPass pass = tvp_silent_pass(s, st, m, P);
    if (pass.penalty == TvpPenalty::none) return;
    const std::string why = tvp_penalty_text(s, pass);
    report(s, " THE START VALUES ARE NOT OPTIMISED: " + why);
    throw CommandAbandoned{TVP_TITLE, {"THE LIKELIHOOD CANNOT BE FORMED AT THE START VALUES", why}};
}

// Writes the estimates with standard errors and t ratios from the kit's Hessian result, then the
// kit's negative-variance notes and the log-likelihood.
void results_table(Session& s, TvpState& st, Vec1<double> P, int NPAR, int NSTATE, const mlkit::HessianResult& h,
                   double loglik) {
    // With STOCH_TREND 1 the slope state has no list entry, so the stochastic entries number
    // NSTATE - 1.
    const int NSTOCH = NSTATE - s.STOCH_TREND();
    report(s, "1" + edit_X(50) + "****    RESULTS    ****");
    for (int k = 0; k < 15; ++k) report(s, "");
    report(s, edit_X(20) + "PARAMETER" + edit_X(5) + "COEFICIENT" + edit_X(5) + "STANDARD ERR" + edit_X(5) +
                  "T STATISTIC");
    report(s, " " + edit_X(20) + "HYPER- PARAMETERS");
    for (int i = 1; i <= NPAR; ++i) {
        if (i == NSTATE + 1) report(s, " " + edit_X(20) + "FIXED EQUATION PARAMETERS ");
        // The filter uses |P(i)| as a state-noise variance, so the sign carries no information;
        // writing the absolute value back changes the caller's P for the later passes but not the
        // likelihood.
        if (i <= NSTATE) P(i) = std::fabs(P(i));
        const double se = mlkit::standard_error(h, st.HESSIAN.view(), i);
        const double t = se > T_RATIO_FLOOR ? P(i) / se : 0.0;
        Rec row;
        // Fixed parameter j = i - NSTATE is list entry NSTOCH + j: with NSTATE 3, a trend (NSTOCH
        // 2) and i 4, the lag shown is REG_LAG(3).
        if (i <= NSTATE)
            row.text(" ").X(19).A(9, st.TVP_PNAME(i).str()).X(5);
        else
            row.text(" ").X(17).A(8, st.TVP_PNAME(i).str()).text("(").I(2, s.REG_LAG(NSTOCH + i - NSTATE)).text(")").X(4);
        report(s, row.G(12, 5, P(i)).X(3).G(12, 5, se).X(5).G(12, 5, t).str());
    }
    mlkit::report_negative_variances(s, h, st.HESSIAN.view(), NPAR, st.TVP_PNAME.view());
    mlkit::report_log_likelihood(s, loglik);
}

// "IMPOSE A SMOOTHER PATH": the hyper-parameters scaled by the weight, in place.
void impose_path(Session& s, TvpState& st, Vec1<double> P, int NPAR, int NFIX, double& loglik) {
    const int NSTATE = NPAR - NFIX;
    OPEN_RESULTS_FILE(s);
    s.PROMPT_LINES(1) = "ENTER A WEIGHTING FACTOR BETWEEN 0 AND 1 ";
    s.PROMPT_LINES(2) = "1 IMPLIES THE FULL M.L. RESULTS ABOVE    ";
    s.PROMPT_LINES(3) = "0 IMPLIES NO TIME VARIATION              ";
    ASK_REAL(s, "SMOOTHER RESULTS", 3, st.TVP_WEIGHT);
    trace(s, Rec().text("1IMPOSED SCALING FACTOR ON THE ML HYPER PARAMETERS OF").text(" ").G(15, 4, st.TVP_WEIGHT).str());
    trace(s, " RESCALED HYPER PARAMETERS ARE");
    for (int i = 1; i <= NSTATE; ++i) {
        // Scales in place, so choosing this entry again compounds: weight 0.5 twice leaves 0.25 of
        // the ML hyper-parameters.
        P(i) = P(i) * st.TVP_WEIGHT;
        FreeWriter w;
        for (const std::string& r : w.add(P(i)).finish()) trace(s, r);
    }
    // PASS_MODE is still 1 from TVP_ESTIMATE, so this is a reporting pass at the scaled vector,
    // and it overwrites loglik with the objective there.
    TVP_FILTER(s, NPAR, P, loglik, NFIX);
    OPEN_RESULTS_FILE(s);
    TVP_SMOOTH(s, NPAR, P, NFIX);
    SHOW_RESULTS(s, "SMOOTHER RESULTS");
}

}  // namespace

void TVP_ESTIMATE(Session& s, Vec1<double> P, int NPAR, int& NLEAD_PAR, int& NFIX, Vec1<const VarName>) {
    TvpState& st = s.state<TvpState>();
    const mlkit::Profile& prof = mlkit::TVP_PROFILE;
    // Objective evaluations stay silent while the kit optimises; the mode is set to 1 below for
    // the reporting pass.
    s.PASS_MODE() = 0;
    // NLEAD_PAR counts the state parameters on entry; the remaining NPAR - NLEAD_PAR are fixed
    // coefficients, so NSTATE equals NLEAD_PAR here.
    NFIX = NPAR - NLEAD_PAR;
    const int NSTATE = NPAR - NFIX;
    double F = 0.0;
    check_start(s, st, P, NPAR, NFIX);

    TvpObjective objective(NFIX);
    const mlkit::Estimate est =
        mlkit::estimate(s, prof, objective, P, NPAR, F, NSTATE, prof.hessian_step, st.HESSIAN.view());
    // F is minus the concentrated log-likelihood, so its sign is flipped for the report.
    double loglik = -est.F;
    results_table(s, st, P, NPAR, NSTATE, est.hessian, loglik);
    NLEAD_PAR = 0;
    trace(s, "1" + edit_X(40) + "******  ANALYSIS OF MODEL PREDICTIONS  ****");
    s.PASS_MODE() = 1;
    TVP_FILTER(s, NPAR, P, loglik, NFIX);
    SHOW_RESULTS(s, "KALMAN FILTER RESULTS");

    if (tvp_choose(s, TVP_TITLE, {"SMOOTH THE ESTIMATES        ", "END ESTIMATION              "}, 1, 2) == 1) {
        OPEN_RESULTS_FILE(s);
        TVP_SMOOTH(s, NPAR, P, NFIX);
        SHOW_RESULTS(s, "SMOOTHED RESULTS");
    }
    // Repeats until the user picks CONTINUE or cancels; each repetition rescales P again.
    while (tvp_choose(s, TVP_TITLE, {"IMPOSE A SMOOTHER PATH ON THE PARAMETERS", "CONTINUE                                "},
                      2, 2) == 1)
        impose_path(s, st, P, NPAR, NFIX, loglik);
    if (tvp_choose(s, TVP_TITLE, {"FORECAST WITH THE MODEL        ", "CONTINUE                       "}, 2, 2) == 1) {
        OPEN_RESULTS_FILE(s);
        TVP_FORECAST(s, NPAR, P, NFIX);
        SHOW_RESULTS(s, "FORECAST");
    }
}

}  // namespace velta
