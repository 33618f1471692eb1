// Series graphs (option 5 of the data module): one to three variables over a window of
// observations, written to the graph file "DUMP1" and drawn by SHOW_GRAPH, until the
// name question is answered empty.
#pragma once

#include <string>

#include "core/session.hpp"

namespace velta {

void GRAPH_SERIES(Session& s);

// One value record of the graph file: F15.6 when the value fits the field, else a
// free-format double, so that a missing or very large value stays readable (and the
// drawing names the series that holds it) instead of becoming a field of asterisks.
std::string graph_value_record(double v);

}  // namespace velta
