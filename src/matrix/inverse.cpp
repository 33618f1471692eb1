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

bool invert(Session& s, const MatrixPolicy& p, Mat1<double> A, Mat1<double> Y, int ld, int n,
            Mat1<double> W, Vec1<double> scale, Vec1<int> perm) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            Y(i, j) = 0.0;
            W(i, j) = A(i, j);
        }
        Y(i, i) = 1.0;
    }
    double parity = 0.0;
    const bool factored = LU_DECOMP(s, p, A, n, ld, perm, parity, scale);
    if (p.parity_to_tss) s.TSS = parity;
    if (factored) {
        for (int j = 1; j <= n; ++j) LU_BACKSUB(s, A, n, ld, perm, Y.col(j));
    } else if (p.no_inverse == NoInverse::not_a_number) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) Y(i, j) = std::numeric_limits<double>::quiet_NaN();
    }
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
    for (int j = 1; j <= n; ++j) d *= A(j, j);
    det = d;
    return factored;
}

}  // namespace velta
