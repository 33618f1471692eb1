// RECURSIVE_ESTIMATE: the start-period question, the re-estimations, the coefficient
// paths, the analysis of the recursive residuals and the graphs. Every end period is a
// full estimation from the data; nothing is updated from the one before.
#include "regression/recursive.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "regression/iv.hpp"
#include "regression/least_squares.hpp"
#include "shell/calendar.hpp"
#include "shell/dialogs.hpp"
#include "shell/graph.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr int IV = 2;
constexpr std::string_view TITLE = "RECURSIVE ESTIMATION";
enum GraphMenu { GRAPH_RESIDUALS = 1, GRAPH_CUSUM, GRAPH_CUSUMSQ, GRAPH_CHOW, GRAPH_CONTINUE };

std::string date_text(Session& s, int t) { return std::to_string(OBS_TO_DATE(s, t)); }

// Puts back what the run moves, however it ends: the sample end, TSS (the report prints
// the sum of squares about the mean that OLS_TABLE left, not the sweep's) and the list
// that an instrumental-variable run rebuilds for its stages.
class RunGuard {
public:
    explicit RunGuard(Session& s)
        : s_(s), nf_(s.NF), tss_(s.TSS), nreg_(s.NREG), nreg1_(s.NREG1), reg_var_(s.REG_VAR), reg_lag_(s.REG_LAG) {}
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard() {
        s_.NF = nf_;
        s_.TSS = tss_;
        s_.NREG = nreg_;
        s_.NREG1 = nreg1_;
        s_.REG_VAR = reg_var_;
        s_.REG_LAG = reg_lag_;
    }

private:
    Session& s_;
    int nf_;
    double tss_;
    int nreg_, nreg1_;
    Array1<int> reg_var_, reg_lag_;
};

// ---- before the run -----------------------------------------------------------------

// Why the equation cannot be estimated recursively: the lines of the message, or nothing.
std::optional<std::vector<std::string>> equation_refusal(const Session& s, const RegressionState& r) {
    if (s.NREG < 1) return std::vector<std::string>{"THE EQUATION HAS NO REGRESSOR"};
    if (s.NREG > REC_MAX_REGRESSORS)
        return std::vector<std::string>{"AT MOST " + std::to_string(REC_MAX_REGRESSORS) +
                                        " REGRESSORS, THE EQUATION HAS " + std::to_string(s.NREG)};
    if (r.EST_METHOD == IV) return iv_refusal(s, r);
    return std::nullopt;
}

// The start period T0, or 0 when the answer is refused (a message said why). The first
// end period needs as many observations as regressors, and by instrumental variables
// as instruments: T0 >= NS + K - 1 (NS + NINSTR - 1).
int ask_start(Session& s, const RegressionState& r, RecursiveState& rs) {
    const bool by_instruments = r.EST_METHOD == IV && r.NINSTR > s.NREG;
    const int T1 = s.NF, lowest = s.NS + (by_instruments ? r.NINSTR : s.NREG) - 1;
    s.PROMPT_LINES(1) = "THE ESTIMATION PERIOD IS ";
    s.PROMPT_LINES(2) = Rec().I(6, OBS_TO_DATE(s, s.NS)).text(" TO ").I(6, OBS_TO_DATE(s, s.NF)).str();
    s.PROMPT_LINES(3) = "INPUT THE PERIOD TO BEGIN RECURSIVE ESTIMATION ";
    int code = rs.start_code;
    ASK_INTEGER(s, TITLE, 3, code);
    if (code == 0) {
        show_message(s, TITLE, {"NO START PERIOD WAS GIVEN", "THE RECURSIVE ESTIMATION IS LEFT OUT"});
        return 0;
    }
    const int T0 = DATE_TO_OBS(s, code);
    if (static_cast<long long>(T1) - T0 >= REC_MAX_PERIODS) {  // T0 may be any int the code gives
        show_message(s, "SORRY", {"EXCEEDS MAX TIME PERIODS FOR RECURSIVE ESTIMATION "});
        return 0;
    }
    if (T0 < lowest || T0 > T1) {
        show_message(s, TITLE,
                     {"THE PERIOD TO BEGIN MUST LIE FROM " + date_text(s, lowest) + " TO " + date_text(s, T1),
                      "THE FIRST END PERIOD NEEDS AS MANY OBSERVATIONS",
                      by_instruments ? "AS THERE ARE INSTRUMENTS (" + std::to_string(r.NINSTR) + ")"
                                     : "AS THERE ARE REGRESSORS (" + std::to_string(s.NREG) + ")",
                      "THE RECURSIVE ESTIMATION IS LEFT OUT"});
        return 0;
    }
    rs.start_code = code;
    return T0;
}

