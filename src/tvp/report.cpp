// What a reporting pass writes and offers. The stores keep only the periods the pass
// computed: every other observation of a stored series is MISSING_VALUE.
#include "tvp/report.hpp"

#include <algorithm>
#include <cmath>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/data_write.hpp"
#include "shell/dialogs.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

// Columns per block of the path tables; further states continue in later blocks below.
constexpr int STATES_PER_BLOCK = 5;

// "COVAR.TIM": row i of P(NF|NF) per free-format write, in units of sigma^2.
void write_covariance_file(Session& s, TvpState& st, const TvpModel& m) {
    // All records of every row are collected first, and the file is written with one put_records
    // call.
    std::vector<std::string> records;
    for (int i = 1; i <= m.NSTATE; ++i) {
        FreeWriter w;
        for (int j = 1; j <= m.NSTATE; ++j) w.add(st.TVP_FILT_COV(i, j, m.NF));
        for (std::string& r : w.finish()) records.push_back(std::move(r));
    }
    const auto path = work_file(s, "COVAR.TIM");
    RecordFile f;
    // A failure to open or write only shows a message; the reporting pass goes on.
    if (!f.open_work(path, RecordFile::Mode::write, s.held_files()) || !put_records(f, records))
        show_message(s, TVP_TITLE, file_not_written_lines("THE FILE COVAR.TIM CANNOT BE WRITTEN", path.string(),
                                                          f.open_error()));
}

// Graphs of each filtered path with bands of two standard errors, each offered as a
// variable afterwards.
void path_graphs(Session& s, TvpState& st, const TvpModel& m) {
    // Both the default and Cancel mean graphing; only choosing CONTINUE skips the graphs.
    if (tvp_choose(s, TVP_TITLE, {"GRAPH THE PARAMETERS       ", "CONTINUE                   "}, 1, 1) == 2) return;
    const int first = tvp_graph_first(m);
    for (int i = 1; i <= m.NSTATE; ++i) {
        std::vector<double> b, hi, lo;
        for (int t = first; t <= m.NF; ++t) {
            // The covariances are in units of sigma^2, so the standard error multiplies by the
            // pass's s2 before taking the root.
            const double se = std::sqrt(st.TVP_FILT_COV(i, i, t) * st.s2);
            b.push_back(st.TVP_FILT_STATE(i, t));
            hi.push_back(st.TVP_FILT_STATE(i, t) + 2.0 * se);
            lo.push_back(st.TVP_FILT_STATE(i, t) - 2.0 * se);
        }
        tvp_graph(s, "PARAMETER ON THE TIME VARYING " + st.TVP_PNAME(i).str(), first, m.NF,
                  {{"PAR.", b}, {" +2*SE ", hi}, {" -2*SE ", lo}});
        // Cancel maps to 0, which is neither choice, so nothing is stored and the loop moves to
        // the next state.
        if (tvp_choose(s, TVP_TITLE, {"STORE THIS PARAMETER AS A VARIABLE   ", "CONTINUE                             "}, 1, 0) ==
            1)
            tvp_store_path(s, m, st.TVP_FILT_STATE, i);
    }
}

// Values 1 to 8 follow the order of the menu lines in analyse_results.
enum Analyse {
    STORE_RESIDUALS = 1, STORE_FITTED, GRAPH_RESIDUALS, GRAPH_FITTED, GRAPH_ONE_STEP_RESIDUALS,
    GRAPH_ONE_STEP_FITTED, STORE_ONE_STEP_FITTED, CONTINUE
};

