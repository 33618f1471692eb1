// The filter runs once per objective evaluation, so it allocates nothing and touches
// only the leading NSTATE x NSTATE blocks of the periods it defines.
#include "tvp/filter.hpp"

#include <cmath>

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {

void tvp_state_noise(TvpState& st, const TvpModel& m, Vec1<const double> P) {
    for (int j = 1; j <= m.NSTATE; ++j)
        for (int i = 1; i <= m.NSTATE; ++i) st.TVP_Q(i, j) = i == j ? std::fabs(P(i)) : 0.0;
}

void tvp_predict(TvpState& st, const TvpModel& m, int t) {
    const int n = m.NSTATE;
    Mat1<const double> Pf0 = st.TVP_FILT_COV.at(t - 1);
    Mat1<double> Pp = st.TVP_PRED_COV.at(t);
    for (int i = 1; i <= n; ++i) st.TVP_FILT_STATE(i, t) = st.TVP_FILT_STATE(i, t - 1);
    if (m.trend) st.TVP_FILT_STATE(1, t) += st.TVP_FILT_STATE(2, t - 1);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) Pp(i, j) = Pf0(i, j) + st.TVP_Q(i, j);
    if (m.trend) {
        for (int i = 1; i <= n; ++i) Pp(i, 1) += Pf0(i, 2);
        for (int j = 1; j <= n; ++j) Pp(1, j) += Pf0(2, j);
        Pp(1, 1) += Pf0(2, 2);
    }
}

double tvp_gain(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int t, double& yhat) {
    std::array<double, TVP_MAXPAR + 1> z{};
    Mat1<const double> Pp = st.TVP_PRED_COV.at(t);
    yhat = 0.0;
    for (int k = 0; k < m.nloaded; ++k) {
        const int i = m.loaded[k];
        z[i] = m.z(s, i, t);
        yhat += z[i] * st.TVP_FILT_STATE(i, t);
    }
    yhat += m.fixed_part(s, P, t);
    for (int j = 1; j <= m.NSTATE; ++j) {
        double px = 0.0;
        for (int k = 0; k < m.nloaded; ++k) px += z[m.loaded[k]] * Pp(m.loaded[k], j);
        st.TVP_PX(j) = px;
    }
    double F = 0.0;
    for (int k = 0; k < m.nloaded; ++k) F += st.TVP_PX(m.loaded[k]) * z[m.loaded[k]];
    return F + 1.0;
}

int tvp_recursions(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P) {
    const int n = m.NSTATE;
    tvp_state_noise(st, m, P);
    Mat1<double> prior = st.TVP_FILT_COV.at(m.NS);
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) prior(i, j) = i == j ? TVP_PRIOR_VAR : 0.0;
        st.TVP_FILT_STATE(j, m.NS) = 1.0;
    }

    int bad = 0;
    for (int t = m.NS + 1; t <= m.NF; ++t) {
        tvp_predict(st, m, t);
        double yhat = 0.0;
        const double F = tvp_gain(s, st, m, P, t, yhat);
        const double v = m.y(s, t) - yhat;
        st.TVP_FITTED(t) = yhat;
        st.TVP_RESID(t) = v;
        st.TVP_FVAR(t) = F;
        if (bad == 0 && !(F > 0.0 && std::isfinite(F))) bad = t;

        Mat1<const double> Pp = st.TVP_PRED_COV.at(t);
        Mat1<double> Pf = st.TVP_FILT_COV.at(t);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) Pf(i, j) = Pp(i, j) - st.TVP_PX(i) * st.TVP_PX(j) / F;
        for (int i = 1; i <= n; ++i) st.TVP_FILT_STATE(i, t) += st.TVP_PX(i) * v / F;
    }
    return bad;
}

TvpPass tvp_silent_pass(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P) {
    TvpPass r;
    r.period = tvp_recursions(s, st, m, P);
    for (int t = m.t1; t <= m.NF; ++t) {
        r.S += st.TVP_RESID(t) * st.TVP_RESID(t) / st.TVP_FVAR(t);
        r.L += std::log(st.TVP_FVAR(t));
    }
    r.n = m.NF - m.t1 + 1;
    r.s2 = r.n >= 1 ? r.S / r.n : 0.0;
    if (r.period != 0) r.penalty = TvpPenalty::variance_not_positive;
    else if (r.n < 1) r.penalty = TvpPenalty::no_likelihood_period;
    else if (!(r.s2 > 0.0 && std::isfinite(r.s2))) r.penalty = TvpPenalty::scale_not_positive;
    if (r.penalty != TvpPenalty::none) {
        r.F = TVP_PENALTY;
        return r;
    }
    const double raw = -r.L - r.n * std::log(r.s2);
    r.F = -0.5 * raw;
    return r;
}

std::string tvp_penalty_text(Session& s, const TvpPass& pass) {
    switch (pass.penalty) {
    case TvpPenalty::variance_not_positive:
        return "PREDICTION VARIANCE NOT POSITIVE AT " + std::to_string(OBS_TO_DATE(s, pass.period));
    case TvpPenalty::no_likelihood_period:
        return "NO PERIOD LEFT FOR THE LIKELIHOOD";
    case TvpPenalty::scale_not_positive:
        return "MEASUREMENT VARIANCE NOT POSITIVE";
    case TvpPenalty::none:
        break;
    }
    return "";
}

}  // namespace velta
