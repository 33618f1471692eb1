#include "garch/objective.hpp"

#include <cmath>

#include "garch/final_pass.hpp"

namespace velta {

const GarchData& GarchObjective::data(Session& s) {
    if (!data_.covers(s.NS, s.NF, NK_)) data_ = garch_data(s, NK_, s.NS, s.NF);
    return data_;
}

void GarchObjective::evaluate(Session& s, int, Vec1<const double> P, double& F) {
    GarchState& g = garch_state(s);
    const GarchPass r = garch_filter_pass(data(s), g, garch_model(s, NK_), P, s.NS, s.NF);
    ++passes_;
    F = r.F;
    g.s2 = r.s2;
    if (s.PASS_MODE() == 1) garch_final_pass(s, data(s), P, NK_);
}

double GarchObjective::room(Vec1<const double> P, Vec1<const double> D, int) const { return garch_room(P, D); }

namespace {

// P moved along the scale path by lam: c0 and c2 times lam, q times lam^3, DELTA over
// lam. Every period's likelihood is the same but for the start of the recursion.
void along_scale(Vec1<double> P, double lam, bool stochastic) {
    const double r = std::sqrt(lam);
    P(1) *= r;
    P(3) *= r;
    if (stochastic) P(4) *= lam * r;
    P(stochastic ? 5 : 4) /= lam;
}

}  // namespace

double GarchObjective::silent(Session& s, Vec1<const double> P, int NPAR) {
    const int mode = s.PASS_MODE();
    s.PASS_MODE() = 0;
    double F = 0.0;
    evaluate(s, NPAR, P, F);
    s.PASS_MODE() = mode;
    return F;
}

bool GarchObjective::restart_point(Session& s, Vec1<double> P, int NPAR) {
    silent(s, P, NPAR);
    const double s2 = garch_state(s).s2;
    if (!(s2 > 0.0) || !std::isfinite(s2)) return false;
    // On the scale s2 = 1 the conditional variance is in the units of the data.
    const bool stochastic = s.GARCH_STOCH() != 0;
    along_scale(P, s2, stochastic);
    double c1 = P(2) * P(2), c2 = P(3) * P(3);
    const double persistence = c1 + c2;
    if (persistence > RESTART_PERSISTENCE) {
        c1 *= RESTART_PERSISTENCE / persistence;
        c2 *= RESTART_PERSISTENCE / persistence;
    }
    const double variance = s.SER / static_cast<double>(s.NF - s.NS + 1);
    P(1) = std::sqrt(variance * (1.0 - c1 - c2));
    P(2) = std::sqrt(c1);
    P(3) = std::sqrt(c2);
    return true;
}

bool GarchObjective::on_ridge(Session& s, Vec1<const double> P, int NPAR, double F) {
    Array1<double> Q(NPAR);
    for (int i = 1; i <= NPAR; ++i) Q(i) = P(i);
    along_scale(Q.view(), RIDGE_LAMBDA, s.GARCH_STOCH() != 0);
    return silent(s, Q.view(), NPAR) - F < RIDGE_DROP;
}

void GarchObjective::prefix_pass(Session& s, Vec1<const double> P, double* prefix) {
    GarchState& g = garch_state(s);
    const GarchPass r = garch_filter_pass(data(s), g, garch_model(s, NK_), P, s.NS, s.NF, prefix);
    ++passes_;
    g.s2 = r.s2;
}

}  // namespace velta
