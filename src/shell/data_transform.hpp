// Transformations (option 6 of the data module): new variables computed from held ones
// (arithmetic with a constant, log, lags, difference, exponential), deleting a variable,
// and a time trend, a seasonal or a dummy series. New columns are appended above NVAR,
// never at column 80 ("CNST"), and hold MISSING_VALUE wherever they have no value.
#pragma once

#include "core/session.hpp"

namespace velta {

// The menu of ten operations, shown again after each until it is cancelled.
void TRANSFORM_MENU(Session& s);

// Operations of TRANSFORM_CALC; any other OP computes as ADDITION.
enum TransformOp {
    OP_ADD = 1,       // NEW = V1 + V2 + c    (c = CONST, or 0 when |CONST| <= TINY)
    OP_SUBTRACT = 2,  // NEW = V1 - V2 + c
    OP_MULTIPLY = 3,  // NEW = V1 * V2 * c    (c = CONST, or 1 when |CONST| <= TINY)
    OP_DIVIDE = 4,    // NEW = V1 * c / V2, 0.0 where |V2| <= TINY
    OP_LOG = 5,       // NEW = ln V1, missing where V1 < TINY
    OP_LAG = 6,       // columns NEW..NEW+V2-1 = V1 lagged 1..V2 (V2 is the lag order)
    OP_DIFFERENCE = 7,  // NEW = V1(t) - V1(t-1), missing at observation 1
    OP_EXP = 8,       // NEW = exp V1
};

// The small-magnitude threshold, 1.0E-15 in single precision widened to double.
inline const double TRANSFORM_TINY = static_cast<double>(1.0e-15f);

// Fills the new column(s) over all observations: the result at 1..NOBS, MISSING_VALUE
// elsewhere and wherever an input is missing or a result is not a finite value at most
// MISSING_LIMIT. Observations set missing for such reasons are told in one warning
// window per call, with their count. V1 and V2 (for OP 1 to 4) must be data columns
// and the new columns must lie within 1..79; anything else abandons the command.
// Reads its inputs whole before it writes, so a new column may overlap an input.
void TRANSFORM_CALC(Session& s, int OP, int V1, int V2, int NEW, double CONST);

}  // namespace velta
