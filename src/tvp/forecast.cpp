#include "tvp/forecast.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "shell/calendar.hpp"
#include "shell/data_main.hpp"
#include "shell/dialogs.hpp"
#include "shell/sample_check.hpp"
#include "shell/windows.hpp"
#include "tvp/filter.hpp"
#include "tvp/report.hpp"

namespace velta {
namespace {

// The first period of NF+1..H at which a regressor of the model is missing or not a
// finite number (0 if none).
int first_missing_regressor(const Session& s, const TvpModel& m, int H) {
    std::vector<SeriesAtLag> regressors;
    for (int k = 0; k < m.nloaded; ++k) regressors.push_back({m.load_col[m.loaded[k]], m.load_lag[m.loaded[k]]});
    for (int j = 1; j <= m.NFIX; ++j) regressors.push_back({m.fix_col[j], m.fix_lag[j]});
    const auto v = first_value_failing(s, regressors, m.NF + 1, H, is_usable_value);
    return v ? v->t : 0;
}

// The horizon as an observation index; 0 when the user leaves the question (Cancel or a
// blank answer). Every other answer that is not taken says why and asks again. The
// messages name periods after the data end, and answers before the data start, by
// their true dates.
int ask_horizon(Session& s, TvpState& st, const TvpModel& m) {
    const auto date = [&s](long long t) { return std::to_string(date_in_message(s, t)); };
    const std::string after = date(m.NF + 1);
    for (;;) {
        s.PROMPT_LINES(1) = "THE FINAL ESTIMATION PERIOD IS " + edit_I(OBS_TO_DATE(s, m.NF), 6);
        s.PROMPT_LINES(2) = "ENTER THE PERIOD TO FORECAST UP TO ";
        int answer = st.HORIZON > m.NF && st.HORIZON <= MAXOBS ? OBS_TO_DATE(s, st.HORIZON) : 0;
        ASK_INTEGER(s, "FORECASTING", 2, answer);
        if (integer_answer_unreadable(s, 1)) {
            show_message(s, "FORECASTING", {"NOT A DATE: " + s.FILE_NAME.trimmed(),
                                            "TYPE THE LAST PERIOD TO FORECAST AS A DATE, eg. " + after});
            continue;
        }
        if (answer == 0) return 0;
        const int typed = answer;
        const int H = DATE_TO_OBS(s, answer);
        if (H <= m.NF) {
            std::vector<std::string> lines;
            // DATE_TO_OBS takes any code as a two-digit year that it is not (-1 becomes
            // 189999): say which period such an answer stands for.
            if (date_in_message(s, H) != answer) lines.push_back(std::to_string(typed) + " IS READ AS " + date(H) + ":");
            lines.push_back(date(H) + " IS NOT AFTER THE SAMPLE, WHICH ENDS AT " + date(m.NF));
            lines.push_back("A FORECAST RUNS FROM " + after + ": ENTER " + after + " OR LATER");
            show_message(s, "FORECASTING", lines);
            continue;
        }
        if (H > MAXOBS) {
            // The forecast may run past the data (a model without regressors), up to the
            // last observation the data set can hold.
            show_message(s, "FORECASTING", {"THE DATA END AT " + date(s.NOBS) + "; THE DATA SET HOLDS AT MOST",
                                            std::to_string(MAXOBS) + " OBSERVATIONS, TO " + date(MAXOBS) +
                                                ": NO FORECAST BEYOND IT"});
            continue;
        }
        int bad = 0;
        if (!m.readable(m.NF + 1, H, bad)) {
            show_message(s, "FORECASTING", {"A LAG REACHES OUTSIDE THE DATA SET AT " + date(bad)});
            continue;
        }
        if (int t = first_missing_regressor(s, m, H)) {
            std::vector<std::string> lines{"A REGRESSOR IS MISSING AT " + date(t)};
            if (t > m.NF + 1) {
                lines.push_back("FORECAST UP TO AN EARLIER PERIOD, " + after + " TO " + date(t - 1));
            } else {
                lines.emplace_back("NO PERIOD AFTER THE SAMPLE CAN BE FORECAST:");
                lines.emplace_back("LEAVE THE QUESTION WITH A BLANK ANSWER");
            }
            show_message(s, "FORECASTING", lines);
            continue;
        }
        st.HORIZON = H;
        return H;
    }
}

void forecast_results(Session& s, TvpState& st, const TvpModel& m, int H) {
    for (;;) {
        const int c = tvp_choose(s, "FORECAST RESULTS",
                                 {"STORE THE FORECAST VALUE OF THE EQUATION", "GRAPH THE FORECAST VALUES", "continue"}, 3, 3);
        if (c == 1) {
            store_series(s, st.TVP_FITTED, m.NS + 1, H, "GIVE A NAME FOR THE NEW VARIABLE", "CREATE A NEW VARIABLE",
                         TVP_TITLE);
        } else if (c == 2) {
            const int first = tvp_graph_first(m);
            std::vector<double> f, hi, lo;
            for (int t = first; t <= H; ++t) {
                f.push_back(st.TVP_FITTED(t));
                hi.push_back(st.TVP_FITTED(t) + 2.0 * st.TVP_FVAR(t));
                lo.push_back(st.TVP_FITTED(t) - 2.0 * st.TVP_FVAR(t));
            }
            tvp_graph(s, "OUT OF SAMPLE FORECAST", first, H, {{"FORECAST", f}, {"2*S.E.", hi}, {"2*S.E.", lo}});
        } else {
            return;
        }
    }
}

}  // namespace

void tvp_forecast_to(Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int H) {
    const TvpPass pass = tvp_silent_pass(s, st, m, P);
    for (int t = m.NF + 1; t <= H; ++t) {
        tvp_predict(st, m, t);
        Mat1<const double> Pp = st.TVP_PRED_COV.at(t);
        Mat1<double> Pc = st.TVP_FILT_COV.at(t);
        for (int j = 1; j <= m.NSTATE; ++j)
            for (int i = 1; i <= m.NSTATE; ++i) Pc(i, j) = Pp(i, j);
        double yhat = 0.0;
        st.TVP_FVAR(t) = tvp_gain(s, st, m, P, t, yhat);
        st.TVP_FITTED(t) = yhat;
        st.TVP_RESID(t) = m.y(s, t) - yhat;
    }
    // The fit from the filtered states over the sample. Beyond it the prediction above is
    // that fit already: beta(t|t) is beta(t|t-1) there, and tvp_gain sums z_t' beta + c_t
    // term by term in the order TvpModel::fit does.
    m.fit_sample(s, st.TVP_FILT_STATE.view(), P, st.TVP_FITTED, st.TVP_RESID);
    for (int t = m.NF + 1; t <= H; ++t) st.TVP_FVAR(t) = std::sqrt(st.TVP_FVAR(t) * pass.s2);
    for (int t = 1; t <= m.NF; ++t) st.TVP_FVAR(t) = 0.0;
}

void TVP_FORECAST(Session& s, int NPAR, Vec1<const double> P, int NFIX) {
    TvpState& st = s.state<TvpState>();
    const TvpModel m = tvp_model(s, NPAR, NFIX);
    s.NLEAD_PAR() = m.NSTATE;
    const int H = ask_horizon(s, st, m);
    if (H == 0) return;
    tvp_forecast_to(s, st, m, P, H);

    report(s, "1FORECAST PROCEDURE");
    report(s, edit_X(5) + "DATE" + edit_X(5) + "FORECAST VALUE" + edit_X(10) + "STANDARD ERROR OF FORECAST");
    for (int t = m.NF + 1; t <= H; ++t) {
        FreeWriter w;
        w.add(OBS_TO_DATE(s, t)).add(st.TVP_FITTED(t)).add(st.TVP_FVAR(t));
        for (const std::string& r : w.finish()) report(s, r);
    }
    forecast_results(s, st, m, H);
}

}  // namespace velta
