// The covariance steps use the module's MPROD, which leaves out terms with a factor
// below 1.0E-13 or above 1.0E16 in magnitude; the state step sums every term.
#include "tvp/smoother.hpp"

#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/data_main.hpp"
#include "shell/windows.hpp"
#include "tvp/report.hpp"

namespace velta {
namespace {

// Scratch matrices for one backward step, reused for every period; each is TVP_MAXPAR square, but
// only the leading n by n block is read or written.
struct Work {
    Array2<double> copy{TVP_MAXPAR, TVP_MAXPAR, 0.0}, inv{TVP_MAXPAR, TVP_MAXPAR, 0.0};
    Array2<double> A{TVP_MAXPAR, TVP_MAXPAR, 0.0}, J{TVP_MAXPAR, TVP_MAXPAR, 0.0}, JT{TVP_MAXPAR, TVP_MAXPAR, 0.0};
    Array2<double> D{TVP_MAXPAR, TVP_MAXPAR, 0.0}, JD{TVP_MAXPAR, TVP_MAXPAR, 0.0}, JDJ{TVP_MAXPAR, TVP_MAXPAR, 0.0};
    Array1<double> r{TVP_MAXPAR, 0.0};
};

// Choosing CONTINUE (2) skips every graph. Cancel gives 1, so the graphs are shown. Each state's
// path is graphed from NS + TVP_GRAPH_LEAD to NF, and a store is offered after each graph, with
// CONTINUE as the default.
void smoothed_graphs(Session& s, TvpState& st, const TvpModel& m) {
    if (tvp_choose(s, "SMOOTHING", {"GRAPH THE PARAMETERS", "CONTINUE"}, 1, 1) == 2) return;
    const int first = tvp_graph_first(m);
    for (int i = 1; i <= m.NSTATE; ++i) {
        std::vector<double> b;
        for (int t = first; t <= m.NF; ++t) b.push_back(st.TVP_SMOOTH_STATE(i, t));
        tvp_graph(s, "SMOOTHED TIME VARYING PARAMETER ON " + st.TVP_PNAME(i).str(), first, m.NF, {{"PAR.", b}});
        if (tvp_choose(s, "STORE PARAMETER", {"STORE THIS PARAMETER AS A VARIABLE", "CONTINUE"}, 2, 2) == 1)
            tvp_store_path(s, m, st.TVP_SMOOTH_STATE, i);
    }
}

void smoothed_results(Session& s, TvpState& st, const TvpModel& m) {
    const int s0 = tvp_residual_graph_first(m);
    for (;;) {
        // Cancel gives 5 and falls to the default branch, so the menu is offered again until
        // CONTINUE or Cancel.
        switch (tvp_choose(s, "SMOOTHED RESULTS",
                           {"STORE THE EQUATION RESIDUALS", "STORE THE FITTED VALUE OF THE EQUATION",
                            "GRAPH  THE RESIDUALS", "GRAPH THE FITTED VALUES", "CONTINUE"},
                           5, 5)) {
        case 1:
            // Stores start at t1 because the fit's residuals exist only from the first likelihood
            // period on.
            store_series(s, st.TVP_RESID, m.t1, m.NF, "GIVE A NAME FOR THE NEW RESIDUAL VARIABLE",
                         "CREATE A NEW VARIABLE", TVP_TITLE);
            break;
        case 2:
            store_series(s, st.TVP_FITTED, m.t1, m.NF, "GIVE A NAME FOR THE NEW FITTED VALUE", "CREATE A NEW VARIABLE",
                         TVP_TITLE);
            break;
        case 3:
            tvp_residual_graph(s, m, "PLOT OF THE SMOOTHED RESIDUALS ", st.TVP_RESID, s0);
            break;
        case 4:
            tvp_fit_graph(s, m, "PLOT OF THE SMOOTHED FORECAST ", st.TVP_FITTED, s0);
            break;
        default:
            return;
        }
    }
}

}  // namespace

// The smoother recursion is J = P(t|t) T' P(t+1|t)^-1, then Ps(t) = P(t|t) + J (Ps(t+1) -
// P(t+1|t)) J'. It reads the filter's predicted and filtered moments, so it must run after a
// filter pass has filled them over NS+1..NF.
void tvp_smooth_backward(Session& s, TvpState& st, const TvpModel& m) {
    const int n = m.NSTATE;
    if (n == 0) return;
    // At the last period the smoothed moments equal the filtered ones, and the recursion starts
    // from there.
    for (int j = 1; j <= n; ++j) {
        st.TVP_SMOOTH_STATE(j, m.NF) = st.TVP_FILT_STATE(j, m.NF);
        for (int i = 1; i <= n; ++i) st.TVP_SMOOTH_COV(i, j, m.NF) = st.TVP_FILT_COV(i, j, m.NF);
    }
    Work w;
    // Runs down to NS+1. Period NS is never smoothed.
    for (int t = m.NF - 1; t >= m.NS + 1; --t) {
        Mat1<double> Pp1 = st.TVP_PRED_COV.at(t + 1), Pf = st.TVP_FILT_COV.at(t);
        Mat1<double> Ps1 = st.TVP_SMOOTH_COV.at(t + 1), Ps = st.TVP_SMOOTH_COV.at(t);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                w.copy(i, j) = Pp1(i, j);
                w.A(i, j) = Pf(i, j);  // P(t|t) T'
                w.D(i, j) = Ps1(i, j) - Pp1(i, j);
            }
        // T is the identity except that, with a trend, the level gains the slope: T(1,2) = 1. So
        // column 1 of P T' is Pf(i,1) + Pf(i,2).
        if (m.trend)
            for (int i = 1; i <= n; ++i) w.A(i, 1) += Pf(i, 2);
        tvp_matrix::MATINV(s, w.copy.view(), w.inv.view(), TVP_MAXPAR, n);
        // J = P(t|t) T' times the inverse of P(t+1|t), which MATINV formed into inv from the copy.
        tvp_matrix::MPROD(s, w.A.view(), n, n, w.inv.view(), n, n, w.J.view(), TVP_MAXPAR);
        tvp_matrix::MPROD(s, w.J.view(), n, n, w.D.view(), n, n, w.JD.view(), TVP_MAXPAR);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) w.JT(i, j) = w.J(j, i);
        // JDJ = J D J', with D = Ps(t+1) - P(t+1|t).
        tvp_matrix::MPROD(s, w.JD.view(), n, n, w.JT.view(), n, n, w.JDJ.view(), TVP_MAXPAR);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) Ps(i, j) = Pf(i, j) + w.JDJ(i, j);

        // beta_s(t) = beta(t|t) + J (beta_s(t+1) - T beta(t|t)).
        for (int i = 1; i <= n; ++i) w.r(i) = st.TVP_SMOOTH_STATE(i, t + 1) - st.TVP_FILT_STATE(i, t);
        // T beta(t|t) predicts the level as b1 + b2. For example, with b1 = 3, b2 = 0.5 and a
        // smoothed level of 4, r(1) = 4 - 3 - 0.5 = 0.5.
        if (m.trend) w.r(1) -= st.TVP_FILT_STATE(2, t);
        for (int i = 1; i <= n; ++i) {
            double c = 0.0;
            for (int k = 1; k <= n; ++k) c += w.J(i, k) * w.r(k);
            st.TVP_SMOOTH_STATE(i, t) = st.TVP_FILT_STATE(i, t) + c;
        }
    }
}

