// The final pass reads the arrays the evaluation just left; it writes GARCH_FITTED and
// GARCH_FVAR over T0..NF (fitted values and residuals with the filtered variance) and
// the squared scaled residuals into the shared FITTED array.
#include "garch/final_pass.hpp"

#include <algorithm>
#include <cmath>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "garch/state.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// The values follow the menu order from 1, matching the choice numbers the switch compares;
// CONTINUE is the default passed to choose_line.
enum Option { STORE_RESIDUALS = 1, STORE_FITTED, GRAPH_RESIDUALS, GRAPH_FITTED, GRAPH_OSA_RESIDUALS, GRAPH_OSA_FITTED, CONTINUE };

void options_menu(Session& s, const GarchData& d, int T0) {
    GarchState& g = garch_state(s);
    const int ns = s.NS, nf = s.NF;
    // The menu repeats after each store or graph until continue, or any other choice, returns.
    for (;;) {
        const int choice = choose_line(s, "GARCH OPTIONS",
                                       {"STORE THE EQUATION RESIDUALS", "STORE THE FITTED VALUE OF THE EQUATION",
                                        "GRAPH  THE RESIDUALS", "GRAPH THE FITTED VALUES",
                                        "GRAPH THE ONE-STEP-AHEAD RESIDUALS", "GRAPH THE ONE-STEP-AHEAD FITTED VALUES",
                                        "continue"},
                                       CONTINUE);
        // GARCH_FVAR holds residuals only from T0 on, so the residual graph starts at the later of
        // ns + 5 and T0 (NK = 3 gives T0 = ns + 7); the other graphs start at ns + 5.
        const int t0 = ns + 5, tr = std::max(ns + 5, T0);
        switch (choice) {
        case STORE_RESIDUALS:  // residuals exist from T0 on
            store_series(s, g.GARCH_FVAR, T0, nf, "INPUT THE NAME OF THE NEW RESIDUAL VARIABLE", GARCH_TITLE, GARCH_TITLE);
            break;
        case STORE_FITTED:
            // Stored from ns + 1; the periods before T0 keep their earlier values, since the final
            // pass rewrites only T0..nf.
            store_series(s, g.GARCH_FITTED, ns + 1, nf, "INPUT THE NAME OF THE NEW FITTED VALUE VARIABLE", GARCH_TITLE, GARCH_TITLE);
            break;
        case GRAPH_RESIDUALS:
            garch_graph(s, "PLOT OF THE RESIDUALS ", tr, nf,
                        {{"RESIDUAL", values_of(g.GARCH_FVAR, tr, nf)}, {"ZERO", {}, true}});
            break;
        case GRAPH_FITTED:
            garch_graph(s, "PLOT OF THE FORECAST ", t0, nf,
                        {{"FORECAST", values_of(g.GARCH_FITTED, t0, nf)}, {"ACTUAL", d.actual(t0, nf)}});
            break;
        case GRAPH_OSA_RESIDUALS:
            garch_graph(s, "PLOT OF THE ONE-STEP-AHEAD RESIDUALS", t0, nf,
                        {{"RESIDUAL", values_of(g.GARCH_RESID, t0, nf)}, {"ZERO", {}, true}});
            break;
        case GRAPH_OSA_FITTED: {
            std::vector<double> f;
            // The one-step forecast is y minus the filter's prediction error. It is rebuilt here
            // because GARCH_FITTED, from T0 on, now holds fits made with the filtered variance.
            for (int t = t0; t <= nf; ++t) f.push_back(d.yv(t) - g.GARCH_RESID(t));
            garch_graph(s, "PLOT OF THE ONE-STEP-AHEAD FORECAST", t0, nf, {{"FORECAST", f}, {"ACTUAL", d.actual(t0, nf)}});
            break;
        }
        default:
            return;
        }
    }
}

}  // namespace

