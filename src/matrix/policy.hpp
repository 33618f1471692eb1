// What differs between the modules' variants of the matrix routines, as one small value
// per module. Each family is implemented once and reads its module's policy; nothing
// else may vary between variants (the numerics are the same everywhere).
#pragma once

#include <string_view>

namespace velta {

// The pivot floor: 1.0E-20 held in single precision, widened. It replaces a zero pivot.
inline constexpr double PIVOT_FLOOR = static_cast<double>(1.0e-20f);  // 9.999999682655225E-21
// MPROD leaves out a term with a factor below LO or above HI in magnitude.
inline constexpr double MPROD_LO = static_cast<double>(1.0e-13f);  // 9.9999998245167E-14
inline constexpr double MPROD_HI = static_cast<double>(1.0e16f);   // 1.0000000272564224E16

// What LU_DECOMP does on meeting a row whose elements are all zero (or NaN).
enum class ZeroRowAction {
    abandon,  // report to the results file, then the command is abandoned
    report,   // report to the results file, return without factors
    silent,   // return without factors, writing nothing
};

// What MATINV leaves in the inverse block when LU_DECOMP returned without factors.
enum class NoInverse {
    identity,      // the identity it starts from
    not_a_number,  // quiet NaN in every element: no usable inverse, visibly so
};

struct MatrixPolicy {
    std::string_view module;
    ZeroRowAction zero_row;
    int inverse_limit;          // highest order MATINV accepts; 0: the leading dimension
    NoInverse no_inverse;       // MATINV after a zero row (non-abandoning variants)
    bool parity_to_tss;         // MATINV writes the parity of its LU_DECOMP into TSS
    bool mprod_abandons;        // MPROD, operands not conformable: record + abandon;
                                // false: return leaving C alone, writing nothing
    bool jacobi_notes_stall;    // JACOBI_EIGEN writes "50 iterations should never
                                // happen" to the output file when it gives up
};

namespace matrix_policy {

// Regression set-up module: Johansen estimation and recursive estimation.
inline constexpr MatrixPolicy regression_setup{"REGRESSION", ZeroRowAction::abandon, 20,
                                               NoInverse::identity, false, true, false};
// Regression results module: the Newey-West covariance (caller-supplied work arrays, so
// the order is bounded by the leading dimension) and recursive estimation's MPROD_ABT.
inline constexpr MatrixPolicy regression_results{"REGRESSION", ZeroRowAction::abandon, 0,
                                                 NoInverse::identity, false, true, false};
// Johansen estimation's own copies (CHOLESKY, JACOBI_EIGEN); its inverses and products
// are the regression set-up module's.
inline constexpr MatrixPolicy johansen{"JOHANSEN", ZeroRowAction::abandon, 20,
                                       NoInverse::identity, false, true, true};
inline constexpr MatrixPolicy tvp{"TVP", ZeroRowAction::abandon, 20, NoInverse::identity,
                                  false, true, false};
inline constexpr MatrixPolicy garch{"GARCH-M", ZeroRowAction::report, 20,
                                    NoInverse::not_a_number, false, true, false};
inline constexpr MatrixPolicy state_space{"STATE SPACE", ZeroRowAction::report, 40,
                                          NoInverse::identity, true, true, false};
inline constexpr MatrixPolicy calculator{"MATRIX", ZeroRowAction::silent, 15,
                                         NoInverse::not_a_number, false, false, false};

}  // namespace matrix_policy

}  // namespace velta
