// Cholesky factorisation with a diagonal shift, and the cyclic Jacobi eigenproblem.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/policy.hpp"

namespace velta {

// Factors A + delta I = L L', delta = 1.5 (N+1) eta max(0, max A(i,i)), eta = 2^-44,
// reading A's diagonal and upper triangle only. L's N x N block receives the lower
// factor (0 above the diagonal) only on success. Returns false, L untouched, for
// N < 1, N > 12, NP < N, or a shifted pivot <= 0; the caller decides what follows.
bool CHOLESKY(Session& s, Mat1<const double> A, int N, int NP, Mat1<double> L);

// All eigenvalues (D, in the order of the diagonal they grew from) and normalised
// eigenvectors (columns of V's N x N block) of the symmetric matrix given by A's
// diagonal and upper triangle. The upper triangle is overwritten (0 after convergence);
// the diagonal and lower triangle are untouched. Gives up after 50 sweeps, returning
// false with the values reached; with p.jacobi_notes_stall it says so in the output file.
bool JACOBI_EIGEN(Session& s, const MatrixPolicy& p, Mat1<double> A, int N, int NP,
                  Vec1<double> D, Mat1<double> V, int& NROT);

}  // namespace velta
