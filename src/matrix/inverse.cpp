#include "matrix/inverse.hpp"

#include <array>
#include <limits>

#include "matrix/checks.hpp"
#include "matrix/lu.hpp"

namespace velta {

namespace {

// Internal work arrays of the variants without caller-supplied ones: the largest
// inverse_limit of any policy.
constexpr int INTERNAL_ORDER = 40;
constexpr int DET_PERM = 100;

// det := parity times the diagonal of the factors.
double lu_determinant(Mat1<const double> A, int n, double parity) {
    for (int j = 1; j <= n; ++j) parity *= A(j, j);
    return parity;
}

// Y := the inverse from A's factors, or what the policy leaves when there are none; TSS
// receives the parity when the policy asks for it (+1 without factors). A and Y are the
// checked n x n blocks and perm is LU_DECOMP's, so the substitution needs no checks.
void fill_inverse(Session& s, const MatrixPolicy& p, Mat1<const double> A, Mat1<double> Y,
                  int n, Vec1<const int> perm, bool factored, double parity) {
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) Y(i, j) = 0.0;
        Y(j, j) = 1.0;
    }
    if (p.parity_to_tss) s.TSS = factored ? parity : 1.0;
    if (factored) {
        for (int j = 1; j <= n; ++j) matrix_detail::lu_backsub(A, n, perm, Y.col(j));
    } else if (p.no_inverse == NoInverse::not_a_number) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) Y(i, j) = std::numeric_limits<double>::quiet_NaN();
    }
}

bool invert(Session& s, const MatrixPolicy& p, Mat1<double> A, Mat1<double> Y, int ld, int n,
            Mat1<double> W, Vec1<double> scale, Vec1<int> perm) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) W(i, j) = A(i, j);
    double parity = 0.0;
    const bool factored = LU_DECOMP(s, p, A, n, ld, perm, parity, scale);
    fill_inverse(s, p, A, Y, n, perm, factored, parity);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) A(i, j) = W(i, j);
    return factored;
}

}  // namespace

bool MATINV(Session& s, const MatrixPolicy& p, Mat1<double> A_arr, Mat1<double> Y_arr, int ld,
            int n) {
    static_assert(INTERNAL_ORDER >= matrix_policy::state_space.inverse_limit);
    if (p.inverse_limit <= 0 || n > p.inverse_limit) matrix_detail::bad_size("MATINV");
    Mat1<double> A = matrix_detail::block("MATINV", A_arr, n, n, ld);
    Mat1<double> Y = matrix_detail::block("MATINV", Y_arr, n, n, ld);
    std::array<double, INTERNAL_ORDER * INTERNAL_ORDER> w{};
    std::array<int, INTERNAL_ORDER> perm{};
    return invert(s, p, A, Y, ld, n, Mat1<double>(w.data(), n, n, n),
                  Vec1<double>(), Vec1<int>(perm.data(), n));
}

bool MATINV(Session& s, const MatrixPolicy& p, Mat1<double> A_arr, Mat1<double> Y_arr, int ld,
            int n, Mat1<double> copy, Vec1<double> scale, Vec1<int> perm) {
    if (p.inverse_limit > 0 && n > p.inverse_limit) matrix_detail::bad_size("MATINV");
    Mat1<double> A = matrix_detail::block("MATINV", A_arr, n, n, ld);
    Mat1<double> Y = matrix_detail::block("MATINV", Y_arr, n, n, ld);
    Mat1<double> W = matrix_detail::block("MATINV", copy, n, n, ld);
    return invert(s, p, A, Y, ld, n, W, matrix_detail::head("MATINV", scale, n),
                  matrix_detail::head("MATINV", perm, n));
}

bool MATDET(Session& s, const MatrixPolicy& p, Mat1<double> A_arr, int ld, int n, double& det) {
    if (n > DET_PERM) matrix_detail::bad_size("MATDET");
    Mat1<double> A = matrix_detail::block("MATDET", A_arr, n, n, ld);
    std::array<int, DET_PERM> perm;  // not cleared: LU_DECOMP writes every entry it uses
    double d = 0.0;
    const bool factored = LU_DECOMP(s, p, A, n, ld, Vec1<int>(perm.data(), n), d);
    // Without factors a silent variant still multiplies the diagonal, which holds the
    // zero of the all-zero row; a reporting variant leaves det as the caller had it.
    if (!factored && p.zero_row != ZeroRowAction::silent) return false;
    det = lu_determinant(A, n, d);
    return factored;
}

bool MATDET_INV(Session& s, const MatrixPolicy& p, Mat1<double> A_arr, Mat1<double> Y_arr, int ld,
                int n, double& det, bool invert_without_factors, Vec1<double> scale,
                Vec1<int> perm_arr) {
    if (n > DET_PERM) matrix_detail::bad_size("MATDET");
    if (p.inverse_limit > 0 && n > p.inverse_limit) matrix_detail::bad_size("MATINV");
    Mat1<double> A = matrix_detail::block("MATDET", A_arr, n, n, ld);
    Mat1<double> Y = matrix_detail::block("MATINV", Y_arr, n, n, ld);
    Vec1<int> perm = matrix_detail::head("MATINV", perm_arr, n);
    double parity = 0.0;
    const bool factored = LU_DECOMP(s, p, A, n, ld, perm, parity, matrix_detail::head("MATINV", scale, n));
    if (factored || p.zero_row == ZeroRowAction::silent) det = lu_determinant(A, n, parity);
    if (!factored && !invert_without_factors) return false;
    // Without factors A is as passed: the inversion's own report repeats the first.
    if (!factored && p.zero_row != ZeroRowAction::silent) matrix_detail::write_singular_report(s, A);
    fill_inverse(s, p, A, Y, n, perm, factored, parity);
    return factored;
}

}  // namespace velta
