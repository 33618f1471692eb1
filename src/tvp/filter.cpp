// The filter runs once per objective evaluation, so it allocates nothing and touches
// only the leading NSTATE x NSTATE blocks of the periods it defines.
#include "tvp/filter.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/edit.hpp"
#include "shell/calendar.hpp"
#include "shell/windows.hpp"

namespace velta {

void tvp_state_noise(TvpState& st, const TvpModel& m, Vec1<const double> P) {
    for (int j = 1; j <= m.NSTATE; ++j)
        for (int i = 1; i <= m.NSTATE; ++i) st.TVP_Q(i, j) = i == j ? std::fabs(P(i)) : 0.0;
}

namespace {

// The leading dimension of the covariance and state arrays.
constexpr int LD = TVP_MAXPAR;

// The recursions are written for a number of states N and a trend flag known when
// compiling, so that the small loops unroll; order_dispatch picks the instance for the
// model's NSTATE and with_trend the one for its trend. With the trend the loaded
// states are 1, 3, 4, ... (the slope, state 2, loads on nothing).
template <int N = 0, class Fn>
decltype(auto) order_dispatch(int n, Fn&& fn) {
    if constexpr (N == TVP_MAXPAR) {
        return fn(std::integral_constant<int, N>{});
    } else {
        if (n == N) return fn(std::integral_constant<int, N>{});
        return order_dispatch<N + 1>(n, std::forward<Fn>(fn));
    }
}

template <int N, class Fn>
decltype(auto) with_trend(const TvpModel& m, Fn&& fn) {
    if constexpr (N >= 2) {
        if (m.trend) return fn(std::integral_constant<int, N>{}, std::true_type{});
    }
    return fn(std::integral_constant<int, N>{}, std::false_type{});
}

// The 0-based state of loading k.
template <bool TREND>
constexpr int loaded_state(int k) { return TREND && k > 0 ? k + 1 : k; }

template <int N, bool TREND>
void predict_n(TvpState& st, int t) {
    const double* __restrict pf0 = st.TVP_FILT_COV.at(t - 1).data();
    double* __restrict pp = st.TVP_PRED_COV.at(t).data();
    double* __restrict b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
    const double* __restrict b0 = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 2) * LD;
    for (int i = 0; i < N; ++i) b[i] = b0[i];
    if constexpr (TREND) b[0] += b0[1];
    // P(t-1|t-1) + Q with Q diagonal; covariances are symmetric, so the upper triangle is
    // formed and mirrored, which gives the same numbers as forming every element.
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < j; ++i) pp[j + i * LD] = pp[i + j * LD] = pf0[i + j * LD];
        pp[j + j * LD] = pf0[j + j * LD] + st.TVP_Q(j + 1, j + 1);
    }
    if constexpr (TREND) {  // T P T': column 1 gains column 2, row 1 gains row 2, (1,1) gains P(2,2)
        for (int i = 0; i < N; ++i) pp[i] += pf0[i + LD];
        for (int j = 0; j < N; ++j) pp[j * LD] += pf0[1 + j * LD];
        pp[0] += pf0[1 + LD];
    }
}

template <int N, bool TREND>
double gain_n(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int t, double& yhat) {
    constexpr int NL = TREND ? N - 1 : N;  // the loaded states
    const double* __restrict pp = st.TVP_PRED_COV.at(t).data();
    const double* __restrict b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
    const double* x = s.DATA_X.data() + static_cast<long>(t - 1) * MAXVAR;
    double* __restrict px = st.TVP_PX.data();
    double z[LD + 1];
    double y = 0.0;
    for (int k = 0; k < NL; ++k) {
        z[k] = x[m.loaded_off[static_cast<std::size_t>(k)]];
        y += z[k] * b[loaded_state<TREND>(k)];
    }
    yhat = y + m.fixed_part(s, P, t);
    for (int j = 0; j < N; ++j) {
        const double* col = pp + j * LD;
        double a = 0.0;
        for (int k = 0; k < NL; ++k) a += z[k] * col[loaded_state<TREND>(k)];
        px[j] = a;
    }
    double F = 0.0;
    for (int k = 0; k < NL; ++k) F += px[loaded_state<TREND>(k)] * z[k];
    return F + 1.0;
}

template <int N, bool TREND>
int recursions_n(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P) {
    int bad = 0;
    for (int t = m.NS + 1; t <= m.NF; ++t) {
        predict_n<N, TREND>(st, t);
        double yhat = 0.0;
        const double F = gain_n<N, TREND>(s, st, m, P, t, yhat);
        const double v = m.y(s, t) - yhat;
        st.TVP_FITTED(t) = yhat;
        st.TVP_RESID(t) = v;
        st.TVP_FVAR(t) = F;
        if (bad == 0 && !(F > 0.0 && std::isfinite(F))) bad = t;

        // P(t|t) = P(t|t-1) - px px' / F_t and beta(t|t) = beta(t|t-1) + px v_t / F_t, in
        // that order of operations: the first updates after the diffuse prior cancel six
        // digits, and a reordering shows there.
        const double* __restrict pp = st.TVP_PRED_COV.at(t).data();
        double* __restrict pf = st.TVP_FILT_COV.at(t).data();
        double px[LD + 1];  // a local copy: the stores below cannot alias it
        for (int i = 0; i < N; ++i) px[i] = st.TVP_PX(i + 1);
        for (int j = 0; j < N; ++j) {
            const double pxj = px[j];
            for (int i = 0; i <= j; ++i) pf[j + i * LD] = pf[i + j * LD] = pp[i + j * LD] - px[i] * pxj / F;
        }
        double* b = st.TVP_FILT_STATE.data() + static_cast<std::ptrdiff_t>(t - 1) * LD;
        for (int i = 0; i < N; ++i) b[i] += px[i] * v / F;
    }
    return bad;
}

}  // namespace

void tvp_predict(TvpState& st, const TvpModel& m, int t) {
    order_dispatch(m.NSTATE, [&](auto n) {
        with_trend<decltype(n)::value>(m, [&](auto c, auto tr) { predict_n<c.value, tr.value>(st, t); });
    });
}

double tvp_gain(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int t, double& yhat) {
    return order_dispatch(m.NSTATE, [&](auto n) {
        return with_trend<decltype(n)::value>(
            m, [&](auto c, auto tr) { return gain_n<c.value, tr.value>(s, st, m, P, t, yhat); });
    });
}

int tvp_recursions(const Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P) {
    const int n = m.NSTATE;
    tvp_state_noise(st, m, P);
    Mat1<double> prior = st.TVP_FILT_COV.at(m.NS);
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) prior(i, j) = i == j ? TVP_PRIOR_VAR : 0.0;
        st.TVP_FILT_STATE(j, m.NS) = 1.0;
    }
    return order_dispatch(n, [&](auto c0) {
        return with_trend<decltype(c0)::value>(
            m, [&](auto c, auto tr) { return recursions_n<c.value, tr.value>(s, st, m, P); });
    });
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
