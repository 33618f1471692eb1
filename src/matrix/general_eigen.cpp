#include "matrix/general_eigen.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "matrix/checks.hpp"

namespace velta {

namespace {

constexpr double RADIX = 2.0;
constexpr double RADIX_SQ = RADIX * RADIX;
// Bounds that only infinite or absurdly scaled input can reach; they keep the factor a
// normal power of 2 and the passes finite.
constexpr int SCALE_STEPS = 1000;
constexpr int BALANCE_PASSES = 1000;

// One Francis double-shift step on rows and columns l..nn, chasing the bulge from row m
// down. (p, q, r) is the scaled first column of the doubly shifted matrix at row m.
void francis_step(Mat1<double> H, int l, int m, int nn, double p, double q, double r) {
    for (int k = m; k <= nn - 1; ++k) {
        const bool last = k == nn - 1;  // the reflector spans two rows only
        double scale = 1.0;
        if (k != m) {
            p = H(k, k - 1);
            q = H(k + 1, k - 1);
            r = last ? 0.0 : H(k + 2, k - 1);
            scale = std::fabs(p) + std::fabs(q) + std::fabs(r);
            if (scale == 0.0) continue;  // the bulge has vanished here
            p /= scale;
            q /= scale;
            r /= scale;
        }
        const double alpha = std::copysign(std::sqrt(p * p + q * q + r * r), p);
        if (k == m) {
            // By the choice of m the fill-in below H(m, m-1) is negligible; the reflector
            // turns the element's sign.
            if (l != m) H(k, k - 1) = -H(k, k - 1);
        } else {
            H(k, k - 1) = -alpha * scale;
            H(k + 1, k - 1) = 0.0;
            if (!last) H(k + 2, k - 1) = 0.0;
        }
        // Reflector P = I - tau v v', v = (1, v2, v3): P (p, q, r)' = (-alpha, 0, 0)'.
        const double pa = p + alpha;
        const double tau = pa / alpha;
        const double v2 = q / pa;
        const double v3 = r / pa;
        for (int j = k; j <= nn; ++j) {
            double w = H(k, j) + v2 * H(k + 1, j);
            if (!last) w += v3 * H(k + 2, j);
            H(k, j) -= tau * w;
            H(k + 1, j) -= tau * v2 * w;
            if (!last) H(k + 2, j) -= tau * v3 * w;
        }
        const int bottom = std::min(nn, k + 3);
        for (int i = l; i <= bottom; ++i) {
            double w = H(i, k) + v2 * H(i, k + 1);
            if (!last) w += v3 * H(i, k + 2);
            H(i, k) -= tau * w;
            H(i, k + 1) -= tau * v2 * w;
            if (!last) H(i, k + 2) -= tau * v3 * w;
        }
    }
}

}  // namespace

void BALANCE_MATRIX(Session&, Mat1<double> A_arr, int N, int NP) {
    auto A = matrix_detail::block("BALANCE_MATRIX", A_arr, N, N, NP);
    bool changed = true;
    for (int pass = 0; changed && pass < BALANCE_PASSES; ++pass) {
        changed = false;
        for (int i = 1; i <= N; ++i) {
            double c = 0.0, r = 0.0;
            for (int j = 1; j <= N; ++j) {
                if (j == i) continue;
                c += std::fabs(A(j, i));
                r += std::fabs(A(i, j));
            }
            if (c == 0.0 || r == 0.0) continue;
            // f is the power of 2 that brings column norm c f and row norm r / f closest;
            // c tracks c f^2 to compare with r.
            double f = 1.0;
            const double before = c + r;
            for (int k = 0; c < r / RADIX && k < SCALE_STEPS; ++k) {
                f *= RADIX;
                c *= RADIX_SQ;
            }
            for (int k = 0; c > r * RADIX && k < SCALE_STEPS; ++k) {
                f /= RADIX;
                c /= RADIX_SQ;
            }
            if ((c + r) / f < 0.95 * before) {
                changed = true;
                const double g = 1.0 / f;
                for (int j = 1; j <= N; ++j) A(i, j) *= g;
                for (int j = 1; j <= N; ++j) A(j, i) *= f;
            }
        }
    }
}

void HESSENBERG_REDUCE(Session&, Mat1<double> A_arr, int N, int NP) {
    auto A = matrix_detail::block("HESSENBERG_REDUCE", A_arr, N, N, NP);
    for (int m = 2; m <= N - 1; ++m) {
        // Pivot: the largest magnitude in column m-1 from row m down; the first on ties.
        double x = 0.0;
        int piv = m;
        for (int j = m; j <= N; ++j)
            if (std::fabs(A(j, m - 1)) > std::fabs(x)) {
                x = A(j, m - 1);
                piv = j;
            }
        if (piv != m) {
            for (int j = m - 1; j <= N; ++j) std::swap(A(piv, j), A(m, j));
            for (int j = 1; j <= N; ++j) std::swap(A(j, piv), A(j, m));
        }
        if (x == 0.0) continue;
        for (int i = m + 1; i <= N; ++i) {
            double y = A(i, m - 1);
            if (y == 0.0) continue;
            y /= x;
            A(i, m - 1) = y;
            for (int j = m; j <= N; ++j) A(i, j) -= y * A(m, j);
            for (int j = 1; j <= N; ++j) A(j, m) += y * A(j, i);
        }
    }
}

bool HESSENBERG_QR_EIGEN(Session&, Mat1<double> A_arr, int N, int NP, Vec1<double> WR_arr,
                         Vec1<double> WI_arr) {
    auto H = matrix_detail::block("HESSENBERG_QR_EIGEN", A_arr, N, N, NP);
    auto WR = matrix_detail::head("HESSENBERG_QR_EIGEN", WR_arr, N);
    auto WI = matrix_detail::head("HESSENBERG_QR_EIGEN", WI_arr, N);
    if (N == 0) return true;

    // Norm of the Hessenberg part, the scale of the split test where the diagonal is 0.
    double anorm = std::fabs(H(1, 1));
    for (int i = 2; i <= N; ++i)
        for (int j = i - 1; j <= N; ++j) anorm += std::fabs(H(i, j));

    double shift = 0.0;  // exceptional shifts taken so far, added back to every root
    int nn = N;          // the active block ends at row nn
    int its = 0;         // iterations of the current block
    while (nn >= 1) {
        int l = nn;
        for (; l >= 2; --l) {
            double s = std::fabs(H(l - 1, l - 1)) + std::fabs(H(l, l));
            if (s == 0.0) s = anorm;
            if (std::fabs(H(l, l - 1)) + s == s) break;
        }
        double x = H(nn, nn);
        if (l == nn) {
            WR(nn) = x + shift;
            WI(nn) = 0.0;
            --nn;
            its = 0;
            continue;
        }
        double y = H(nn - 1, nn - 1);
        double w = H(nn, nn - 1) * H(nn - 1, nn);
        if (l == nn - 1) {
            // The trailing 2 x 2 block: a real or a complex pair.
            const double p = 0.5 * (y - x);
            const double q = p * p + w;
            double z = std::sqrt(std::fabs(q));
            x += shift;
            if (q >= 0.0) {
                z = p >= 0.0 ? p + std::fabs(z) : p - std::fabs(z);
                WR(nn - 1) = WR(nn) = x + z;
                if (z != 0.0) WR(nn) = x - w / z;
                WI(nn - 1) = WI(nn) = 0.0;
            } else {
                WR(nn - 1) = WR(nn) = x + p;
                WI(nn - 1) = -z;
                WI(nn) = z;
            }
            nn -= 2;
            its = 0;
            continue;
        }
        if (its == QR_ITERATION_LIMIT) {
            for (int i = 1; i <= nn; ++i) WR(i) = WI(i) = std::numeric_limits<double>::quiet_NaN();
            return false;
        }
        if (its == 10 || its == 20) {  // exceptional shift
            shift += x;
            for (int i = 1; i <= nn; ++i) H(i, i) -= x;
            const double s = std::fabs(H(nn, nn - 1)) + std::fabs(H(nn - 1, nn - 2));
            x = y = 0.75 * s;
            w = -0.4375 * s * s;
        }
        ++its;
        // Start row: the lowest m whose subdiagonal element is negligible against the
        // first column (p, q, r) of (H - k1 I)(H - k2 I), k1 + k2 = x + y, k1 k2 = x y - w.
        int m = nn - 2;
        double p = 0.0, q = 0.0, r = 0.0;
        for (; m >= l; --m) {
            const double z = H(m, m);
            const double dx = x - z, dy = y - z;
            p = (dx * dy - w) / H(m + 1, m) + H(m, m + 1);
            q = H(m + 1, m + 1) - z - dx - dy;
            r = H(m + 2, m + 1);
            const double scale = std::fabs(p) + std::fabs(q) + std::fabs(r);
            p /= scale;
            q /= scale;
            r /= scale;
            if (m == l) break;
            const double u = std::fabs(H(m, m - 1)) * (std::fabs(q) + std::fabs(r));
            const double v =
                std::fabs(p) * (std::fabs(H(m - 1, m - 1)) + std::fabs(z) + std::fabs(H(m + 1, m + 1)));
            if (u + v == v) break;
        }
        // Below the subdiagonal only the multipliers of HESSENBERG_REDUCE or an earlier
        // bulge remain; the step reads these elements, so they are cleared first.
        for (int i = m + 2; i <= nn; ++i) {
            H(i, i - 2) = 0.0;
            if (i >= m + 3) H(i, i - 3) = 0.0;
        }
        francis_step(H, l, m, nn, p, q, r);
    }
    return true;
}

}  // namespace velta
