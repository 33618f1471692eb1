// Matrix products and transposes. The result array is never an operand array.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/policy.hpp"

namespace velta {

// C(1..ra, 1..cb) := A B, one leading dimension ld for the three arrays. A term whose
// factor has a magnitude below MPROD_LO or above MPROD_HI (NaN, infinities and the
// missing value included) is left out; an element with every term left out is 0.
// When ca != rb: with p.mprod_abandons the record " MATRICIES ARE NOT CONFORMABLE
// FAILURE IN MPROD" goes to the output file and the command is abandoned; otherwise it
// returns false with C untouched.
bool MPROD(Session& s, const MatrixPolicy& p, Mat1<const double> A, int ra, int ca,
           Mat1<const double> B, int rb, int cb, Mat1<double> C, int ld);

// C := A B with a leading dimension per array; every term is kept. Operands that do not
// conform abandon the command with the same message (shown, not written to a file).
void MPROD_LD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
              int cb, Mat1<double> C, int lda, int ldb, int ldc);

// C(1..n, 1..n) := A B' summed over t columns.
void MPROD_ABT(Session& s, Mat1<const double> A, Mat1<const double> B, int n, int t,
               Mat1<double> C, int ld);

// S(1..m, 1..n) := (A B' summed over t columns) / t, each sum divided by t. t >= 1.
void MOMENT_ABT(Session& s, Mat1<const double> A, Mat1<const double> B, int m, int n, int t,
                Mat1<double> S, int ld);

// Square form: B(i,j) := A(j,i) for i, j = 1..n.
void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int ld, int n);

// Rectangular form: B (n x m, leading dimension ldb) := the transpose of A (m x n, lda).
void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int m, int n, int lda, int ldb);

}  // namespace velta
