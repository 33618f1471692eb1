/*
 * Factors a shifted symmetric matrix as L L', and finds all eigenvalues and eigenvectors of a
 * symmetric matrix by cyclic Jacobi rotations. Both work on 1-based views of the caller's arrays,
 * which matrix_detail block and head check. CHOLESKY builds the whole upper factor in a local
 * buffer and copies its transpose into L only when every pivot is positive, so a failure leaves L
 * as it was. JACOBI_EIGEN reads and rotates only A's upper triangle and gathers eigenvectors in
 * V's columns. After each sweep it refreshes D from accumulated shifts, and its fixed work arrays
 * set its order limit.
 */
#include "matrix/symmetric.hpp"

#include <array>
#include <cmath>

#include "matrix/checks.hpp"

namespace velta {

namespace {

constexpr double ETA = 5.684341886080802e-14;  // 2^-44
constexpr int CHOLESKY_MAX = 12;   // its packed work area of 100 holds (N+1)(N+2)/2 <= 100
constexpr int JACOBI_MAX = 100;
constexpr int JACOBI_SWEEPS = 50;

}  // namespace

bool CHOLESKY(Session&, Mat1<const double> A_arr, int N, int NP, Mat1<double> L_arr) {
    static_assert(ETA == 0x1p-44);
    if (N < 1 || N > CHOLESKY_MAX || NP < N) return false;
    auto A = matrix_detail::block("CHOLESKY", A_arr, N, N, NP);
    auto L = matrix_detail::block("CHOLESKY", L_arr, N, N, NP);

    double dmax = 0.0;
    for (int i = 1; i <= N; ++i)
        if (A(i, i) > dmax) dmax = A(i, i);
    // The shift is 1.5 (N+1) ETA dmax: for N = 2 and a largest diagonal of 4 it is (2.5 + 2) x 4
    // ETA = 18 ETA. dmax starts at 0, so an all-nonpositive diagonal gives no shift.
    const double delta = ((N + 3) * ETA / 2.0 + N * ETA) * dmax;

    // The upper factor U = L', built in full before anything reaches L.
    std::array<double, CHOLESKY_MAX * CHOLESKY_MAX> u_store{};
    Mat1<double> U(u_store.data(), N, N, N);
    for (int i = 1; i <= N; ++i) {
        for (int j = i; j <= N; ++j) {
            double sum = A(i, j);
            // Row i of U needs only the rows above it, which are already finished: sum = A(i,j)
            // minus the sum over k < i of U(k,i) U(k,j).
            for (int k = 1; k < i; ++k) sum -= U(k, i) * U(k, j);
            if (j == i) {
                sum += delta;
                // A pivot that stays nonpositive after the shift ends the factorisation before
                // anything is written to L.
                if (sum <= 0.0) return false;
                U(i, i) = std::sqrt(sum);
            } else {
                U(i, j) = sum / U(i, i);
            }
        }
    }
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) L(j, i) = j >= i ? U(i, j) : 0.0;
    return true;
}

