// The filter recursion and the concentrated likelihood, fused into one loop over the
// sample: each period is predicted, corrected and, from T0 on, added to the likelihood
// sums. The recursion always runs to NF, so a penalised pass still leaves every period's
// arrays for a reporting pass.
#include "garch/filter.hpp"

#include <cmath>
#include <limits>

namespace velta {
namespace {

// The objective from the running sums over N likelihood periods. One expression for a
// whole pass and for every prefix of it, so the two agree bit for bit.
GarchPass concentrated(double S, double L, int N) {
    const double n = static_cast<double>(N);
    const double s2 = S / n;
    if (!(s2 > 0.0) || !std::isfinite(s2)) return {GARCH_PENALTY, s2, GarchPenalty::scale};
    return {0.5 * L + 0.5 * n * std::log(s2), s2};
}

}  // namespace

GarchData garch_data(Session& s, int nk, int first, int last) {
    GarchData d;
    d.first = first;
    d.last = last;
    d.nk = nk;
    if (last < first) return d;
    const auto n = static_cast<std::size_t>(last - first + 1);
    d.y.resize(n);
    d.x.resize(n * static_cast<std::size_t>(nk));
    for (int t = first; t <= last; ++t) {
        const auto r = static_cast<std::size_t>(t - first);
        d.y[r] = s.DATA_X(s.DEPVAR, t);
        for (int i = 1; i <= nk; ++i)
            d.x[r * static_cast<std::size_t>(nk) + static_cast<std::size_t>(i - 1)] =
                s.DATA_X(s.GARCH_VAR()(i), t + s.REG_LAG(i));
    }
    return d;
}

GarchModel garch_model(Session& s, int NK) { return {NK, s.GARCH_STOCH() != 0, s.SER}; }

double garch_room(Vec1<const double> P, Vec1<const double> D) {
    // (P(2) + t D(2))^2 + (P(3) + t D(3))^2 = 1: a t^2 + 2 b t + c = 0 with c < 0 inside,
    // so one root is positive; taken in the form that does not cancel.
    const double a = D(2) * D(2) + D(3) * D(3);
    const double b = P(2) * D(2) + P(3) * D(3);
    const double c = P(2) * P(2) + P(3) * P(3) - 1.0;
    if (!(c < 0.0)) return 0.0;
    if (a == 0.0) return std::numeric_limits<double>::infinity();
    const double root = std::sqrt(b * b - a * c);
    return b > 0.0 ? -c / (b + root) : (root - b) / a;
}

GarchPass garch_filter_pass(const GarchData& d, GarchState& g, const GarchModel& m, Vec1<const double> P, int NS,
                            int NF, double* prefix) {
    const int NK = m.NK;
    const GarchParams pr = garch_params(P, m.stochastic);
    const double c1 = pr.c1, q = pr.q, delta = pr.delta;

    double h = pr.c0 / (1.0 - c1 - pr.c2);  // h(NS)
    double pv = m.stochastic ? GARCH_START_FACTOR * m.SER : 0.0;
    double u = GARCH_START_RESID;
    g.GARCH_STATE(NS) = h;
    g.GARCH_FILT_VAR(NS) = pv;
    // c1 + c2 < 1 is the parameter space; tested as such, not only through the sign of
    // h(NS), which rounding can leave positive and huge at c1 + c2 = 1.
    const bool bad_start = !(c1 + pr.c2 < 1.0) || !(h > 0.0) || !std::isfinite(h);

    const int T0 = NS + NK + 4;
    GarchPenalty why = bad_start ? GarchPenalty::start_variance : GarchPenalty::none;
    int at = 0;
    double S = 0.0, L = 0.0;
    double* obj = prefix ? prefix - NS - 1 : nullptr;  // obj[t]

    for (int t = NS + 1; t <= NF; ++t) {
        const double hp = pr.predicted_variance(h, u);  // h(t|t-1)
        const double pp = c1 * c1 * pv + q;             // P(t|t-1)
        const double xb = d.xb(t, pr.b);
        const double y = d.yv(t);
        const double fit = delta * hp + xb;
        const double e = y - fit;
        const double gain = delta * pp;
        const double f = delta * gain + hp;
        pv = pp - gain * gain / f;
        h = hp + gain * e / f;
        if (h < 0.0 || std::isnan(h)) h = GARCH_VAR_FLOOR;
        u = y - delta * h - xb;

        g.GARCH_PRED_VAR(t) = pp;
        g.GARCH_FITTED(t) = fit;
        g.GARCH_RESID(t) = e;
        g.GARCH_FVAR(t) = f;
        g.GARCH_FILT_VAR(t) = pv;
        g.GARCH_STATE(t) = h;
        g.GARCH_GAIN = gain;

        if (t < T0) {
            if (obj) obj[t] = 0.0;
            continue;
        }
        if (why == GarchPenalty::none) {
            if (std::fabs(e) > GARCH_SIZE_LIMIT) why = GarchPenalty::error_size;
            else if (std::fabs(f) > GARCH_SIZE_LIMIT) why = GarchPenalty::variance_size;
            else if (!(f > 0.0)) why = GarchPenalty::variance_sign;
            if (why != GarchPenalty::none) at = t;
        }
        const bool penalised = why != GarchPenalty::none;
        if (!penalised) {
            S += e * e / f;
            L += std::log(f);
        }
        if (obj) obj[t] = penalised ? GARCH_PENALTY : concentrated(S, L, t - T0 + 1).F;
    }

    if (NF < T0) return {0.0, std::nan("")};
    if (why != GarchPenalty::none) return {GARCH_PENALTY, std::nan(""), why, at};
    return concentrated(S, L, NF - T0 + 1);
}

void GARCH_FILTER(Session& s, int, Vec1<const double> P, double& F, int NK) {
    GarchState& g = garch_state(s);
    const GarchData d = garch_data(s, NK, s.NS, s.NF);
    const GarchPass r = garch_filter_pass(d, g, garch_model(s, NK), P, s.NS, s.NF);
    F = r.F;
    g.s2 = r.s2;
}

}  // namespace velta