void analyse_results(Session& s, TvpState& st, const TvpModel& m) {
    const int first = tvp_graph_first(m);
    // TVP_FITTED has been overwritten from t1 by the filtered-state fit, so the one-step
    // predictions are rebuilt as y_t minus the one-step error v_t over NS+1..NF; other periods
    // stay 0.
    Array1<double> one_step(MAXOBS, 0.0);
    for (int t = m.NS + 1; t <= m.NF; ++t) one_step(t) = m.y(s, t) - st.TVP_RESID(t);
    // The first menu defaults to CONTINUE and each later one to the previous choice; Cancel maps
    // to CONTINUE, which reaches the default case and returns.
    for (int choice = CONTINUE;;) {
        choice = tvp_choose(s, "ANALYSE RESULTS",
                            {"STORE THE EQUATION RESIDUALS                ", "STORE THE FITTED VALUE OF THE EQUATION      ",
                             "GRAPH  THE RESIDUALS                        ", "GRAPH THE FITTED VALUES                     ",
                             "GRAPH THE ONE-STEP-AHEAD RESIDUALS          ", "GRAPH THE ONE-STEP-AHEAD FITTED VALUES      ",
                             "STORE THE ONE-STEP-AHEAD FITTED VALUES      ", "CONTINUE                                    "},
                            choice, CONTINUE);
        switch (choice) {
        case STORE_RESIDUALS:
            // Residuals exist from t1 on; before it the array holds variances.
            store_series(s, st.TVP_FVAR, m.t1, m.NF, "GIVE THE NAME OF THE NEW RESIDUAL VARIABLE", "CREATE NEW VARIABLE",
                         TVP_TITLE);
            break;
        case STORE_FITTED:
            store_series(s, st.TVP_FITTED, m.NS + 1, m.NF, "GIVE A NAME FOR THE NEW FITTED VALUE",
                         "CREATE A NEW VARIABLE", TVP_TITLE);
            break;
        case STORE_ONE_STEP_FITTED:
            store_series(s, one_step, m.NS + 1, m.NF, "GIVE A NAME FOR THE NEW FITTED VALUE", "CREATE A NEW VARIABLE",
                         TVP_TITLE);
            break;
        case GRAPH_RESIDUALS:  // the residuals of the fit stand in TVP_FVAR
            tvp_residual_graph(s, m, "PLOT OF THE RESIDUALS ", st.TVP_FVAR, tvp_residual_graph_first(m));
            break;
        case GRAPH_FITTED:
            tvp_fit_graph(s, m, "PLOT OF THE FORECAST ", st.TVP_FITTED, first);
            break;
        case GRAPH_ONE_STEP_RESIDUALS:
            tvp_residual_graph(s, m, "PLOT OF THE ONE-STEP-AHEAD RESIDUALS", st.TVP_RESID, first);
            break;
        case GRAPH_ONE_STEP_FITTED:
            tvp_fit_graph(s, m, "PLOT OF THE ONE-STEP-AHEAD FORECAST", one_step, first);
            break;
        default:
            return;
        }
    }
}

}  // namespace

// choose_line returns 0 on cancel, and the caller decides what that means, for example 2 to end or
// 0 for no choice.
int tvp_choose(Session& s, std::string_view title, std::initializer_list<const char*> lines, int DEF, int ON_CANCEL) {
    const int c = choose_line(s, title, lines, DEF);
    return c == 0 ? ON_CANCEL : c;
}

void tvp_path_tables(Session& s, const TvpModel& m, const Array2<double>& states, std::string_view middle,
                     bool smoothed_lags) {
    const TvpState& st = s.state<TvpState>();
    // The k1 == 1 test prints one block of headers and periods even when NSTATE is 0; NSTATE 12
    // gives blocks 1-5, 6-10 and 11-12.
    for (int k1 = 1; k1 == 1 || k1 <= m.NSTATE; k1 += STATES_PER_BLOCK) {
        const int k2 = std::min(k1 + STATES_PER_BLOCK - 1, m.NSTATE);
        report(s, Rec().text(" PERIOD  ").text(middle).text("TIME VARYING PARAMETERS").str());
        Rec names;
        names.text(" ").X(11);
        for (int i = k1; i <= k2; ++i)
            names.A(8, st.TVP_PNAME(i).str())
                .text("(")
                .I(3, smoothed_lags ? m.smoothed_lag(s, i) : m.reported_lag(s, i))
                .text(") ");
        report(s, names.str());
        for (int t = m.NS + 1; t <= m.NF; ++t) {
            Rec row;
            row.text(" ").I(6, OBS_TO_DATE(s, t));
            for (int i = k1; i <= k2; ++i) row.G(14, 2, states(i, t));
            report(s, row.str());
        }
    }
}