bool JACOBI_EIGEN(Session& s, const MatrixPolicy& p, Mat1<double> A_arr, int N, int NP,
                  Vec1<double> D_arr, Mat1<double> V_arr, int& NROT) {
    if (N > JACOBI_MAX) matrix_detail::bad_size("JACOBI_EIGEN");
    auto A = matrix_detail::block("JACOBI_EIGEN", A_arr, N, N, NP);
    auto V = matrix_detail::block("JACOBI_EIGEN", V_arr, N, N, NP);
    auto D = matrix_detail::head("JACOBI_EIGEN", D_arr, N);

    // diag: the diagonal with every sweep's corrections; shift: this sweep's corrections.
    std::array<double, JACOBI_MAX> diag_store{}, shift_store{};
    Vec1<double> diag(diag_store.data(), N), shift(shift_store.data(), N);
    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= N; ++j) V(i, j) = 0.0;
        V(i, i) = 1.0;
        // D and diag both start at the diagonal; A's own diagonal is never changed afterwards.
        diag(i) = D(i) = A(i, i);
        shift(i) = 0.0;
    }
    NROT = 0;

    // One plane rotation applied to a pair of elements.
    auto rotate = [](double& x, double& y, double sn, double tau) {
        const double x0 = x, y0 = y;
        // This equals c x - s y and s x + c y, because s tau = 1 - c; this form keeps the
        // correction term small.
        x = x0 - sn * (y0 + x0 * tau);
        y = y0 + sn * (x0 - y0 * tau);
    };

    for (int sweep = 1; sweep <= JACOBI_SWEEPS; ++sweep) {
        double off = 0.0;
        for (int ip = 1; ip < N; ++ip)
            for (int iq = ip + 1; iq <= N; ++iq) off += std::fabs(A(ip, iq));
        if (off == 0.0) return true;
        // In the first three sweeps only elements above a fifth of the mean off-diagonal size are
        // rotated. For N = 4 and off = 8 the threshold is 0.2 x 8 / 16 = 0.1. From sweep 4 on,
        // every nonzero element is rotated.
        const double threshold = sweep < 4 ? 0.2 * off / (static_cast<double>(N) * N) : 0.0;

        for (int ip = 1; ip < N; ++ip) {
            for (int iq = ip + 1; iq <= N; ++iq) {
                const double apq = A(ip, iq);
                const double g = 100.0 * std::fabs(apq);
                // After four sweeps an element too small to change either diagonal
                // element is dropped without a rotation.
                if (sweep > 4 && std::fabs(D(ip)) + g == std::fabs(D(ip)) &&
                    std::fabs(D(iq)) + g == std::fabs(D(iq))) {
                    A(ip, iq) = 0.0;
                    continue;
                }
                // The negated comparison also skips an element that is NaN.
                if (!(std::fabs(apq) > threshold)) continue;
                double h = D(iq) - D(ip);
                double t;
                // When h swamps 100 |apq|, theta squared could overflow, so t is taken directly as
                // apq / h.
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = apq / h;
                } else {
                    const double theta = 0.5 * h / apq;
                    // t is the smaller root of t^2 + 2 theta t - 1 = 0, so |t| <= 1 and the
                    // rotation angle is at most 45 degrees.
                    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                    if (theta < 0.0) t = -t;
                }
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double sn = t * c;
                const double tau = sn / (1.0 + c);
                h = t * apq;
                shift(ip) -= h;
                shift(iq) += h;
                D(ip) -= h;
                D(iq) += h;
                A(ip, iq) = 0.0;
                // The three loops cover rows before ip, those between ip and iq, and columns after
                // iq, so only elements with row < column are touched.
                for (int j = 1; j < ip; ++j) rotate(A(j, ip), A(j, iq), sn, tau);
                for (int j = ip + 1; j < iq; ++j) rotate(A(ip, j), A(j, iq), sn, tau);
                for (int j = iq + 1; j <= N; ++j) rotate(A(ip, j), A(iq, j), sn, tau);
                // Rotating V's columns accumulates the product of all rotations; its columns are
                // the eigenvectors.
                for (int j = 1; j <= N; ++j) rotate(V(j, ip), V(j, iq), sn, tau);
                ++NROT;
            }
        }
        for (int i = 1; i <= N; ++i) {
            // Adding the whole sweep's shifts to diag, then resetting D from it, replaces the
            // rounding drift built up by updating D rotation by rotation.
            diag(i) += shift(i);
            D(i) = diag(i);
            shift(i) = 0.0;
        }
    }
    // This is reached only when none of the 50 sweeps started from a zero upper triangle; D and V
    // keep the values reached.
    if (p.jacobi_notes_stall && s.output.is_open())
        s.output.write_record(" 50 iterations should never happen");
    return false;
}

}  // namespace velta
