#include "matrix/lu.hpp"

#include <array>
#include <cmath>

#include "matrix/checks.hpp"

namespace velta {

namespace {

constexpr int INTERNAL_SCALE = 100;

// A pivot that is zero or NaN gives way to the floor.
void floor_pivot(double& pivot) {
    if (!(pivot < 0.0 || pivot > 0.0)) pivot = PIVOT_FLOOR;
}

}  // namespace

bool LU_DECOMP(Session& s, const MatrixPolicy& p, Mat1<double> a_arr, int n, int ld,
               Vec1<int> perm_arr, double& parity, Vec1<double> scale_arr) {
    std::array<double, INTERNAL_SCALE> internal;  // not cleared: every scale used is written first
    const bool own_scale = scale_arr.data() == nullptr;
    if (own_scale && n > INTERNAL_SCALE) matrix_detail::bad_size("LU_DECOMP");
    Mat1<double> a = matrix_detail::block("LU_DECOMP", a_arr, n, n, ld);
    Vec1<int> perm = matrix_detail::head("LU_DECOMP", perm_arr, n);
    Vec1<double> scale = own_scale ? Vec1<double>(internal.data(), n)
                                   : matrix_detail::head("LU_DECOMP", scale_arr, n);

    parity = 1.0;
    // Implicit scaling: scale(i) is the reciprocal of row i's largest magnitude. A NaN
    // never becomes the largest, so a row of zeros and NaNs counts as all-zero.
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j)
            if (std::fabs(a(i, j)) > big) big = std::fabs(a(i, j));
        if (big == 0.0) {
            if (p.zero_row != ZeroRowAction::silent) matrix_detail::write_singular_report(s, a);
            if (p.zero_row == ZeroRowAction::abandon)
                matrix_detail::abandon(p.module, "SINGULAR MATRIX");
            return false;
        }
        scale(i) = 1.0 / big;
    }

    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a(i, j);
            for (int k = 1; k < i; ++k) sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
        }
        // Pivot search: ties go to the later row (>=); a NaN never selects a row. When
        // every candidate is NaN no row is selected and the pivot stays in row j.
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            double sum = a(i, j);
            for (int k = 1; k < j; ++k) sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
            const double t = scale(i) * std::fabs(sum);
            if (t >= big) {
                imax = i;
                big = t;
            }
        }
        if (imax != j) {
            for (int k = 1; k <= n; ++k) std::swap(a(imax, k), a(j, k));
            parity = -parity;
            scale(imax) = scale(j);
        }
        perm(j) = imax;
        if (j < n) {
            floor_pivot(a(j, j));
            const double recip = 1.0 / a(j, j);
            for (int i = j + 1; i <= n; ++i) a(i, j) *= recip;
        }
    }
    if (n > 0) floor_pivot(a(n, n));
    return true;
}

void LU_BACKSUB(Session&, Mat1<const double> a_arr, int n, int ld, Vec1<const int> perm_arr,
                Vec1<double> b_arr) {
    Mat1<const double> a = matrix_detail::block("LU_BACKSUB", a_arr, n, n, ld);
    Vec1<const int> perm = matrix_detail::head("LU_BACKSUB", perm_arr, n);
    Vec1<double> b = matrix_detail::head("LU_BACKSUB", b_arr, n);
    for (int i = 1; i <= n; ++i)
        if (perm(i) < 1 || perm(i) > n) matrix_detail::bad_size("LU_BACKSUB");
    matrix_detail::lu_backsub(a, n, perm, b);
}

namespace matrix_detail {

void lu_backsub(Mat1<const double> a, int n, Vec1<const int> perm, Vec1<double> b) {
    int first = 0;  // first row with a nonzero (non-NaN) sum; rows before it are zero
    for (int i = 1; i <= n; ++i) {
        const int row = perm(i);
        double sum = b(row);
        b(row) = b(i);
        if (first != 0) {
            for (int k = first; k < i; ++k) sum -= a(i, k) * b(k);
        } else if (sum < 0.0 || sum > 0.0) {
            first = i;
        }
        b(i) = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b(i);
        for (int k = i + 1; k <= n; ++k) sum -= a(i, k) * b(k);
        b(i) = sum / a(i, i);
    }
}

}  // namespace matrix_detail

}  // namespace velta
