// The matrix routines as each module calls them: one namespace per using module, holding
// that module's variants under their own names and argument lists. A module calls only
// its own namespace, e.g.
//
//     state_space_matrix::MATINV(s, A, Y, NP, N, IERR);
//     calculator_matrix::MPROD(s, A, r1, c1, B, r2, c2, C, 15);
//
// Every entry is one line over the single implementation of its family (matrix/lu.hpp,
// inverse.hpp, products.hpp, symmetric.hpp, general_eigen.hpp) with the module's
// MatrixPolicy (matrix/policy.hpp). Matrix arguments are views of the caller's whole
// array (its rows, columns and leading dimension); a routine works on the block its
// size arguments describe and abandons the command when that block would leave the
// array. Where a module's variant once stopped the program, it writes its message where
// defined and throws CommandAbandoned. Results that the variants never returned (the
// bool of MATINV, CHOLESKY, JACOBI_EIGEN, HESSENBERG_QR_EIGEN) may be ignored.
#pragma once

#include "core/abandon.hpp"
#include "matrix/general_eigen.hpp"
#include "matrix/inverse.hpp"
#include "matrix/lu.hpp"
#include "matrix/policy.hpp"
#include "matrix/products.hpp"
#include "matrix/symmetric.hpp"

namespace velta {

// Matrix calculator: nothing is reported; an all-zero row gives no factors silently
// (MATINV: NaN block, MATDET: 0); non-conformable MPROD leaves C alone.
namespace calculator_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::calculator;
inline bool LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d) {
    return velta::LU_DECOMP(s, policy, a, n, ld, perm, d);
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline bool MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int ld, int n) {
    return velta::MATINV(s, policy, A, Y, ld, n);
}
inline void MATDET(Session& s, Mat1<double> A, int ld, int n, double& det) {
    det = 0.0;
    velta::MATDET(s, policy, A, ld, n, det);
}
inline bool MPROD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
                  int cb, Mat1<double> C, int ld) {
    return velta::MPROD(s, policy, A, ra, ca, B, rb, cb, C, ld);
}
inline void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int ld, int n) {
    velta::MTRANS(s, A, B, ld, n);
}
inline bool CHOLESKY(Session& s, Mat1<const double> A, int N, int NP, Mat1<double> L) {
    return velta::CHOLESKY(s, A, N, NP, L);
}
inline bool JACOBI_EIGEN(Session& s, Mat1<double> A, int N, int NP, Vec1<double> D,
                         Mat1<double> V, int& NROT) {
    return velta::JACOBI_EIGEN(s, policy, A, N, NP, D, V, NROT);
}
inline void BALANCE_MATRIX(Session& s, Mat1<double> A, int N, int NP) { velta::BALANCE_MATRIX(s, A, N, NP); }
inline void HESSENBERG_REDUCE(Session& s, Mat1<double> A, int N, int NP) {
    velta::HESSENBERG_REDUCE(s, A, N, NP);
}
inline bool HESSENBERG_QR_EIGEN(Session& s, Mat1<double> A, int N, int NP, Vec1<double> WR,
                                Vec1<double> WI) {
    return velta::HESSENBERG_QR_EIGEN(s, A, N, NP, WR, WI);
}
}  // namespace calculator_matrix

// Regression set-up module, used by Johansen estimation and recursive estimation: an
// all-zero row reports to the results file and abandons the command; order <= 20.
namespace regression_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::regression_setup;
inline void LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d) {
    velta::LU_DECOMP(s, policy, a, n, ld, perm, d);
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline void MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int ld, int n) {
    velta::MATINV(s, policy, A, Y, ld, n);
}
inline void MPROD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
                  int cb, Mat1<double> C, int ld) {
    velta::MPROD(s, policy, A, ra, ca, B, rb, cb, C, ld);
}
inline void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int ld, int n) {
    velta::MTRANS(s, A, B, ld, n);
}
}  // namespace regression_matrix

// Regression results module: the Newey-West covariance, whose MATINV and LU_DECOMP take
// the caller's work arrays (order bounded by ld), and recursive estimation's MPROD_ABT.
namespace regression_results_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::regression_results;
inline void LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d,
                      Vec1<double> scale) {
    velta::LU_DECOMP(s, policy, a, n, ld, perm, d, scale);
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline void MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int ld, int n, Mat1<double> copy,
                   Vec1<double> scale, Vec1<int> perm) {
    velta::MATINV(s, policy, A, Y, ld, n, copy, scale, perm);
}
inline void MPROD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
                  int cb, Mat1<double> C, int ld) {
    velta::MPROD(s, policy, A, ra, ca, B, rb, cb, C, ld);
}
inline void MPROD_ABT(Session& s, Mat1<const double> A, Mat1<const double> B, int n, int t,
                      Mat1<double> C, int ld) {
    velta::MPROD_ABT(s, A, B, n, t, C, ld);
}
}  // namespace regression_results_matrix