void tvp_graph(Session& s, const std::string& title, int first, int last, std::vector<GraphSeries> series) {
    // A first period after the last gives a message instead of an empty graph.
    if (last < first) {
        show_message(s, TVP_TITLE, {"TOO FEW PERIODS FOR A GRAPH", "GRAPH WILL NOT BE PRODUCED"});
        return;
    }
    GraphOut g;
    g.kind = s.FREQ;
    FreeWriter w;
    // The title goes through the free-format writer, and only its first record is kept.
    g.title = w.add(std::string_view(title)).finish().front();
    g.first_date = OBS_TO_DATE(s, first);
    g.last_date = OBS_TO_DATE(s, last);
    g.series = std::move(series);
    g.free_values = true;
    show_graph_of(s, g, TVP_TITLE);
}

void tvp_residual_graph(Session& s, const TvpModel& m, const std::string& title, const Array1<double>& resid,
                        int first) {
    // The zero line has as many entries as the residual range, clamped at 0 entries when the range
    // is empty.
    tvp_graph(s, title, first, m.NF,
              {{"RESIDUAL", values_of(resid, first, m.NF)},
               {"ZERO", std::vector<double>(static_cast<std::size_t>(std::max(m.NF - first + 1, 0)), 0.0), true}});
}

void tvp_fit_graph(Session& s, const TvpModel& m, const std::string& title, const Array1<double>& fitted, int first) {
    std::vector<double> y;
    for (int t = first; t <= m.NF; ++t) y.push_back(m.y(s, t));
    tvp_graph(s, title, first, m.NF, {{"FORECAST", values_of(fitted, first, m.NF)}, {"ACTUAL", y}});
}

void tvp_store_path(Session& s, const TvpModel& m, const Array2<double>& states, int i) {
    // Periods outside NS+1..NF stay 0 here, and store_series receives only that range.
    Array1<double> path(MAXOBS, 0.0);
    for (int t = m.NS + 1; t <= m.NF; ++t) path(t) = states(i, t);
    store_series(s, path, m.NS + 1, m.NF, "ENTER A NAME FOR THE SAVED PARAMETER ", "SAVE PARAMETER", TVP_TITLE);
}

void tvp_report_paths(Session& s, TvpState& st, const TvpModel& m) {
    // Writes the covariance file, then the path tables, then the graphs menu, which is skipped
    // when the model has no states.
    write_covariance_file(s, st, m);
    tvp_path_tables(s, m, st.TVP_FILT_STATE, edit_X(10), false);
    if (m.NSTATE > 0) path_graphs(s, st, m);
}

void tvp_report_residuals(Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P) {
    // Overwrites TVP_FITTED and TVP_FVAR over t1..NF with the fit from the filtered states and its
    // residuals, so TVP_FVAR no longer holds F_t there; earlier periods keep the filter's values.
    m.fit_sample(s, st.TVP_FILT_STATE.view(), P, st.TVP_FITTED, st.TVP_FVAR);  // residuals in TVP_FVAR
    mlkit::SummaryExtras extras;
    // The s2 of the last pass goes to the summary as its extra value.
    extras.first = st.s2;
    mlkit::residual_summary(s, mlkit::SummaryUse::TvpFinal, st.TVP_FVAR.view(), m.t1, m.NF, extras);
    SHOW_RESULTS(s, "RESULTS");
    analyse_results(s, st, m);
}

void tvp_report_refused(Session& s, const std::string& why) {
    // The reason goes both to the results and to a message box.
    report(s, " THE LIKELIHOOD CANNOT BE FORMED: " + why);
    show_message(s, TVP_TITLE, {"THE LIKELIHOOD CANNOT BE FORMED", why});
}

}  // namespace velta
