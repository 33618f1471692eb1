// Graph windows and printed graphs, drawn from the graph file "DUMP1" of the work
// directory (see graph_file.hpp). The drawing goes through the kit's recorded drawing,
// so a graph window repaints from its own recording and never reads the file again.
//
// Page units: u across from 0 to 12, v up from 0 to 9.5; (u, v) is drawn at
// x = u / 12, y = 1 - v / 9.5 of the drawing area. The frame spans u 2..10.5 and
// v 1.75..7.75; values are scaled to 0..6 above its bottom edge.
#pragma once

#include "core/session.hpp"

namespace velta {

// Reads the graph file, draws it in a new graph window (which stays open), then asks
// "continue or print graph". Overwrites WINDOW_TITLE.
void SHOW_GRAPH(Session& s);
// Reads the graph file and draws it onto a print job. Overwrites WINDOW_TITLE.
void PRINT_GRAPH(Session& s, Surface job);
// Prints the graph file as it now stands: the print dialog "print last graph", then
// the drawing. Without a graph file nothing is asked or printed.
void PRINT_LAST_GRAPH(Session& s);

}  // namespace velta
