// The graph file "DUMP1": how every graph of the program reaches the screen and the
// printer. An analysis writes it, one item per record:
//   kind (FREQ, or 0 for a frequency axis), title (columns 1-40), N points, NSER series
//   (1 to 3), NSER names (columns 1-8), first and last date code, then the N values of
//   series 1, of series 2, of series 3, one value per record.
// Numbers are read free format, one read per record, so a record may hold more after
// its first item. Reading never stores past GRAPH_Y: the counts are checked first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/session.hpp"

namespace velta {

inline constexpr int GRAPH_MAX_SERIES = 3;

struct GraphFile {
    int kind = 0;            // the frequency of a graph over time; 0 for a spectrum
    std::string title;       // 40 columns
    bool title_read = false;
    int n = 0;               // points of each series
    int nser = 0;            // series, 1 to 3
    std::array<VarName, GRAPH_MAX_SERIES> names;
    int first_date = 0, last_date = 0;
    // Values of series k (1-based) are GRAPH_Y(n * (k - 1) + 1 .. n * k).
};

// Reads the records of a graph file into `g` and its values into GRAPH_Y(1..NSER*N).
// Returns "" when the file is sound, else one line (at most 60 characters) saying what
// is wrong: an unreadable or missing record, N below 1, NSER outside 1..3, more values
// than GRAPH_Y holds, or a value that is missing, infinite or not a number.
std::string read_graph_file(Session& s, const std::vector<std::string>& records, GraphFile& g);

}  // namespace velta
