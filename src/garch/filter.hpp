// GARCH_FILTER: the one-state Kalman filter of the GARCH-M model and its concentrated
// likelihood. The state is the conditional variance h(t) of the mean-equation error;
// the objective is minus the log-likelihood of the prediction errors with the common
// scale s2 concentrated out. A rejected parameter vector gets GARCH_PENALTY, never a
// message. Nothing here asks, shows or writes: the reporting pass is the caller's.
#pragma once

#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "garch/state.hpp"

namespace velta {

// Constants of the filter, single-precision values widened where so defined.
inline const double GARCH_START_RESID = static_cast<double>(1.0e-7f);    // u(NS)
inline const double GARCH_START_FACTOR = static_cast<double>(0.01f);     // P(NS|NS) = factor SER
inline const double GARCH_VAR_FLOOR = static_cast<double>(1.0e-9f);      // replaces h(t|t) < 0
inline const double GARCH_SIZE_LIMIT = static_cast<double>(9.0e15f);     // |e(t)|, |F(t)| above it
inline constexpr double GARCH_PENALTY = 5.0e7;

// The data of the mean equation over the rows first..last, copied once so that the many
// passes of one estimation read contiguous memory: y(t) = DATA_X(DEPVAR, t) and
// x_i(t) = DATA_X(GARCH_VAR(i), t + REG_LAG(i)), i = 1..nk. The caller has checked that
// every lag stays inside the data set.
struct GarchData {
    int first = 0, last = -1, nk = 0;
    std::vector<double> y;  // y(t) at [t - first]
    std::vector<double> x;  // x_i(t) at [(t - first) nk + i - 1]
    double yv(int t) const { return y[static_cast<std::size_t>(t - first)]; }
    const double* xv(int t) const { return x.data() + static_cast<std::size_t>(t - first) * static_cast<std::size_t>(nk); }
    bool covers(int ns, int nf, int k) const { return k == nk && ns >= first && nf <= last; }
    // y(from..to) as the ACTUAL series of a graph (empty when to < from).
    std::vector<double> actual(int from, int to) const {
        std::vector<double> v;
        for (int t = from; t <= to; ++t) v.push_back(yv(t));
        return v;
    }
    // x(t)'b for the coefficients b(1..nk), summed in list order. The filter, the final
    // pass and the smoother all form it here, so their fitted values agree bit for bit.
    double xb(int t, Vec1<const double> b) const {
        const double* x = xv(t);
        double sum = 0.0;
        for (int i = 1; i <= nk; ++i) sum += b(i) * x[i - 1];
        return sum;
    }
};
GarchData garch_data(Session& s, int nk, int first, int last);

// The parameters as the filter, the final pass and the smoother read them from P. The
// variance coefficients enter squared; DELTA and the mean-equation coefficients follow
// the three variance parameters (four in the stochastic model).
struct GarchParams {
    double c0, c1, c2;     // GARC.CNS, GARC.LAG, GARC.ERR squared
    double q;              // VAR Q squared; 0 in the standard model
    double delta;
    Vec1<const double> b;  // b(1..NK)
    // h(t|t-1) from h(t-1) and the error u(t-1) of the mean equation.
    double predicted_variance(double h, double u) const { return c0 + c1 * h + c2 * (u * u); }
};
inline GarchParams garch_params(Vec1<const double> P, bool stochastic) {
    const int v = stochastic ? 1 : 0;
    return {P(1) * P(1), P(2) * P(2), P(3) * P(3), stochastic ? P(4) * P(4) : 0.0, P(v + 4), P.from(v + 5)};
}

// The variance model and its start, read from the parameter vector and the shared cells.
struct GarchModel {
    int NK = 0;
    bool stochastic = false;  // GARCH_STOCH != 0: a fourth variance parameter q
    double SER = 0.0;         // the start regression's residual sum of squares
};

// The first condition that gave a pass the penalty.
enum class GarchPenalty {
    none,
    start_variance,  // c1 + c2 >= 1, or h(NS) not positive and finite
    error_size,      // |prediction error| above GARCH_SIZE_LIMIT at `at`
    variance_size,   // |prediction variance| above GARCH_SIZE_LIMIT at `at`
    variance_sign,   // prediction variance not positive at `at`
    scale,           // s2 not positive and finite
};

struct GarchPass {
    double F = 0.0;    // the objective
    double s2 = 0.0;   // the scale; NaN when the pass formed none (penalty, short sample)
    GarchPenalty why = GarchPenalty::none;
    int at = 0;        // the period of a penalised likelihood period
};

// One pass over NS+1..NF on data `d` of the model's list (d.nk == m.NK): fills the
// model arrays of `g` for those periods (h(NS) and P(NS|NS) at NS) and returns the
// objective. The likelihood runs over T0..NF, T0 = NS + NK + 4; with NF < T0 the
// objective is 0.0. A penalty is given to c1 + c2 >= 1, to a start variance h(NS) that
// is not positive and finite, to a prediction error or variance above the size limit,
// to a variance F(t) that is not positive, and to a scale s2 that is not positive and
// finite.
//
// When `prefix` is given, prefix[t - NS - 1] receives for every t = NS+1..NF the objective
// that a pass with NF lowered to t returns, bit for bit: no period before t depends on
// NF, and the running sums are formed in the same order.
GarchPass garch_filter_pass(const GarchData& d, GarchState& g, const GarchModel& m, Vec1<const double> P, int NS,
                            int NF, double* prefix = nullptr);

// The filter on the session's data, sample and model cells (GARCH_STOCH, SER): the
// objective F at P. Leaves s2 in the module state.
void GARCH_FILTER(Session& s, int NP, Vec1<const double> P, double& F, int NK);

// The model of the session's cells.
GarchModel garch_model(Session& s, int NK);

// How far P may move along D before c1 + c2 reaches 1 (the variance parameters enter
// squared: P(2)^2 + P(3)^2 < 1); infinity when D leaves both unchanged, 0 outside.
double garch_room(Vec1<const double> P, Vec1<const double> D);

}  // namespace velta
