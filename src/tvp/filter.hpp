// The model objective of the time-varying parameter regression: one Kalman filter pass
// over the sample with the coefficients of the stochastic regressors as the state, and
// minus the log-likelihood with the measurement variance concentrated out,
//
//   F = 0.5 (sum log F_t + n log s2),  s2 = (1/n) sum v_t^2 / F_t,  t = t1..NF,
//
// F_t and s2 in units of sigma^2 (the measurement variance is 1 inside the filter). The
// prior at NS is beta = 1 in every state with covariance 1.0E6 I; periods NS+1..t1-1
// update the state but do not enter the likelihood.
//
// A parameter vector the likelihood cannot be formed at (a prediction variance F_t that
// rounding has made zero, negative or not finite; no period in the likelihood; a scale
// s2 that is not positive) gets the penalty value instead, so the optimiser steps away.
#pragma once

#include <string>

#include "core/array.hpp"
#include "core/session.hpp"
#include "tvp/model.hpp"
#include "tvp/state.hpp"

namespace velta {

// The objective of a rejected parameter vector: far above any likelihood the data give.
inline constexpr double TVP_PENALTY = 1.0e10;
// The diffuse prior: state covariance at NS, in units of sigma^2.
inline constexpr double TVP_PRIOR_VAR = 1.0e6;

enum class TvpPenalty { none, variance_not_positive, no_likelihood_period, scale_not_positive };

struct TvpPass {
    TvpPenalty penalty = TvpPenalty::none;
    int period = 0;      // the first period whose F_t is not positive
    double S = 0.0;      // sum of v_t^2 / F_t over t1..NF
    double L = 0.0;      // sum of log F_t over t1..NF
    int n = 0;           // NF - t1 + 1
    double s2 = 0.0;     // S / n
    double F = 0.0;      // the objective (TVP_PENALTY when penalised)
};

// Q := diag|P(1..NSTATE)| in the leading block of TVP_Q.
void tvp_state_noise(TvpState& st, const TvpModel& m, Vec1<const double> P);

// The prediction of period t: beta(t|t-1) = T beta(t-1|t-1) into TVP_FILT_STATE(., t)
// and P(t|t-1) = T P(t-1|t-1) T' + Q into TVP_PRED_COV(t).
void tvp_predict(TvpState& st, const TvpModel& m, int t);
// From the predicted moments of period t: yhat_t = z_t' beta(t|t-1) + c_t, the gain
// vector TVP_PX = P(t|t-1) z_t; returns F_t = z_t' P(t|t-1) z_t + 1.
double tvp_gain(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int t, double& yhat);

// The prior at NS and the recursions over NS+1..NF: predicted and filtered states and
// covariances, the one-step predictions, prediction errors v_t, variances F_t and the
// gain vector, into the model arrays. Returns the first period whose F_t is not a
// positive finite number (0 when there is none); the recursions run on regardless.
int tvp_recursions(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P);

// The silent pass: the recursions, then the concentrated likelihood over t1..NF.
TvpPass tvp_silent_pass(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P);

// One line saying why a pass was penalised ("" when it was not).
std::string tvp_penalty_text(Session& s, const TvpPass& pass);

}  // namespace velta