void TVP_SMOOTH(Session& s, int NPAR, Vec1<const double> P, int NFIX) {
    TvpState& st = s.state<TvpState>();
    const TvpModel m = tvp_model(s, NPAR, NFIX);
    // NLEAD_PAR is set to NSTATE before the backward pass and on every pass mode, not only when
    // reporting.
    s.NLEAD_PAR() = m.NSTATE;
    tvp_smooth_backward(s, st, m);
    // Only the reporting pass (PASS_MODE 1) goes on to the tables, graphs and residual analysis.
    if (s.PASS_MODE() != 1) return;

    trace(s, "1 SMOOTHED MODEL ESTIMATES ");
    tvp_path_tables(s, m, st.TVP_SMOOTH_STATE, "SMOOTHED ", true);
    if (m.NSTATE > 0) smoothed_graphs(s, st, m);

    // The fit from the smoothed coefficients is written into TVP_FITTED and TVP_RESID, which the
    // residual summary and the results menu then read.
    m.fit_sample(s, st.TVP_SMOOTH_STATE.view(), P, st.TVP_FITTED, st.TVP_RESID);
    mlkit::residual_summary(s, mlkit::SummaryUse::TvpSmoother, st.TVP_RESID.view(), m.t1, m.NF, {});
    smoothed_results(s, st, m);
}

}  // namespace velta
