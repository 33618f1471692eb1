// The GARCH-M module's storage, kept for the whole run (reached as
// s.state<GarchState>()): the parameter vector and names, the covariance of the
// estimates, the eight model arrays the filter fills, the scores and the smoother's
// series. Arrays indexed by observation run 1..MAXOBS; the (1,1,t) and (1,t) shapes of
// a one-state filter are held as plain series.
#pragma once

#include <cmath>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

inline constexpr int GARCH_MAXPAR = 20;

// The title of the module's dialogs and messages.
inline constexpr const char* GARCH_TITLE = "GARCH-M";

struct GarchState {
    // Set to 0.0 at each entry from the menu, not when another model follows.
    Array1<double> GARCH_PAR{GARCH_MAXPAR, 0.0};
    Array1<VarName> GARCH_PNAME{GARCH_MAXPAR};
    Array2<double> GARCH_HCOV{GARCH_MAXPAR, GARCH_MAXPAR, 0.0};  // inverse Hessian

    // The eight model arrays, in the filter's argument order.
    Array1<double> GARCH_PRED_VAR{MAXOBS, 0.0};  // P(t|t-1)
    Array1<double> GARCH_FILT_VAR{MAXOBS, 0.0};  // P(t|t)
    Array2<double> GARCH_WORK{1, 1, 0.0};        // the smoother's 1x1 work matrix
    Array1<double> GARCH_STATE{MAXOBS, 0.0};     // h(NS), then h(t|t)
    Array1<double> GARCH_FITTED{MAXOBS, 0.0};    // one-step-ahead fitted value
    Array1<double> GARCH_RESID{MAXOBS, 0.0};     // one-step-ahead prediction error e(t)
    Array1<double> GARCH_FVAR{MAXOBS, 0.0};      // prediction-error variance F(t)
    double GARCH_GAIN = 0.0;                     // DELTA P(t|t-1) of the last period

    // The final pass's scaled residuals z(t), T0..NF.
    Array1<double> scaled{MAXOBS, 0.0};

    // Scale of the last evaluation's likelihood; NaN when that pass formed none.
    double s2 = std::nan("");

    // Scores and the covariances built from them.
    Array2<double> GARCH_SCORE{MAXOBS, GARCH_MAXPAR, 0.0};
    Array2<double> GARCH_SCORE_COV{GARCH_MAXPAR, GARCH_MAXPAR, 0.0};
    Array2<double> GARCH_OPG_SUM{GARCH_MAXPAR, GARCH_MAXPAR, 0.0};
    Array2<double> score_col{GARCH_MAXPAR, 1, 0.0};  // one period's scores, g
    Array2<double> score_row{1, GARCH_MAXPAR, 0.0};  // and g'

    // The smoother's series.
    Array1<double> GARCH_SMOOTH_STATE{MAXOBS, 0.0};
    Array1<double> GARCH_SMOOTH_VAR{MAXOBS, 0.0};
};

inline GarchState& garch_state(Session& s) { return s.state<GarchState>(); }

}  // namespace velta
