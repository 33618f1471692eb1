/*
 * Computes matrix products, scaled moment products and transposes over the leading blocks of
 * caller arrays, each block checked through matrix_detail::block under the routine's name. MPROD
 * and MPROD_LD share one product loop: MPROD drops terms with a factor outside [MPROD_LO,
 * MPROD_HI] and follows the module policy on non-conformable operands, while MPROD_LD keeps every
 * term and abandons. MPROD_ABT and MOMENT_ABT multiply A by B's transpose by indexing B(j, k),
 * without forming the transpose.
 */
#include "matrix/products.hpp"

#include <cmath>

#include "matrix/checks.hpp"

namespace velta {

namespace {

constexpr const char* NOT_CONFORMABLE = "MATRICIES ARE NOT CONFORMABLE FAILURE IN MPROD";

// A factor outside [LO, HI] in magnitude drops its term; a NaN is not at or above LO.
bool kept(double f) {
    const double m = std::fabs(f);
    // For example 1e-14 is below LO and drops its term; a NaN fails both comparisons and is
    // dropped too.
    return m >= MPROD_LO && m <= MPROD_HI;
}

// C := A B over k = 1..ca in order, each element from 0.
void product(Mat1<const double> A, Mat1<const double> B, Mat1<double> C, bool skip_terms) {
    // The bounds come from the blocks' sizes: C's rows and columns, and A's columns as the inner
    // length.
    for (long i = 1; i <= C.rows(); ++i)
        for (long j = 1; j <= C.cols(); ++j) {
            double sum = 0.0;
            for (long k = 1; k <= A.cols(); ++k) {
                const double a = A(i, k), b = B(k, j);
                // A term is kept only when both factors are in range; an element whose terms are
                // all dropped stays 0.
                if (skip_terms && !(kept(a) && kept(b))) continue;
                sum += a * b;
            }
            C(i, j) = sum;
        }
}

}  // namespace

bool MPROD(Session& s, const MatrixPolicy& p, Mat1<const double> A, int ra, int ca,
           Mat1<const double> B, int rb, int cb, Mat1<double> C, int ld) {
    // Conformability is tested before any block is formed, so a false return leaves C untouched.
    if (ca != rb) {
        if (!p.mprod_abandons) return false;
        // The record is written only when the output file is open; the abandonment follows either
        // way.
        if (s.output.is_open()) s.output.write_record(std::string(" ") + NOT_CONFORMABLE);
        matrix_detail::abandon(p.module, NOT_CONFORMABLE);
    }
    product(matrix_detail::block("MPROD", A, ra, ca, ld), matrix_detail::block("MPROD", B, rb, cb, ld),
            matrix_detail::block("MPROD", C, ra, cb, ld), true);
    return true;
}

void MPROD_LD(Session&, Mat1<const double> A, int ra, int ca, Mat1<const double> B, int rb,
              int cb, Mat1<double> C, int lda, int ldb, int ldc) {
    // This routine abandons under the module name "MATRIX" whatever the caller's module.
    if (ca != rb) matrix_detail::abandon("MATRIX", NOT_CONFORMABLE);
    product(matrix_detail::block("MPROD_LD", A, ra, ca, lda),
            matrix_detail::block("MPROD_LD", B, rb, cb, ldb),
            matrix_detail::block("MPROD_LD", C, ra, cb, ldc), false);
}

void MPROD_ABT(Session&, Mat1<const double> A_arr, Mat1<const double> B_arr, int n, int t,
               Mat1<double> C_arr, int ld) {
    auto A = matrix_detail::block("MPROD_ABT", A_arr, n, t, ld);
    auto B = matrix_detail::block("MPROD_ABT", B_arr, n, t, ld);
    auto C = matrix_detail::block("MPROD_ABT", C_arr, n, n, ld);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0.0;
            // B(j, k) reads B's row j, so C(i, j) is row i of A dotted with row j of B.
            for (int k = 1; k <= t; ++k) sum += A(i, k) * B(j, k);
            C(i, j) = sum;
        }
}

void MOMENT_ABT(Session&, Mat1<const double> A_arr, Mat1<const double> B_arr, int m, int n,
                int t, Mat1<double> S_arr, int ld) {
    // t is rejected below 1 before any block is formed, so the division by t never divides by
    // zero.
    if (t < 1) matrix_detail::bad_size("MOMENT_ABT");
    auto A = matrix_detail::block("MOMENT_ABT", A_arr, m, t, ld);
    auto B = matrix_detail::block("MOMENT_ABT", B_arr, n, t, ld);
    auto S = matrix_detail::block("MOMENT_ABT", S_arr, m, n, ld);
    const double divisor = static_cast<double>(t);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= t; ++k) sum += A(i, k) * B(j, k);
            S(i, j) = sum / divisor;
        }
}

void MTRANS(Session&, Mat1<const double> A_arr, Mat1<double> B_arr, int ld, int n) {
    auto A = matrix_detail::block("MTRANS", A_arr, n, n, ld);
    auto B = matrix_detail::block("MTRANS", B_arr, n, n, ld);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) B(i, j) = A(j, i);
}

void MTRANS(Session&, Mat1<const double> A_arr, Mat1<double> B_arr, int m, int n, int lda,
            int ldb) {
    auto A = matrix_detail::block("MTRANS", A_arr, m, n, lda);
    auto B = matrix_detail::block("MTRANS", B_arr, n, m, ldb);
    // i runs over B's n rows and j over its m columns, each element read from A(j, i).
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) B(i, j) = A(j, i);
}

}  // namespace velta
