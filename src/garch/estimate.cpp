// The estimation driver and its covariance estimators. Everything is reported through
// the results protocol; the set-up opened the results file and wrote the heading.
#include "garch/estimate.hpp"

#include <cmath>
#include <vector>

#include "core/edit.hpp"
#include "garch/smoother.hpp"
#include "garch/state.hpp"
#include "matrix/variants.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Score steps, single-precision constants widened.
const double SCORE_STEP = static_cast<double>(1.0e-4f);
// A parameter at or near zero still gets a step: p0 = 0.05 gives 5e-6, which is raised to 1e-5,
// while p0 = -2 keeps h = -2e-4.
const double SCORE_STEP_MIN = static_cast<double>(1.0e-5f);

// Puts P back to its entry values however the scores end.
class KeepVector {
public:
    // Copies P(1..n) now and writes it back in the destructor, also when a call in between throws.
    // The view must outlive the keeper, and copying is deleted so the restore happens once.
    explicit KeepVector(Vec1<double> P, int n) : P_(P), saved_(P.data(), P.data() + n) {}
    KeepVector(const KeepVector&) = delete;
    KeepVector& operator=(const KeepVector&) = delete;
    ~KeepVector() {
        for (std::size_t i = 0; i < saved_.size(); ++i) P_.data()[i] = saved_[i];
    }

private:
    Vec1<double> P_;
    std::vector<double> saved_;
};

// One coefficient table from the covariance V. `se_of(i)` gives sqrt|V(i,i)| (NaN where
// the inversion did not reach).
template <class SeOf>
void coefficient_table(Session& s, Vec1<const double> P, int NP, int v, SeOf se_of) {
    const GarchState& g = garch_state(s);
    report(s, " ");
    report(s, Rec().X(10).text("VARIABLE LAG      COEFFICIENT").X(8).text("ST.ERROR").X(10).text("T-RATIO").str());
    report(s, Rec().X(21).text("HYPER- PARAMETERS").str());
    for (int i = 1; i <= NP; ++i) {
        // The heading falls before the first mean-equation coefficient, so DELTA, at v + 4, stays
        // under the hyper-parameters with lag 0.
        if (i == v + 5) report(s, Rec().X(21).text("FIXED EQUATION PARAMETERS ").str());
        const double p = P(i), se = se_of(i), t = p / se;
        double coef = p, err = se, ratio = t;
        int lag = 0;
        // Rows 1..v+3 are reported as p squared, with |p| se and |p / se|: p = -0.5 and se = 0.1
        // give 0.25, 0.05 and 5.
        if (i <= v + 3) {  // a variance parameter enters squared
            coef = p * p;
            err = std::fabs(p) * se;
            ratio = std::fabs(t);
        } else if (i > v + 4) {
            lag = s.REG_LAG(i - v - 4);
        }
        report(s, Rec().X(10).A(9, g.GARCH_PNAME(i).str()).text("(").I(3, lag).text(")").X(1).G(12, 5, coef).X(3)
                      .G(12, 5, err).X(5).G(12, 5, ratio).str());
    }
}

}  // namespace

void GARCH_SCORES(Session& s, GarchObjective& obj, Vec1<double> P, int NP, Mat1<double> G) {
    const KeepVector keep(P, NP);
    const int ns = s.NS, nf = s.NF;
    if (nf <= ns) return;
    std::vector<double> fplus(static_cast<std::size_t>(nf - ns)), fminus(fplus.size());
    for (int i = 1; i <= NP; ++i) {
        const double p0 = P(i);
        double h = SCORE_STEP * p0;
        if (std::fabs(h) < SCORE_STEP_MIN) h = SCORE_STEP_MIN;
        // The kit may change h here; the same h then serves for both perturbations and as the
        // divisor.
        h = mlkit::step_inside(mlkit::GARCH_PROFILE, obj, P, NP, i, h, mlkit::GRADIENT_ROOM_SHARE);
        P(i) = p0 + h;
        // Each prefix pass fills entry t - ns - 1 with the objective of NF lowered to t, so two
        // passes give every period's difference.
        obj.prefix_pass(s, P, fplus.data());
        P(i) = p0 - h;
        obj.prefix_pass(s, P, fminus.data());
        P(i) = p0;
        double C = 0.0;
        for (int t = ns + 1; t <= nf; ++t) {
            const auto k = static_cast<std::size_t>(t - ns - 1);
            // The objective is minus the log-likelihood, so this quotient is the derivative of the
            // prefix log-likelihood up to t. C sums the earlier periods' scores, so subtracting it
            // leaves period t's own score: prefix derivatives 0, 0.3 and 0.5 give scores 0, 0.3
            // and 0.2.
            G(t, i) = (fminus[k] - fplus[k]) / (2.0 * h) - C;
            C = C + G(t, i);
        }
    }
}

void OPG_COV(Session& s, int NP, Mat1<double> g, Mat1<double> gT, Mat1<double> W, Mat1<double> V,
             Mat1<const double> G) {
    for (int i = 1; i <= NP; ++i)
        for (int j = 1; j <= NP; ++j) W(i, j) = 0.0;
    Array2<double> ggT(GARCH_MAXPAR, GARCH_MAXPAR, 0.0);
    for (int t = s.NS + 1; t <= s.NF; ++t) {
        for (int i = 1; i <= NP; ++i) g(i, 1) = G(t, i);
        garch_matrix::MTRANS(s, g, gT, NP, 1, GARCH_MAXPAR, 1);
        garch_matrix::MPROD_LD(s, g, NP, 1, gT, 1, NP, ggT.view(), GARCH_MAXPAR, 1, GARCH_MAXPAR);
        for (int i = 1; i <= NP; ++i)
            for (int j = 1; j <= NP; ++j) W(i, j) += ggT(i, j);
    }
    garch_matrix::MATINV(s, W, V, GARCH_MAXPAR, NP);
}

