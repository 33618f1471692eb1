// Data tables (option 4 of the data module): the listing of every variable and
// observation into the output file alone, and the dated table of chosen variables,
// which goes to the output file and to a results window.
#pragma once

#include "core/session.hpp"

namespace velta {

// The "TABLES MENU": listing, table of selected variables, or return.
void DATA_TABLES(Session& s);

// The table list holds at most this many entries.
inline constexpr int MAX_TABLE_LIST = 80;

}  // namespace velta
