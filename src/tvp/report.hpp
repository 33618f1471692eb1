// The reporting pass of the filter (PASS_MODE 1) and the pieces the smoother and the
// forecast share with it: the path tables, the graphs, the stores. Block A runs after
// the likelihood sums: "COVAR.TIM", the filtered path tables, the path graphs with
// bands of two standard errors and the path stores. Block B runs after F is set: the
// fit from the updated states, the residual summary, the results window and the
// "ANALYSE RESULTS" menu.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "shell/graph.hpp"
#include "tvp/model.hpp"
#include "tvp/state.hpp"

namespace velta {

inline constexpr const char* TVP_TITLE = "STOCHASTIC REGRESSION";

void tvp_report_paths(Session& s, TvpState& st, const TvpModel& m);
void tvp_report_residuals(Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P);
// The reporting pass at a vector the likelihood cannot be formed at: one report line
// and a message saying why, instead of the report.
void tvp_report_refused(Session& s, const std::string& why);

// ---- shared with the smoother and the forecast --------------------------------------

// CHOOSE_LINE over `lines` with the default DEF; Cancel gives ON_CANCEL.
int tvp_choose(Session& s, std::string_view title, std::initializer_list<const char*> lines, int DEF, int ON_CANCEL);

// The path tables of `states` over NS+1..NF in blocks of five states: heading
// "PERIOD  " + `middle` + "TIME VARYING PARAMETERS", the names with their lags, one row
// of G14.2 values per period.
void tvp_path_tables(Session& s, const TvpModel& m, const Array2<double>& states, std::string_view middle,
                     bool smoothed_lags);

// A graph over periods first..last of the given series (names as they stand, values
// of observations first..last); the title as one free-format text item and every
// value a free-format record, so a small value keeps its digits.
void tvp_graph(Session& s, const std::string& title, int first, int last, std::vector<GraphSeries> series);

// The graphs of the filter, the smoother and the forecast start TVP_GRAPH_LEAD periods
// after NS; a graph of residuals of the fit, which exist from t1 on, no earlier than t1.
inline constexpr int TVP_GRAPH_LEAD = 5;
inline int tvp_graph_first(const TvpModel& m) { return m.NS + TVP_GRAPH_LEAD; }
inline int tvp_residual_graph_first(const TvpModel& m) { return std::max(tvp_graph_first(m), m.t1); }

// The graph of `resid` over first..NF against a zero line.
void tvp_residual_graph(Session& s, const TvpModel& m, const std::string& title, const Array1<double>& resid,
                        int first);
// The graph of `fitted` over first..NF against the dependent variable.
void tvp_fit_graph(Session& s, const TvpModel& m, const std::string& title, const Array1<double>& fitted, int first);

// Stores row i of `states` over NS+1..NF as a new variable named in "SAVE PARAMETER".
void tvp_store_path(Session& s, const TvpModel& m, const Array2<double>& states, int i);

}  // namespace velta
