// The layout of one time-varying parameter model as the set-up leaves it in the shared
// regression block: which list entry each state loads on, the fixed regressors and
// their lags, and the sample. Every pass (filter, reporting, smoother, forecast) reads
// the model through this one description.
//
//   y_t = sum over loaded states z_{i,t} beta_{i,t} + c_t + e_t,   Var(e_t) = sigma^2
//   beta_t = T beta_{t-1} + eta_t,   Var(eta_t) = sigma^2 diag|q_i|
//
// T is the identity; with a stochastic trend T(1,2) = 1 (state 1 the level, state 2 its
// slope, which loads on nothing).
#pragma once

#include <array>

#include "core/array.hpp"
#include "core/session.hpp"
#include "tvp/state.hpp"

namespace velta {

struct TvpModel {
    int NPAR = 0, NFIX = 0, NSTATE = 0, NSTOCH = 0;
    bool trend = false;
    int NS = 0, NF = 0;
    int t1 = 0;        // first period of the likelihood: NS + NPAR + 3
    int depvar = 0;
    // State i (1-based) loads on data column load_col[i] at lag load_lag[i]; column 0
    // for the slope of a stochastic trend. entry[i] is its list entry (0 for the slope).
    std::array<int, TVP_MAXPAR + 1> load_col{}, load_lag{}, entry{};
    // Fixed regressor j: data column and lag.
    std::array<int, TVP_MAXPAR + 1> fix_col{}, fix_lag{};
    // The states that load on a regressor, in increasing order, and where their values
    // lie in DATA_X: the value at period t is DATA_X.data()[loaded_off[k] + (t - 1) MAXVAR].
    std::array<int, TVP_MAXPAR> loaded{};
    std::array<long, TVP_MAXPAR> loaded_off{};
    int nloaded = 0;
    std::array<long, TVP_MAXPAR + 1> fix_off{};  // the same for fixed regressor j

    double y(const Session& s, int t) const { return s.DATA_X(depvar, t); }
    double z(const Session& s, int i, int t) const { return s.DATA_X(load_col[i], t + load_lag[i]); }
    // The fixed part c_t at coefficients P(NSTATE + 1 .. NPAR).
    double fixed_part(const Session& s, Vec1<const double> P, int t) const {
        const double* x = s.DATA_X.data() + static_cast<long>(t - 1) * MAXVAR;
        double c = 0.0;
        for (int j = 1; j <= NFIX; ++j) c += x[fix_off[static_cast<std::size_t>(j)]] * P(NSTATE + j);
        return c;
    }
    // z_t' b + c_t with b a state vector of the model (column t of a state array).
    double fit(const Session& s, Mat1<const double> states, int t, Vec1<const double> P) const {
        double f = 0.0;
        for (int k = 0; k < nloaded; ++k) f += z(s, loaded[k], t) * states(loaded[k], t);
        return f + fixed_part(s, P, t);
    }
    // The fit from `states` over the likelihood periods t1..NF: fitted(t) = fit(...) and
    // the residual y_t - fitted(t) into resid(t).
    void fit_sample(const Session& s, Mat1<const double> states, Vec1<const double> P, Array1<double>& fitted,
                    Array1<double>& resid) const {
        for (int t = t1; t <= NF; ++t) {
            fitted(t) = fit(s, states, t, P);
            resid(t) = y(s, t) - fitted(t);
        }
    }

    // The lag shown beside state i in the path tables. The reporting pass shows the lag
    // of the entry before a state of a trend model (the slope shows the level's); the
    // smoother shows 0 for both trend states.
    int reported_lag(const Session& s, int i) const;
    int smoothed_lag(const Session& s, int i) const;

    // True when every regressor and the dependent variable can be read at periods
    // first..last: each t + lag lies in 1..MAXOBS. `bad` receives the first period
    // that cannot.
    bool readable(int first, int last, int& bad) const;
};

// The model of NPAR parameters of which K are fixed coefficients, from the shared cells.
TvpModel tvp_model(Session& s, int NPAR, int K);

}  // namespace velta
