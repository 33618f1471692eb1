// Eigenvalues of a general real matrix: balancing, reduction to upper Hessenberg form by
// elimination with pivoting, and the Francis double-shift QR iteration. Called in that
// order on the same array; the matrix is destroyed.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Diagonal similarity with powers of 2 until a whole pass changes nothing; a row and
// column whose off-diagonal row or column sum is 0 are left alone.
void BALANCE_MATRIX(Session& s, Mat1<double> A, int N, int NP);

// Upper Hessenberg form in A(i, j), i <= j+1; the multipliers stay below the subdiagonal.
void HESSENBERG_REDUCE(Session& s, Mat1<double> A, int N, int NP);

// Iterations without a split that a block may take before the search gives up.
inline constexpr int QR_ITERATION_LIMIT = 30;

// WR, WI := real and imaginary parts of the Hessenberg matrix's eigenvalues, each at the
// row where it split off; a complex pair holds the negative imaginary part first. Bounded:
// after QR_ITERATION_LIMIT iterations on one block it gives up, sets WR and WI of every
// root not yet found to NaN and returns false.
bool HESSENBERG_QR_EIGEN(Session& s, Mat1<double> A, int N, int NP, Vec1<double> WR,
                         Vec1<double> WI);

}  // namespace velta
