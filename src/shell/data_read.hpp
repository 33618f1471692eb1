// Reading data files (option 1 of the data module): the "READ DATA" menu and the
// readers of the sequential file ("VELTA.DAT"), the file by variable ("velta.var") and
// the file by observation ("velta.obs"). A reader only appends columns; it never
// overwrites a held variable, never writes column 80, and a series that does not read
// leaves the data set, NVAR, NOBS, NS and NF as they were before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.hpp"

namespace velta {

// The menu: by variable, by observation, or sequential (the default); Cancel returns.
void read_data_file(Session& s);

void read_by_variable(Session& s);
void read_by_observation(Session& s);
void read_sequential(Session& s);

// A window longer than this many observations is refused before anything is read.
inline constexpr long MAX_WINDOW = 100000;

// The header record of a series in the sequential file: variable number in columns 1-5
// (read, ignored), the name in columns 6-13 as it stands, and three integers anywhere in
// columns 14-40 (a flag, ignored, then the first and last date codes). nullopt when
// columns 1-5 are not an integer or columns 14-40 do not give both date codes.
struct SequentialHeader {
    VarName name;
    int first_code = 0;
    int last_code = 0;
};
std::optional<SequentialHeader> parse_sequential_header(std::string_view record);

}  // namespace velta
