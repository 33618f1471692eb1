// The final reporting pass of the GARCH-M filter (PASS_MODE 1): the prediction table,
// the variance graph and store, the residuals with the filtered variance and their
// analysis, and the "GARCH OPTIONS" menu of stores and graphs. Also what the pass and
// the smoother share: the graph writer and the scaling of residuals by a variance.
#pragma once

#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "garch/filter.hpp"

namespace velta {

// Runs after the pass's own evaluation has filled the model arrays and s2.
void garch_final_pass(Session& s, const GarchData& d, Vec1<const double> P, int NK);

// One series of a GARCH-M graph over first..last; `zero` series are written as
// single-precision zeros.
struct GarchSeries {
    const char* name;
    std::vector<double> values;
    bool zero = false;
};

// Writes the graph file (free-format records) for periods first..last and shows it.
// Fewer than one point: a message, and no file.
void garch_graph(Session& s, const char* title, int first, int last, std::vector<GarchSeries> series);

// The divisor of a residual scaled by its variance h: sqrt(h), with an h below
// GARCH_VAR_FLOOR (or NaN) taken as the floor, so that no period puts an infinity into
// the analysis. Such periods are counted in `floored`. This is a rule of the scaling
// alone: the filter floors only a negative or NaN h(t|t) and keeps 0 <= h < the floor.
double floored_root(double h, int& floored);

// The report line of the periods scaled by the floor; none when there were none.
void report_floored(Session& s, int floored);

}  // namespace velta
