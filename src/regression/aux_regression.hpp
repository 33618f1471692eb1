// The auxiliary regressions of the residual tests and the unit-root tests: a moment
// matrix of the list held in REG_VAR, summed over t0..NF straight from the data
// columns into WORK_MOM (no missing-value test), and the checks that keep their
// scratch series inside the data set. Nothing here writes a report line.
#pragma once

#include <string>

#include "core/session.hpp"

namespace velta {

// The line a test writes in place of its statistics when it cannot run.
inline constexpr const char* NO_FREE_COLUMNS = "TOO FEW FREE DATA COLUMNS";
inline constexpr const char* TOO_FEW_OBSERVATIONS = "TOO FEW OBSERVATIONS";
inline constexpr const char* LIST_TOO_LONG = "LIST TOO LONG";
inline constexpr const char* SAMPLE_OUT_OF_RANGE = "SAMPLE OUTSIDE OBSERVATIONS 1 TO 2000";
inline std::string not_computed_line(const std::string& indent, const std::string& test, const char* why) {
    return indent + " " + test + ": NOT COMPUTED, " + why;
}

// The scratch columns NVAR + 1 .. NVAR + ncols stay below the constant's column 80.
inline bool scratch_columns_free(const Session& s, int ncols) { return s.NVAR + ncols < CNST_COL; }

// WORK_MOM(i, j), i, j = 1..L := sum over t = t0..NF, in increasing t, of x_i(t) x_j(t),
// x_i(t) = DATA_X(REG_VAR(i), t + lag_i); lag_i = REG_LAG(i) for the first
// `lagged_entries` entries and 0 for the rest.
void aux_moments(Session& s, int L, int t0, int lagged_entries);

}  // namespace velta