void garch_graph(Session& s, const char* title, int first, int last, std::vector<GarchSeries> series) {
    // An empty range gets a message instead of a graph.
    if (last < first) {
        show_message(s, GARCH_TITLE, {"THE SAMPLE IS TOO SHORT FOR THIS GRAPH", "GRAPH WILL NOT BE PRODUCED"});
        return;
    }
    s.WINDOW_TITLE = title;
    GraphOut out{s.FREQ, FreeWriter().add(std::string_view(title)).finish().front(), OBS_TO_DATE(s, first),
                 OBS_TO_DATE(s, last), {}};
    out.free_values = true;
    for (GarchSeries& ser : series) {
        // A zero line gets one zero per period: first = 10 and last = 49 give 40 zeros.
        if (ser.zero) ser.values.assign(static_cast<std::size_t>(last - first + 1), 0.0);
        out.series.push_back({ser.name, std::move(ser.values), ser.zero});
    }
    show_graph_of(s, out, GARCH_TITLE);
}

double floored_root(double h, int& floored) {
    // The negated test also counts NaN; h = -0.2 is counted and gives sqrt(1.0E-9), about 3.16E-5.
    if (!(h >= GARCH_VAR_FLOOR)) ++floored;
    return std::sqrt(h >= GARCH_VAR_FLOOR ? h : GARCH_VAR_FLOOR);
}

void report_floored(Session& s, int floored) {
    if (floored > 0)
        report(s, Rec().text(" ").I(0, floored).text(" PERIODS WITH A VARIANCE BELOW 1.0E-9 SCALED AS 1.0E-9").str());
}

void garch_final_pass(Session& s, const GarchData& d, Vec1<const double> P, int NK) {
    GarchState& g = garch_state(s);
    // T0 matches the filter's first likelihood period for the same NK.
    const int ns = s.NS, nf = s.NF, T0 = ns + NK + 4;
    const GarchParams pr = garch_params(P, s.GARCH_STOCH() != 0);

    report(s, Rec().text(" PERIOD  EQUATION RESIDUAL ").X(10).text("VARIANCE TERM").str());
    for (int t = ns + 1; t <= nf; ++t)
        report(s, Rec().text(" ").I(6, OBS_TO_DATE(s, t)).G(15, 2, g.GARCH_RESID(t)).G(15, 2, g.GARCH_STATE(t)).str());
    SHOW_RESULTS(s, "GARCH RESULTS");

    const int graph = choose_line(s, GARCH_TITLE, {"GRAPH THE VARIANCE", "CONTINUE"}, 1);
    OPEN_RESULTS_FILE(s);
    // Storing the variance is offered only after its graph has been chosen.
    if (graph == 1) {
        garch_graph(s, "GRAPH OF THE CONDITIONAL VARIANCE", ns + 5, nf, {{"VARIANCE", values_of(g.GARCH_STATE, ns + 5, nf)}});
        if (choose_line(s, GARCH_TITLE, {"STORE THE VARIANCE AS A VARIABLE", "CONTINUE"}, 1) == 1)
            store_series(s, g.GARCH_STATE, ns + 1, nf, "ENTER A NAME FOR THE SAVED VARIANCE", GARCH_TITLE, GARCH_TITLE);
    }

    // Residuals with the filtered variance, scaled by its floored square root.
    Array1<double>& z = g.scaled;
    int floored = 0;
    for (int t = T0; t <= nf; ++t) {
        // Built on the filtered variance h(t|t) rather than the predicted one, so this fit differs
        // from the filter's one-step fit.
        const double fit = pr.delta * g.GARCH_STATE(t) + d.xb(t, pr.b);
        const double u = d.yv(t) - fit;
        g.GARCH_FITTED(t) = fit;
        g.GARCH_FVAR(t) = u;
        z(t) = u / floored_root(g.GARCH_STATE(t), floored);
        // The shared FITTED array carries z squared, which is passed to the summary as
        // squared_scaled.
        s.FITTED(t) = z(t) * z(t);
    }
    report_floored(s, floored);
    mlkit::SummaryExtras extras;
    // The scale s2 left by the last filter pass.
    extras.first = g.s2;
    extras.squared_scaled = s.FITTED.view();
    mlkit::residual_summary(s, mlkit::SummaryUse::GarchFinal, z.view(), T0, nf, extras);
    SHOW_RESULTS(s, "GARCH RESIDUAL ANALYSIS");
    OPEN_RESULTS_FILE(s);
    // The menu reads the arrays just rewritten, so it comes last.
    options_menu(s, d, T0);
}

}  // namespace velta
