// A state that is known exactly given the past (a lag state of a companion form when
// the observation has no noise, or a variance state of the GARCH option) has a zero row
// of the predicted covariance P*, and P(t|t) T' has a zero column for it. The gain
// J = P(t|t) T' P*^-1 is then formed from the block of states whose row of P* is not
// zero, and J's columns of the other states are 0: the exact gain, since those states
// carry no smoothing information. Only a singular block stops the smoothing with its
// message.
#include "statespace/smoother.hpp"

#include <array>
#include <vector>

#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "mlkit/mlkit.hpp"
#include "shell/windows.hpp"
#include "statespace/filter.hpp"
#include "statespace/final_pass.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

constexpr int L = KAL_LDS;
using Square = std::array<double, L * L>;
inline std::size_t at(int i, int j) { return static_cast<std::size_t>(i + j * L); }

Mat1<const double> view(const Square& a) { return Mat1<const double>(a.data(), L, L, L); }
Mat1<double> view(Square& a) { return Mat1<double>(a.data(), L, L, L); }

// C = A B' for M x M blocks.
void times_transposed(Session& s, const Square& A, const Square& B, Square& C, int M) {
    state_space_matrix::MPROD_ABT(s, view(A), view(B), M, M, view(C), L);
}

// C = A B for M x M blocks.
void times(Session& s, const Square& A, const Square& B, Square& C, int M) {
    state_space_matrix::MPROD_LD(s, view(A), M, M, view(B), M, M, view(C), L, L, L);
}

// Pinv := the inverse of P* over the states whose row of P* is not zero, 0 elsewhere.
// False on the defined singular failure of that block.
bool invert_predicted(Session& s, const Square& Pstar, Square& Pinv, int M) {
    std::vector<int> keep;
    for (int i = 0; i < M; ++i) {
        bool zero = true;
        for (int j = 0; j < M && zero; ++j) zero = Pstar[at(i, j)] == 0.0;
        if (!zero) keep.push_back(i);
    }
    const int n = static_cast<int>(keep.size());
    Square A{}, Y{};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) A[at(i, j)] = Pstar[at(keep[static_cast<std::size_t>(i)], keep[static_cast<std::size_t>(j)])];
    int ierr = 0;
    if (n > 0) state_space_matrix::MATINV(s, view(A), view(Y), L, n, ierr);
    if (ierr != 0) return false;
    Pinv.fill(0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) Pinv[at(keep[static_cast<std::size_t>(i)], keep[static_cast<std::size_t>(j)])] = Y[at(i, j)];
    return true;
}

}  // namespace

