// Matrix inverse and determinant through the LU factorisation, under a module's policy.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/policy.hpp"

namespace velta {

// Y's leading n x n block := the inverse of A's; A (leading dimension ld, as Y) comes back
// bit for bit as passed, and nothing outside Y's block is touched. A zero pivot is
// floored, so a singular matrix without an all-zero row gives huge elements. On an
// all-zero row: abandoned, or Y's block holds p.no_inverse and the result is false. The
// order may not exceed p.inverse_limit (or ld when that is 0); 0 does nothing.
// With p.parity_to_tss, TSS receives the parity of the factorisation (+1 on failure).
bool MATINV(Session& s, const MatrixPolicy& p, Mat1<double> A, Mat1<double> Y, int ld, int n);

// The same with the caller's work arrays (regression results variant): `copy` (ld x ld)
// keeps A, `scale` (n entries or more) and `perm` (n entries) serve LU_DECOMP.
bool MATINV(Session& s, const MatrixPolicy& p, Mat1<double> A, Mat1<double> Y, int ld, int n,
            Mat1<double> copy, Vec1<double> scale, Vec1<int> perm);

// det := the determinant of A's leading n x n block, which is left holding its LU factors.
// On an all-zero row: abandoned; with a silent policy the product of the unfactorised
// diagonal (0) is returned; with a reporting policy det keeps its value and the result
// is false. n is at most 100.
bool MATDET(Session& s, const MatrixPolicy& p, Mat1<double> A, int ld, int n, double& det);

// MATDET and then MATINV of one matrix from a single factorisation, det and Y bit for bit
// as the two calls give them (and TSS as MATINV leaves it). A's block is left holding the
// factors, so pass a copy. On an all-zero row the report is written for each routine:
// once, and then, with invert_without_factors, again for the inversion, which fills Y
// and TSS as MATINV does; otherwise Y and TSS are left alone. `scale` and `perm` (n
// entries or more) are the caller's work storage.
bool MATDET_INV(Session& s, const MatrixPolicy& p, Mat1<double> A, Mat1<double> Y, int ld, int n,
                double& det, bool invert_without_factors, Vec1<double> scale, Vec1<int> perm);

}  // namespace velta