// ---- one end period ---------------------------------------------------------------------

// The estimate over NS..NF into SWEPT_MOM, by OLS or two-stage least squares. False
// when a moment matrix is singular and the period may be skipped: the sweep has then
// written why into the report, and only this end period is lost. Nothing else can be
// refused here that the estimation over the whole sample accepted. The last end
// period, the whole sample, is never skipped.
bool estimate_end_period(Session& s, RegressionState& r, bool may_skip) {
    try {
        if (r.EST_METHOD == IV) {
            two_stage_estimate(s, r);
        } else {
            regression_ls::REG_MOMENTS(s, s.NREG1);
            regression_ls::OLS_SWEEP(s);
        }
    } catch (const CommandAbandoned&) {
        if (!may_skip) throw;
        return false;
    }
    return true;
}

// A view of the work array from column c on, with the array's leading dimension.
Mat1<double> columns_from(Mat1<double> m, long c) {
    return Mat1<double>(m.data() + (c - 1) * m.ld(), m.rows(), m.cols() - (c - 1), m.ld());
}

// The recursive residual of t = T + 1 from the coefficients over NS..T, which SWEPT_MOM
// holds: the prediction error over sqrt(f), f = 1 + x(t)' M^-1 x(t), M the regressors'
// moment matrix over NS..T. REC_WORK_A holds x(NS)..x(T) as columns; REC_WORK_B holds
// side by side M, its inverse, the row x(t)', x(t)' M^-1, the column x(t) and f - 1.
double recursive_residual(Session& s, int T, Mat1<double> A, Mat1<double> B) {
    const int K = s.NREG, n = T - s.NS + 1, t = T + 1, ld = static_cast<int>(B.ld());
    for (int c = 1; c <= n; ++c)
        for (int i = 1; i <= K; ++i) A(i, c) = entry_value(s, i, s.NS + c - 1);
    const Mat1<double> M = B, M_inv = columns_from(B, K + 1), x_row = columns_from(B, 2 * K + 1),
                       x_row_m_inv = columns_from(B, 3 * K + 1), x_col = columns_from(B, 4 * K + 1),
                       quad = columns_from(B, 4 * K + 2);
    regression_results_matrix::MPROD_ABT(s, A, A, K, n, M, ld);
    regression_matrix::MATINV(s, M, M_inv, ld, K);
    for (int i = 1; i <= K; ++i) x_row(1, i) = x_col(i, 1) = entry_value(s, i, t);
    regression_matrix::MPROD(s, x_row, 1, K, M_inv, K, K, x_row_m_inv, ld);
    regression_matrix::MPROD(s, x_row_m_inv, 1, K, x_col, K, 1, quad, ld);
    double f = 1.0 + quad(1, 1);
    if (!(f > 0.0)) f = 1.0;  // NaN included

    double e = dependent_value(s, t);
    for (int i = 1; i <= K; ++i) e -= s.SWEPT_MOM(i, K + 1) * entry_value(s, i, t);
    return e / std::sqrt(f);
}

// Re-estimates for T = T0..T1 and returns the first end period of the recursion: T0, or
// the period after the last one whose moment matrix was singular (the rank over NS..T
// only grows with T, so these are the first periods, e.g. a dummy that starts later).
int re_estimate(Session& s, RegressionState& r, RecursiveState& rs, int T0, int T1, Mat1<double> A,
                Mat1<double> B) {
    const int K = s.NREG;
    int first = T0;
    for (int T = T0; T <= T1; ++T) {
        s.NF = T;
        if (!estimate_end_period(s, r, T < T1)) {
            report(s, Rec().X(1).text("END-PERIOD ").I(6, OBS_TO_DATE(s, T))
                          .text(" LEFT OUT: SINGULAR MOMENT MATRIX").str());
            first = T + 1;
            continue;
        }
        const int j = T - T0 + 1;
        const double rss = s.SWEPT_MOM(K + 1, K + 1);
        int d = (T - s.NS + 1) - K;
        if (d <= 0) d = 1;
        // An exact fit (T - NS + 1 = K) has rss 0 (OLS_SWEEP never leaves it below zero):
        // its standard errors are 0, not NaN, so that the bands can be drawn.
        for (int i = 1; i <= K; ++i) {
            rs.REC_COEF(j, i) = s.SWEPT_MOM(i, K + 1);
            rs.REC_SE(j, i) = std::sqrt(rss * s.SWEPT_MOM(i, i) / d);
        }
        if (T == first) rs.RSS_START = rss;
        if (T < T1) rs.REC_RESID(T + 1) = recursive_residual(s, T, A, B);
    }
    return first;
}