void KALMAN_SMOOTH(Session& s, Vec1<const double> P) {
    KalmanState& st = kalman_state(s);
    const int N = s.KAL_N(), M = s.KAL_M(), NX = s.KAL_Q();
    const int nf = s.NF, first = s.NS + M + 2;
    const bool garch = st.KAL_GARCH == 1;
    if (st.last_record != nf) {
        show_message(s, KAL_TITLE, {"THE FINAL PASS ENDED BEFORE THE LAST PERIOD", "THE STATES ARE NOT SMOOTHED"});
        SHOW_RESULTS(s, "SMOOTHING RESULTS");
        return;
    }

    ask_state_columns(s, "DO YOU WANT TO SAVE THE SMOOTHED STATE VARIABLES", KAL_TITLE,
                      " ENTER THE NAME FOR STATE VARIABLE ");
    report(s, " SMOOTHED STATE VARIABLE ESTIMATES ");
    report(s, "");
    report(s, " PERIOD  STATE VARIABLES ");

    const int k_after_w = load_constant_kal_matrices(s, P);
    int k = k_after_w;
    int x_switch = 1;

    Square T{}, Q{}, Pf{}, Ps{}, Pstar{}, Pinv{}, C{}, J{}, work{}, diff{};
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < M; ++i) {
            T[at(i, j)] = st.T(i + 1, j + 1);
            Q[at(i, j)] = st.Q(i + 1, j + 1);
        }
    std::array<double, L> af{}, as{}, astar{}, xnext{}, es{};
    std::array<double, KAL_MAX_STATES * KAL_MAX_STATES> cov{};
    std::array<double, KAL_LDO> y{};
    Array2<double> err(KAL_MAX_OBSERVED, MAXOBS + 1, MISSING_VALUE);
    const Mat1<double> y_view(y.data(), KAL_LDO, 1, KAL_LDO);

    for (int t = nf; t >= first; --t) {
        k = k_after_w;
        LOAD_Y_VECTOR(s, y_view, N, t, 1);
        LOAD_KAL_VAR_MATRIX(s, st.Z.view(), P, t, k);
        LOAD_KAL_VAR_MATRIX(s, st.X.view(), P, t, k, x_switch);
        if (!st.tempreg1.read(t, {af.data(), static_cast<std::size_t>(M)}) ||
            !st.tempreg2.read(t, {cov.data(), static_cast<std::size_t>(M * M)})) {
            show_message(s, KAL_TITLE, {"THE WORK FILES COULD NOT BE READ", "TERMINATING SMOOTHING "});
            SHOW_RESULTS(s, "SMOOTHING RESULTS");
            return;
        }
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < M; ++i) Pf[at(i, j)] = cov[static_cast<std::size_t>(i + j * M)];

        if (t < nf) {
            times(s, T, Pf, work, M);
            times_transposed(s, work, T, Pstar, M);
            for (int j = 0; j < M; ++j)
                for (int i = 0; i < M; ++i) Pstar[at(i, j)] += Q[at(i, j)];
            times_transposed(s, Pf, T, C, M);
            if (!invert_predicted(s, Pstar, Pinv, M)) {
                s.PROMPT_LINES(1) = "WARNING... SINGULAR P MATRIX WHILE SMOOTHING ";
                s.PROMPT_LINES(2) = "TERMINATING SMOOTHING ";
                SHOW_MESSAGE(s, "OOOOOOPS", 2);
                SHOW_RESULTS(s, "SMOOTHING RESULTS");
                return;
            }
            times(s, C, Pinv, J, M);
            for (int i = 0; i < M; ++i) {
                double sum = 0.0;
                for (int l = 0; l < M; ++l) sum += T[at(i, l)] * af[static_cast<std::size_t>(l)];
                for (int l = 0; l < NX; ++l) sum += st.R(i + 1, l + 1) * xnext[static_cast<std::size_t>(l)];
                astar[static_cast<std::size_t>(i)] = sum;
            }
            if (garch)
                for (int i = 0; i < N; ++i)
                    if (astar[static_cast<std::size_t>(i)] <= 0.0) astar[static_cast<std::size_t>(i)] = KAL_GARCH_FLOOR;
            std::array<double, L> next{};
            for (int i = 0; i < M; ++i) {
                double sum = 0.0;
                for (int l = 0; l < M; ++l)
                    sum += J[at(i, l)] * (as[static_cast<std::size_t>(l)] - astar[static_cast<std::size_t>(l)]);
                next[static_cast<std::size_t>(i)] = af[static_cast<std::size_t>(i)] + sum;
            }
            as = next;
            for (int j = 0; j < M; ++j)
                for (int i = 0; i < M; ++i) diff[at(i, j)] = Ps[at(i, j)] - Pstar[at(i, j)];
            times(s, J, diff, work, M);
            times_transposed(s, work, J, Ps, M);
            for (int j = 0; j < M; ++j)
                for (int i = 0; i < M; ++i) Ps[at(i, j)] += Pf[at(i, j)];
        } else {
            as = af;
            Ps = Pf;
        }
        for (int l = 0; l < NX; ++l) xnext[static_cast<std::size_t>(l)] = st.X(l + 1, 1);

        for (int i = 0; i < N; ++i) {
            double za = 0.0, dx = 0.0;
            for (int l = 0; l < M; ++l) za += st.Z(i + 1, l + 1) * as[static_cast<std::size_t>(l)];
            for (int l = 0; l < NX; ++l) dx += st.D(i + 1, l + 1) * st.X(l + 1, 1);
            es[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] - za - dx;
            err(i + 1, t) = es[static_cast<std::size_t>(i)];
        }
        report_state_row(s, t, as.data());
    }

    report_error_table(s, "1  MATRIX OF SMOOTHED ERROR TERMS", err, first, nf);
    mlkit::SummaryExtras extras;
    for (int r = 1; r <= N; ++r) {
        for (int t = first; t <= nf; ++t) s.RESID(t) = err(r, t);
        extras.series = r;
        mlkit::residual_summary(s, mlkit::SummaryUse::StateSpaceSmoother, s.RESID.view(), first, nf, extras);
    }
    store_error_columns(s, "DO YOU WANT TO STORE THE SMOOTHED RESIDUALS", "SMRES", err, first, nf);
    SHOW_RESULTS(s, "SMOOTHING RESULTS");
}

}  // namespace velta
