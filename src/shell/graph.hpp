// Graph windows and printed graphs, drawn from the graph file "DUMP1" of the work
// directory (see graph_file.hpp). The drawing goes through the kit's recorded drawing,
// so a graph window repaints from its own recording and never reads the file again.
//
// Page units: u across from 0 to 12, v up from 0 to 9.5; (u, v) is drawn at
// x = u / 12, y = 1 - v / 9.5 of the drawing area. The frame spans u 2..10.5 and
// v 1.75..7.75; values are scaled to 0..6 above its bottom edge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.hpp"

namespace velta {

// A graph as an analysis writes it into the graph file.
struct GraphSeries {
    std::string name;            // columns 1-8 of its record
    std::vector<double> values;  // N values
    bool single = false;         // with free_values: written as single-precision items
};
struct GraphOut {
    int kind = 0;                // FREQ for a graph over time, 0 for a frequency axis
    std::string title;           // the title record as written
    int first_date = 0, last_date = 0;
    std::vector<GraphSeries> series;  // 1 to 3, each of N values
    bool free_values = false;    // values as free-format records instead of F15.6
};

// The records of the graph file for g: numbers in free format, names and the title as
// they stand, values one per record (F15.6, or free format when that would overflow;
// free format throughout with free_values).
std::vector<std::string> graph_file_records(const GraphOut& g);

// A series of a graph over periods first..last: a(first), ..., a(last); none when
// last < first.
std::vector<double> values_of(const Array1<double>& a, int first, int last);

// Writes g as the graph file and shows it with SHOW_GRAPH. A graph file that cannot be
// written is said so in a message titled `message_title`, and nothing is drawn.
void show_graph_of(Session& s, const GraphOut& g, std::string_view message_title = "OOOOPS");

// Reads the graph file, draws it in a new graph window (which stays open), then asks
// "continue or print graph". Overwrites WINDOW_TITLE.
void SHOW_GRAPH(Session& s);
// Reads the graph file and draws it onto a print job. Overwrites WINDOW_TITLE.
void PRINT_GRAPH(Session& s, Surface job);
// Prints the graph file as it now stands: the print dialog "print last graph", then
// the drawing. Without a graph file nothing is asked or printed.
void PRINT_LAST_GRAPH(Session& s);

}  // namespace velta
