// The filter runs once per objective evaluation, so it allocates nothing and touches
// only the leading NSTATE x NSTATE blocks of the periods it defines.
#include "tvp/filter.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {

void tvp_state_noise(TvpState& st, const TvpModel& m, Vec1<const double> P) {
    for (int j = 1; j <= m.NSTATE; ++j)
        for (int i = 1; i <= m.NSTATE; ++i) st.TVP_Q(i, j) = i == j ? std::fabs(P(i)) : 0.0;
}

// The leading dimension of the covariance and state arrays.
constexpr int LD = TVP_MAXPAR;

void tvp_predict(TvpState& st, const TvpModel& m, int t) {
    const int n = m.NSTATE;
    const double* pf0 = st.TVP_FILT_COV.at(t - 1).data();
    double* pp = st.TVP_PRED_COV.at(t).data();
    const double* q = st.TVP_Q.data();
    double* b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
    const double* b0 = b - LD;
    for (int i = 0; i < n; ++i) b[i] = b0[i];
    if (m.trend) b[0] += b0[1];
    // Covariances are symmetric: the upper triangle is formed and mirrored, which gives
    // the same numbers as forming every element.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) pp[j + i * LD] = pp[i + j * LD] = pf0[i + j * LD] + q[i + j * LD];
    if (m.trend) {  // T P T': column 1 gains column 2, row 1 gains row 2, (1,1) gains P(2,2)
        for (int i = 0; i < n; ++i) pp[i] += pf0[i + LD];
        for (int j = 0; j < n; ++j) pp[j * LD] += pf0[1 + j * LD];
        pp[0] += pf0[1 + LD];
    }
}

double tvp_gain(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int t, double& yhat) {
    const double* pp = st.TVP_PRED_COV.at(t).data();
    const double* b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
    double* px = st.TVP_PX.data();
    std::array<double, LD> z{};
    std::array<int, LD> at{};  // 0-based state of loading k
    const int nl = m.nloaded;
    double y = 0.0;
    for (int k = 0; k < nl; ++k) {
        at[static_cast<std::size_t>(k)] = m.loaded[static_cast<std::size_t>(k)] - 1;
        z[static_cast<std::size_t>(k)] = m.z(s, m.loaded[static_cast<std::size_t>(k)], t);
        y += z[static_cast<std::size_t>(k)] * b[at[static_cast<std::size_t>(k)]];
    }
    yhat = y + m.fixed_part(s, P, t);
    for (int j = 0; j < m.NSTATE; ++j) {
        const double* col = pp + j * LD;
        double a = 0.0;
        for (int k = 0; k < nl; ++k) a += z[static_cast<std::size_t>(k)] * col[at[static_cast<std::size_t>(k)]];
        px[j] = a;
    }
    double F = 0.0;
    for (int k = 0; k < nl; ++k) F += px[at[static_cast<std::size_t>(k)]] * z[static_cast<std::size_t>(k)];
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

        // P(t|t) = P(t|t-1) - px px' / F_t and beta(t|t) = beta(t|t-1) + px v_t / F_t, in
        // that order of operations: the first updates after the diffuse prior cancel six
        // digits, and a reordering shows there.
        const double* pp = st.TVP_PRED_COV.at(t).data();
        double* pf = st.TVP_FILT_COV.at(t).data();
        std::array<double, LD> px{};  // a local copy: the stores below cannot alias it
        for (int i = 0; i < n; ++i) px[static_cast<std::size_t>(i)] = st.TVP_PX(i + 1);
        for (int j = 0; j < n; ++j) {
            const double pxj = px[static_cast<std::size_t>(j)];
            for (int i = 0; i <= j; ++i)
                pf[j + i * LD] = pf[i + j * LD] = pp[i + j * LD] - px[static_cast<std::size_t>(i)] * pxj / F;
        }
        double* b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
        for (int i = 0; i < n; ++i) b[i] += px[static_cast<std::size_t>(i)] * v / F;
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
