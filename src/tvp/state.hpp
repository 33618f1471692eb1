// The time-varying parameter regression's own storage, kept for the whole run and
// reached as s.state<TvpState>(): the parameter vector and its names, the eight filter
// arrays, the smoother's arrays, the inverse Hessian and the remembered answers. Every
// array is allocated once, at first use, and never cleared as a whole: a pass writes
// only the periods and the leading blocks it defines.
#pragma once

#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

inline constexpr int TVP_MAXPAR = 10;  // parameters, and so states, of one model

// NSTATE x NSTATE matrices of order TVP_MAXPAR, one per period 1..MAXOBS.
class CovPath {
public:
    CovPath() : v_(static_cast<std::size_t>(TVP_MAXPAR * TVP_MAXPAR * MAXOBS), 0.0) {}
    Mat1<double> at(int t) {
        return Mat1<double>(v_.data() + static_cast<std::size_t>(t - 1) * TVP_MAXPAR * TVP_MAXPAR, TVP_MAXPAR,
                            TVP_MAXPAR, TVP_MAXPAR);
    }
    double& operator()(int i, int j, int t) { return at(t)(i, j); }

private:
    std::vector<double> v_;
};

struct TvpState {
    Array1<double> TVP_PAR{TVP_MAXPAR, 0.0};
    Array1<VarName> TVP_PNAME{TVP_MAXPAR};

    // The filter arrays, in the order the objective contract passes them.
    CovPath TVP_PRED_COV;                               // P(t|t-1)
    CovPath TVP_FILT_COV;                               // P(t|t)
    Array2<double> TVP_Q{TVP_MAXPAR, TVP_MAXPAR, 0.0};  // state noise, units of sigma^2
    Array2<double> TVP_FILT_STATE{TVP_MAXPAR, MAXOBS, 0.0};  // beta(t|t)
    Array1<double> TVP_FITTED{MAXOBS, 0.0};
    Array1<double> TVP_RESID{MAXOBS, 0.0};
    Array1<double> TVP_FVAR{MAXOBS, 0.0};
    Array1<double> TVP_PX{TVP_MAXPAR, 0.0};

    // The smoother's arrays.
    Array2<double> TVP_SMOOTH_STATE{TVP_MAXPAR, MAXOBS, 0.0};
    CovPath TVP_SMOOTH_COV;

    Array2<double> HESSIAN{TVP_MAXPAR, TVP_MAXPAR, 0.0};  // its inverse after the estimation
    double TVP_WEIGHT = 0.0;  // the last weighting factor of an imposed smoother path
    int HORIZON = 0;          // the last forecast horizon (observation index)

    // What the last pass of the filter left for its reporting pass.
    double s2 = 0.0;  // concentrated measurement variance
    int t1 = 0;       // first period of the likelihood
};

}  // namespace velta