// Johansen estimation: its own CHOLESKY and JACOBI_EIGEN (the latter notes a stall in
// the output file), the MOMENT_ABT of the step-response and Johansen module, and the
// regression set-up module's inverse, product and transpose.
namespace johansen_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::johansen;
using regression_matrix::MATINV;
using regression_matrix::MPROD;
using regression_matrix::MTRANS;
inline void MOMENT_ABT(Session& s, Mat1<const double> A, Mat1<const double> B, int m, int n, int t,
                       Mat1<double> S, int ld) {
    velta::MOMENT_ABT(s, A, B, m, n, t, S, ld);
}
inline bool CHOLESKY(Session& s, Mat1<const double> A, int N, int NP, Mat1<double> L) {
    return velta::CHOLESKY(s, A, N, NP, L);
}
inline bool JACOBI_EIGEN(Session& s, Mat1<double> A, int N, int NP, Vec1<double> D,
                         Mat1<double> V, int& NROT) {
    return velta::JACOBI_EIGEN(s, policy, A, N, NP, D, V, NROT);
}
}  // namespace johansen_matrix

// Step responses share the module of MOMENT_ABT with the Johansen analysis.
namespace step_response_matrix {
using johansen_matrix::MOMENT_ABT;
}  // namespace step_response_matrix

// Time-varying parameter regression (smoother): as the regression set-up module.
namespace tvp_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::tvp;
inline void LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d) {
    velta::LU_DECOMP(s, policy, a, n, ld, perm, d);
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline void MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int ld, int n) {
    velta::MATINV(s, policy, A, Y, ld, n);
}
inline void MPROD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
                  int cb, Mat1<double> C, int ld) {
    velta::MPROD(s, policy, A, ra, ca, B, rb, cb, C, ld);
}
}  // namespace tvp_matrix

// GARCH-M: an all-zero row reports to the results file and the work goes on; MATINV then
// returns false with a NaN block.
namespace garch_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::garch;
inline bool LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d) {
    return velta::LU_DECOMP(s, policy, a, n, ld, perm, d);
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline bool MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int ld, int n) {
    return velta::MATINV(s, policy, A, Y, ld, n);
}
inline void MPROD(Session& s, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
                  int cb, Mat1<double> C, int ld) {
    velta::MPROD(s, policy, A, ra, ca, B, rb, cb, C, ld);
}
inline void MPROD_LD(Session& s, Mat1<const double> A, int m, int n, Mat1<const double> B, int n2,
                     int l, Mat1<double> C, int lda, int ldb, int ldc) {
    velta::MPROD_LD(s, A, m, n, B, n2, l, C, lda, ldb, ldc);
}
inline void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int m, int n, int lda, int ldb) {
    velta::MTRANS(s, A, B, m, n, lda, ldb);
}
}  // namespace garch_matrix

// State-space models: an all-zero row reports to the results file and sets IERR = 1;
// MATINV writes its parity into TSS and leaves the identity on failure; order <= 40.
namespace state_space_matrix {
inline constexpr const MatrixPolicy& policy = matrix_policy::state_space;
inline void LU_DECOMP(Session& s, Mat1<double> a, int n, int ld, Vec1<int> perm, double& d,
                      int& IERR) {
    IERR = 0;
    IERR = velta::LU_DECOMP(s, policy, a, n, ld, perm, d) ? 0 : 1;
}
inline void LU_BACKSUB(Session& s, Mat1<const double> a, int n, int ld, Vec1<const int> perm,
                       Vec1<double> b) {
    velta::LU_BACKSUB(s, a, n, ld, perm, b);
}
inline void MATINV(Session& s, Mat1<double> A, Mat1<double> Y, int NP, int N, int& IERR) {
    IERR = 0;
    IERR = velta::MATINV(s, policy, A, Y, NP, N) ? 0 : 1;
}
// N = 0 writes neither DET nor IERR.
inline void MATDET(Session& s, Mat1<double> A, int NP, int N, double& DET, int& IERR) {
    if (N == 0) return;
    IERR = 0;
    IERR = velta::MATDET(s, policy, A, NP, N, DET) ? 0 : 1;
}
// MATDET(A, DET, IERR) followed by MATINV(A, Y, IERR) on one factorisation of A, which
// is left holding the factors (pass a copy); on an all-zero row the inversion (and its
// report) is skipped unless invert_without_factors. IERR = 1 when A had no factors.
inline void MATDET_INV(Session& s, Mat1<double> A, Mat1<double> Y, int NP, int N, double& DET, int& IERR,
                       bool invert_without_factors, Vec1<double> scale, Vec1<int> perm) {
    IERR = 0;
    if (N == 0) {  // MATDET writes nothing; MATINV only its parity
        s.TSS = 1.0;
        return;
    }
    IERR = velta::MATDET_INV(s, policy, A, Y, NP, N, DET, invert_without_factors, scale, perm) ? 0 : 1;
}
inline void MPROD_LD(Session& s, Mat1<const double> A, int m, int n, Mat1<const double> B, int n2,
                     int l, Mat1<double> C, int lda, int ldb, int ldc) {
    velta::MPROD_LD(s, A, m, n, B, n2, l, C, lda, ldb, ldc);
}
inline void MPROD_ABT(Session& s, Mat1<const double> A, Mat1<const double> B, int n, int t, Mat1<double> C,
                      int ld) {
    velta::MPROD_ABT(s, A, B, n, t, C, ld);
}
inline void MTRANS(Session& s, Mat1<const double> A, Mat1<double> B, int m, int n, int lda, int ldb) {
    velta::MTRANS(s, A, B, m, n, lda, ldb);
}
}  // namespace state_space_matrix

}  // namespace velta
