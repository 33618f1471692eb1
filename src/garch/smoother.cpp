// The smoother keeps the matrix form of a general one: the state is a 1x1 matrix, the
// predicted variance is inverted with MATINV and the gain and the variance products go
// through MPROD, whose rule drops a factor below 1.0E-13 or above 1.0E16 in magnitude.
#include "garch/smoother.hpp"

#include <algorithm>
#include <cmath>

#include "core/edit.hpp"
#include "garch/filter.hpp"
#include "garch/final_pass.hpp"
#include "garch/state.hpp"
#include "matrix/variants.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// a ⊗ b as the 1x1 MPROD forms it.
double product(Session& s, double a, double b) {
    Array2<double> A(1, 1, a), B(1, 1, b), C(1, 1, 0.0);
    garch_matrix::MPROD(s, A.view(), 1, 1, B.view(), 1, 1, C.view(), 1);
    return C(1, 1);
}

void results_menu(Session& s, const GarchData& d, int T0) {
    GarchState& g = garch_state(s);
    const int nf = s.NF, s0 = std::max(s.NS + 5, T0);
    for (;;) {
        switch (choose_line(s, "SMOOTHED GARCH RESULTS",
                            {"STORE THE EQUATION RESIDUALS", "STORE THE FITTED VALUE OF THE EQUATION",
                             "GRAPH  THE RESIDUALS", "GRAPH THE FITTED VALUES", "continue"},
                            5)) {
        case 1:
            store_series(s, g.GARCH_RESID, T0, nf, "INPUT THE NAME OF THE NEW RESIDUAL VARIABLE", GARCH_TITLE, GARCH_TITLE);
            break;
        case 2:
            store_series(s, g.GARCH_FITTED, T0, nf, "INPUT THE NAME OF THE NEW FITTED VALUE VARIABLE", GARCH_TITLE, GARCH_TITLE);
            break;
        case 3:
            garch_graph(s, "PLOT OF THE SMOOTHED RESIDUALS ", s0, nf,
                        {{"RESIDUAL", values_of(g.GARCH_RESID, s0, nf)}, {"ZERO", {}, true}});
            break;
        case 4:
            garch_graph(s, "PLOT OF THE SMOOTHED FORECAST ", s0, nf,
                        {{"FORECAST", values_of(g.GARCH_FITTED, s0, nf)}, {"ACTUAL", d.actual(s0, nf)}});
            break;
        default:
            return;
        }
    }
}

// The backward recursion on the data `d` of the model's list over NS..NF.
void smooth_backward(Session& s, const GarchData& d, Vec1<const double> P) {
    GarchState& g = garch_state(s);
    const GarchParams pr = garch_params(P, true);  // the smoother serves the stochastic model
    const int ns = s.NS, nf = s.NF;
    g.GARCH_SMOOTH_STATE(nf) = g.GARCH_STATE(nf);
    g.GARCH_SMOOTH_VAR(nf) = g.GARCH_FILT_VAR(nf);
    Array2<double> inverse(1, 1, 0.0);
    for (int t = nf - 1; t >= ns + 1; --t) {
        const double pstar = g.GARCH_PRED_VAR(t + 1);
        double J = 0.0;  // no gain where the predicted variance cannot be inverted
        if (pstar > 0.0 && std::isfinite(pstar)) {
            g.GARCH_WORK(1, 1) = pstar;
            garch_matrix::MATINV(s, g.GARCH_WORK.view(), inverse.view(), 1, 1);
            J = product(s, pr.c1 * g.GARCH_FILT_VAR(t), inverse(1, 1));
        }
        g.GARCH_SMOOTH_VAR(t) =
            g.GARCH_FILT_VAR(t) + product(s, product(s, J, g.GARCH_SMOOTH_VAR(t + 1) - pstar), J);
        const double h = g.GARCH_STATE(t);
        const double u = d.yv(t) - pr.delta * h - d.xb(t, pr.b);  // as the filter carries it
        const double hstar = pr.predicted_variance(h, u);
        g.GARCH_SMOOTH_STATE(t) = h + J * (g.GARCH_SMOOTH_STATE(t + 1) - hstar);
    }
}

}  // namespace

void smooth_variance_state(Session& s, Vec1<const double> P, int NK) {
    smooth_backward(s, garch_data(s, NK, s.NS, s.NF), P);
}

void GARCH_SMOOTH(Session& s, int, Vec1<const double> P, int NK) {
    GarchState& g = garch_state(s);
    const GarchParams pr = garch_params(P, true);  // the smoother serves the stochastic model
    const int ns = s.NS, nf = s.NF, T0 = ns + NK + 4;
    const GarchData d = garch_data(s, NK, ns, nf);  // one copy for the recursion and the report
    smooth_backward(s, d, P);

    report(s, "1 SMOOTHED MODEL ESTIMATES ");
    report(s, " PERIOD  SMOOTHED TIME VARYING PARAMETERS");
    for (int t = ns + 1; t <= nf; ++t)
        report(s, Rec().text(" ").I(6, OBS_TO_DATE(s, t)).G(15, 2, g.GARCH_SMOOTH_STATE(t)).str());
    SHOW_RESULTS(s, "SMOOTHED RESULTS");
    OPEN_RESULTS_FILE(s);

    if (choose_line(s, GARCH_TITLE, {"GRAPH THE VARIANCE", "CONTINUE"}, 1) == 1) {
        garch_graph(s, "GRAPH OF THE SMOOTHED CONDITIONAL VARIANCE", ns + 5, nf,
                    {{"VARIANCE", values_of(g.GARCH_SMOOTH_STATE, ns + 5, nf)}});
        if (choose_line(s, GARCH_TITLE, {"STORE THE SMOOTHED VARIANCE AS A VARIABLE", "CONTINUE"}, 2) == 1)
            store_series(s, g.GARCH_SMOOTH_STATE, ns + 1, nf, "ENTER A NAME FOR THE SAVED VARIANCE ", GARCH_TITLE, GARCH_TITLE);
    }

    // Fitted values and residuals with the smoothed variance, scaled by its floored
    // square root as the final pass scales its own.
    int floored = 0;
    for (int t = T0; t <= nf; ++t) {
        const double hs = g.GARCH_SMOOTH_STATE(t);
        g.GARCH_FITTED(t) = pr.delta * hs + d.xb(t, pr.b);
        g.GARCH_RESID(t) = (d.yv(t) - g.GARCH_FITTED(t)) / floored_root(hs, floored);
        g.GARCH_FVAR(t) = g.GARCH_RESID(t) * g.GARCH_RESID(t);
    }
    report_floored(s, floored);
    mlkit::SummaryExtras extras;
    extras.squared_scaled = g.GARCH_FVAR.view();
    mlkit::residual_summary(s, mlkit::SummaryUse::GarchSmoother, g.GARCH_RESID.view(), T0, nf, extras);
    SHOW_RESULTS(s, "SMOOTHED RESULTS");
    results_menu(s, d, T0);
}

}  // namespace velta
