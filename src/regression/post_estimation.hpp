// The end of the results report: the post-estimation menu "REGRESSION" (store the
// residuals or the fitted values as a new variable, graph the residuals or the actual
// and fitted values, continue) and the line-printer plot of actual and fitted values,
// which goes to the output file alone. Also the graph-file writer that the regression
// module's graphs share.
#pragma once

#include "core/session.hpp"
#include "regression/state.hpp"
#include "shell/graph.hpp"

namespace velta {

// The menu until "continue" or Cancel, which keep the equation for a later three-step
// correction (PREV_K, PREV_COEF, PREV_LIST); then the plot when EQ_NO > 0. Reads RESID
// and FITTED at NS..NF + NFORE as the report left them.
void post_estimation(Session& s, RegressionState& r);

// The line-printer plot of y and FITTED over NS..last, to the output file only.
void write_line_printer_plot(Session& s, int last);

// Shows a graph of the regression module: its title is written free format and its
// names in 8 columns (see show_graph_of in shell/graph.hpp).
void show_regression_graph(Session& s, GraphOut g);

}  // namespace velta