// ---- graphs -------------------------------------------------------------------------------

// Writes the graph file over observations first..last and shows it.
void show_series_graph(Session& s, const std::string& title, int first, int last,
                       const std::vector<GraphSeries>& series) {
    show_graph_of(s, GraphOut{s.FREQ, title, OBS_TO_DATE(s, first), OBS_TO_DATE(s, last), series});
}

void graph_coefficient(Session& s, const RecursiveState& rs, int i, int T0, int first, int T1) {
    const std::string name = s.VAR_NAMES(s.REG_VAR(i)).str();
    GraphSeries coef{name, {}}, upper{"+2*S.E.", {}}, lower{"-2*S.E.", {}};
    for (int T = first; T <= T1; ++T) {
        const int j = T - T0 + 1;
        coef.values.push_back(rs.REC_COEF(j, i));
        upper.values.push_back(rs.REC_COEF(j, i) + 2.0 * rs.REC_SE(j, i));
        lower.values.push_back(rs.REC_COEF(j, i) - 2.0 * rs.REC_SE(j, i));
    }
    show_series_graph(s, "RECURSIVE ESTIMATE FOR " + name, first, T1, {coef, upper, lower});
}

// The four graphs of the "YOU MAY" menu, in the order of its lines.
struct ResidualGraph {
    const char* title;
    const char* name;
    double StabilityRow::*value;
};
constexpr ResidualGraph RESIDUAL_GRAPHS[] = {
    {"STANDARDIZED RECURSIVE RESIDUALS", "RESIDUAL", &StabilityRow::w},
    {"THE CUSUM TEST", "CUSUM", &StabilityRow::cusum},
    {"THE CUSUM SQUARED TEST", "CUSUMSQ", &StabilityRow::share},  // the running share, ending at 1
    {"THE SEQUENTIAL CHOW TEST", "SEQ CHOW", &StabilityRow::chow},
};

// The "YOU MAY" menu, until CONTINUE or Cancel. It opens on CONTINUE and comes back on
// the graph last drawn.
void graph_menu(Session& s, const StabilityTests& st, int first, int T1) {
    int choice = GRAPH_CONTINUE;
    for (;;) {
        s.PROMPT_LINES(1) = "GRAPH STANDARDIZED RESIDUALS";
        s.PROMPT_LINES(2) = "GRAPH THE CUSUM TEST";
        s.PROMPT_LINES(3) = "GRAPH THE CUSUMSQ TEST";
        s.PROMPT_LINES(4) = "GRAPH THE SEQUENTIAL CHOW TEST";
        s.PROMPT_LINES(5) = "CONTINUE";
        CHOOSE_LINE(s, 5, choice, "YOU MAY");
        if (choice < GRAPH_RESIDUALS || choice > GRAPH_CHOW) return;
        if (choice == GRAPH_CUSUM && !st.cusum_scaled) {
            show_message(s, TITLE, {"THE CUSUM IS NOT FORMED: ITS VARIANCE HAS",
                                    std::to_string(st.divisor) + " DEGREES OF FREEDOM"});
            continue;
        }
        const ResidualGraph& graph = RESIDUAL_GRAPHS[choice - 1];
        GraphSeries g{graph.name, {}};
        for (const StabilityRow& row : st.rows) g.values.push_back(row.*graph.value);
        show_series_graph(s, graph.title, first + 1, T1, {g});
    }
}

// ---- the report -----------------------------------------------------------------------------

