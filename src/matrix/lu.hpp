// LU decomposition (Crout, column by column, scaled partial pivoting) and substitution.
// Every module's variant runs this code; the module's MatrixPolicy decides what an
// all-zero row does. Module entry points with the modules' own argument lists are in
// matrix/variants.hpp.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/policy.hpp"

namespace velta {

// Factorises the leading n x n block of `a` (the caller's whole array, leading dimension
// ld) in place: unit lower factor below the diagonal, upper factor on and above it, of
// the row-permuted matrix. perm(j) is the row interchanged with row j at step j; parity
// is +1 or -1. A zero (or NaN) pivot is replaced by PIVOT_FLOOR and the work goes on.
// An all-zero row (zeros and NaNs) is handled as p.zero_row says: abandon (report, then
// CommandAbandoned), or return false with `a` unchanged, parity +1 and perm not written.
// `scale` is the caller's work vector of at least n entries (regression results
// variant); when empty, an internal one of 100 entries is used, which bounds n at 100.
bool LU_DECOMP(Session& s, const MatrixPolicy& p, Mat1<double> a, int n, int ld,
               Vec1<int> perm, double& parity, Vec1<double> scale = {});

// Solves M x = b with the factors and permutation that LU_DECOMP left; b (n entries, a
// column of a matrix will do) receives x. Leading zeros of the permuted b are skipped.
void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                Vec1<double> b);

}  // namespace velta