void WHITE_COV(Session& s, int NP, Mat1<double> W, Mat1<const double> H, Mat1<double> V) {
    // On entry V must hold the OPG covariance from OPG_COV. Inverting it puts the sum of outer
    // products back into W before V is overwritten with H W H.
    garch_matrix::MATINV(s, V, W, GARCH_MAXPAR, NP);
    Array2<double> C(GARCH_MAXPAR, GARCH_MAXPAR, 0.0);
    garch_matrix::MPROD_LD(s, H, NP, NP, W, NP, NP, C.view(), GARCH_MAXPAR, GARCH_MAXPAR, GARCH_MAXPAR);
    garch_matrix::MPROD_LD(s, C.view(), NP, NP, H, NP, NP, V, GARCH_MAXPAR, GARCH_MAXPAR, GARCH_MAXPAR);
}

GarchEstimateCounts GARCH_ESTIMATE(Session& s, int NP, int& NLEAD, int& NK) {
    GarchState& g = garch_state(s);
    const mlkit::Profile& prof = mlkit::GARCH_PROFILE;
    // Cleared so that entries beyond NP, and periods outside the sample, read zero.
    g.GARCH_SCORE.fill(0.0);
    g.GARCH_SCORE_COV.fill(0.0);
    g.score_col.fill(0.0);
    g.score_row.fill(0.0);
    // Mode 0 holds for the estimation and the scores; it becomes 1 only for the closing reporting
    // pass.
    s.PASS_MODE() = 0;
    // The stochastic model adds the parameter q, which moves DELTA and the coefficients one place
    // on, to v + 4 and beyond.
    const int v = s.GARCH_STOCH() != 0 ? 1 : 0;
    NK = NP - NLEAD;

    GarchObjective obj(s, NK);
    const Vec1<double> P = g.GARCH_PAR.view();
    double f = 0.0;
    GarchEstimateCounts counts;
    const Mat1<double> H = g.GARCH_HCOV.view();
    const mlkit::Estimate est = mlkit::estimate(s, prof, obj, P, NP, f, v + 3, prof.hessian_step, H);
    const mlkit::HessianResult& hr = est.hessian;
    counts.iterations = est.iterations;
    counts.restarts = est.restarts;
    counts.end_line = !est.check.small;
    counts.end_worst = est.check.worst;
    const double LL = -est.F;
    counts.ridge = obj.on_ridge(s, P, NP, est.F);
    if (counts.ridge) report(s, v == 1 ? NOT_IDENTIFIED_STOCHASTIC_LINE : NOT_IDENTIFIED_LINE);

    NLEAD = 0;  // the cell reads 0 from the tables on
    report(s, Rec().text("1").X(50).text("****    RESULTS    ****").str());
    report(s, "5COVARIANCE MATRIX BY INVERSE HESSIAN");
    coefficient_table(s, P, NP, v, [&](int i) { return mlkit::standard_error(hr, H, i); });
    mlkit::report_negative_variances(s, hr, H, NP, g.GARCH_PNAME.view());

    const long before_scores = obj.passes();
    GARCH_SCORES(s, obj, P, NP, g.GARCH_SCORE.view());
    // The score passes are counted as the growth of obj.passes() across the scores; counts.passes
    // includes them as well.
    counts.score_passes = obj.passes() - before_scores;
    OPG_COV(s, NP, g.score_col.view(), g.score_row.view(), g.GARCH_OPG_SUM.view(), g.GARCH_SCORE_COV.view(),
            g.GARCH_SCORE.view());
    // Reads GARCH_SCORE_COV at each call, so the same function serves the OPG table and, after
    // WHITE_COV overwrites the matrix, the White table; the absolute value keeps a negative
    // diagonal from giving NaN.
    const auto se_v = [&](int i) { return std::sqrt(std::fabs(g.GARCH_SCORE_COV(i, i))); };
    report(s, "1 COVARIANCE MATRIX BY OUTER PROD. SCORES");
    coefficient_table(s, P, NP, v, se_v);

    // Must follow the OPG table, since it replaces the matrix that table read.
    WHITE_COV(s, NP, g.GARCH_OPG_SUM.view(), H, g.GARCH_SCORE_COV.view());
    report(s, "1WHITE 1982 ROBUST COVARIANCE MATRIX ");
    coefficient_table(s, P, NP, v, se_v);

    mlkit::report_log_likelihood(s, LL);
    trace(s, Rec().text("1").X(40).text("******  ANALYSIS OF MODEL PREDICTIONS  ****").str());

    s.PASS_MODE() = 1;
    // With PASS_MODE 1, one more evaluation at the estimate runs the reporting pass; the smoother
    // follows only in the stochastic model.
    obj.evaluate(s, NP, P, f);
    if (v == 1) GARCH_SMOOTH(s, NP, P, NK);
    counts.passes = obj.passes();
    return counts;
}

}  // namespace velta