void write_coefficient_paths(Session& s, const RecursiveState& rs, int T0, int first, int T1) {
    for (int i = 1; i <= s.NREG; ++i) {
        report(s, Rec().X(1).text("TIME PATH FOR PARAMETER ").A(8, s.VAR_NAMES(s.REG_VAR(i))).text("(")
                      .I(3, s.REG_LAG(i)).text(")").str());
        report(s, Rec().X(7).text("END-PERIOD  COEFFICIENT").X(8).text("ST.ERROR").X(10).text("T-RATIO").str());
        for (int T = first; T <= T1; ++T) {
            const int j = T - T0 + 1;
            const double b = rs.REC_COEF(j, i), se = rs.REC_SE(j, i);
            report(s, Rec().X(7).I(6, OBS_TO_DATE(s, T)).X(6).G(17, 6, b).G(17, 6, se).G(17, 6, b / se).str());
        }
        s.PROMPT_LINES(1) = "GRAPH THE RECURSIVE PARAMETERS";
        s.PROMPT_LINES(2) = "       CONTINUE";
        int choice = 1;
        CHOOSE_LINE(s, 2, choice, "GRAPH PARAMETERS?");
        if (choice != 2) graph_coefficient(s, rs, i, T0, first, T1);  // Cancel counts as line 1
    }
}

void write_residual_analysis(Session& s, const StabilityTests& st) {
    report(s, Rec().X(11).text("ANALYSIS OF RECURSIVE RESIDUALS").str());
    report(s, Rec().X(1).text("END-PERIOD     RESIDUAL").X(7).text("CUSUM  ").X(7).text("CUSUMSQ").X(9)
                  .text("CHOW").str());
    for (const StabilityRow& row : st.rows) {
        Rec line;
        line.X(3).I(6, OBS_TO_DATE(s, row.t)).X(3).G(14, 3, row.w);
        if (st.cusum_scaled) {
            line.G(14, 3, row.cusum);
        } else {
            line.X(14);
        }
        report(s, line.G(14, 3, row.cusumsq).G(14, 3, row.chow).text("(1,").I(3, row.df).text(")").str());
    }
    if (!st.cusum_scaled && !st.rows.empty())
        report(s, Rec().X(1).text("CUSUM NOT FORMED: THE VARIANCE OF ").I(0, static_cast<long long>(st.rows.size()))
                      .text(" RECURSIVE RESIDUALS HAS ").I(0, st.divisor).text(" DEGREES OF FREEDOM").str());
}

}  // namespace

StabilityTests stability_tests(const RecursiveState& rs, int first, int T1, int NS, int K, double rss_start) {
    StabilityTests st;
    const int n_w = T1 - first;
    if (n_w < 1) return st;
    double sum = 0.0, ss = 0.0;
    for (int t = first + 1; t <= T1; ++t) {
        sum += rs.REC_RESID(t);
        ss += rs.REC_RESID(t) * rs.REC_RESID(t);
    }
    const double mean = sum / n_w;
    double dev = 0.0;
    for (int t = first + 1; t <= T1; ++t) dev += (rs.REC_RESID(t) - mean) * (rs.REC_RESID(t) - mean);
    st.divisor = n_w - 1 - K;
    st.cusum_scaled = st.divisor > 0;
    if (st.cusum_scaled) {
        st.sigma2 = dev / st.divisor;
        if (!(st.sigma2 > 0.0)) st.sigma2 = 1.0;  // NaN included
    }

    double R = rss_start, cusum = 0.0, csq = 0.0;
    for (int t = first + 1; t <= T1; ++t) {
        const double w = rs.REC_RESID(t);
        StabilityRow row;
        row.t = t;
        row.w = w;
        row.df = (t - NS + 1) - K;
        row.chow = w * w / (R / row.df);
        R += w * w;
        cusum += w / std::sqrt(st.sigma2);
        csq += w * w;
        row.cusum = cusum;
        row.cusumsq = csq;
        row.share = csq / ss;
        st.rows.push_back(row);
    }
    return st;
}

void RECURSIVE_ESTIMATE(Session& s, RegressionState& r, Mat1<double> REC_WORK_A, Mat1<double> REC_WORK_B) {
    if (auto why = equation_refusal(s, r)) {
        why->insert(why->begin(), "RECURSIVE ESTIMATION IS REFUSED:");
        show_message(s, TITLE, *why);
        return;
    }
    RecursiveState& rs = recursive_state(s);
    const int T1 = s.NF;
    const int T0 = ask_start(s, r, rs);
    if (T0 == 0) return;

    trace(s, Rec().X(21).text("RECURSIVE ESIMATION ").str());
    RunGuard guard(s);
    const int first = re_estimate(s, r, rs, T0, T1, REC_WORK_A, REC_WORK_B);
    write_coefficient_paths(s, rs, T0, first, T1);
    const StabilityTests st = stability_tests(rs, first, T1, s.NS, s.NREG, rs.RSS_START);
    write_residual_analysis(s, st);
    if (!st.rows.empty()) graph_menu(s, st, first, T1);
}

}  // namespace velta
