// One pass allocates nothing per period: the work arrays are sized to the limits and
// only their leading blocks are touched. P stays symmetric, so its products are formed
// on and above the diagonal and mirrored, and P Z' is taken as (Z P)'. T is constant
// within a pass and Z_t within a period, so their exact zeros are dropped from the
// products (for a finite P and a that changes no result: every dropped term is a zero).
#include "statespace/filter.hpp"

#include <array>
#include <cmath>

#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "shell/windows.hpp"
#include "statespace/final_pass.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

constexpr std::string_view MESSAGE_TITLE = "GENERAL KALMAN FILTER";

struct Work {
    std::array<double, KAL_LDS> a{}, ta{}, dx{};
    std::array<double, KAL_LDO> y{}, v{}, e{};
    std::array<double, KAL_LDS * KAL_LDS> P{}, TP{};
    std::array<double, KAL_LDO * KAL_LDS> ZP{};     // N x M, ld KAL_LDO
    std::array<double, KAL_LDS * KAL_LDO> K{};      // M x N, ld KAL_LDS
    std::array<double, KAL_LDO * KAL_LDO> F{}, Fdet{}, Finv{};
    std::array<double, KAL_LDO> scale{};
    std::array<int, KAL_LDO> perm{};
    // Non-zero elements of Z_t by rows: Z(i, l) for l = zcols[zstart[i]..zstart[i+1]).
    std::array<int, KAL_LDO + 1> zstart{};
    std::array<int, KAL_LDO * KAL_LDS> zcols{};
    std::array<double, KAL_LDO * KAL_LDS> zvals{};
    // Non-zero elements of T by rows: T(i, l) for l = cols[start[i]..start[i+1]).
    std::array<int, KAL_LDS + 1> start{};
    std::array<int, KAL_LDS * KAL_LDS> cols{};
    std::array<double, KAL_LDS * KAL_LDS> vals{};
};

bool shows_messages(Session& s) { return s.PASS_MODE() == 1 || s.PASS_MODE() == 2; }

}  // namespace

std::string kal_penalty_text(KalPenalty p) {
    switch (p) {
    case KalPenalty::none: return "";
    case KalPenalty::garch_start: return "GARCH VARIANCE STATE NOT STATIONARY AT THE START";
    case KalPenalty::q_negative: return "NEGATIVE VARIANCE IN Q MATRIX";
    case KalPenalty::innovation: return " VV UNREASONABLY LARGE ";
    case KalPenalty::w_negative: return "NEGATIVE VARIANCE IN W MATRIX - WARNING";
    case KalPenalty::f_negative: return "NEGATIVE ELEMENT OF THE F MATRIX - WARNING";
    case KalPenalty::det_failed: return "FAILURE TO CALCULATE THE DETERMINATE ";
    case KalPenalty::inverse_failed: return " FAILURE TO INVERT THAT F MATRIX ";
    case KalPenalty::det_not_positive: return "DETERMINATE OF F IS NEGATIVE ";
    case KalPenalty::det_too_large: return "DETERMINATE OF F ABOVE 9.0E18";
    case KalPenalty::scale_undefined: return "NO PERIOD LEFT FOR THE LIKELIHOOD (SCALE S2 UNDEFINED)";
    case KalPenalty::scale_too_large: return "SCALE OF THE VARIANCES S2 ABOVE 99999";
    }
    return "";
}

KalPass kalman_pass(Session& s, Vec1<const double> P, KalPassObserver* observer) {
    KalmanState& st = kalman_state(s);
    static Work w;  // one pass at a time; the storage is kept for the next
    const int N = s.KAL_N(), M = s.KAL_M(), NX = s.KAL_Q();
    const int ns = s.NS, nf = s.NF, t0 = ns + M + 4;
    const bool garch = st.KAL_GARCH == 1;
    KalPass r;

    double SLD = 0.0, SQH = 0.0, SQ = 0.0;
    for (int i = 0; i < M; ++i) w.a[static_cast<std::size_t>(i)] = 1.0;
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < M; ++i) w.P[static_cast<std::size_t>(i + j * KAL_LDS)] = i == j ? KAL_PRIOR_VAR : 0.0;

    const int k_after_w = load_constant_kal_matrices(s, P);
    int k = k_after_w;
    int x_switch = 1;

    const double* T = st.T.data();
    const double* R = st.R.data();
    const double* Q = st.Q.data();
    const double* D = st.D.data();
    const double* Z = st.Z.data();
    double* W = st.W.data();
    const double* x = st.X.data();
    auto at = [](int i, int j, int ld) { return static_cast<std::size_t>(i + j * ld); };

    // T's non-zero elements, row by row in column order.
    int nz = 0;
    for (int i = 0; i < M; ++i) {
        w.start[static_cast<std::size_t>(i)] = nz;
        for (int l = 0; l < M; ++l)
            if (const double v = T[at(i, l, KAL_LDS)]; v != 0.0) {
                w.cols[static_cast<std::size_t>(nz)] = l;
                w.vals[static_cast<std::size_t>(nz++)] = v;
            }
    }
    w.start[static_cast<std::size_t>(M)] = nz;

    auto penalise = [&](KalPenalty p, int t) {
        r.penalty = p;
        r.period = t;
        r.F = p == KalPenalty::garch_start ? KAL_GARCH_PENALTY : KAL_PENALTY;
        if (shows_messages(s) && p != KalPenalty::scale_undefined && p != KalPenalty::scale_too_large &&
            p != KalPenalty::q_negative && p != KalPenalty::det_too_large && p != KalPenalty::garch_start)
            show_message(s, MESSAGE_TITLE, {kal_penalty_text(p)});
    };

    if (garch) {
        const double alpha = NX >= 2 ? st.R(1, 2) : 0.0;
        for (int i = 1; i <= N && r.penalty == KalPenalty::none; ++i) {
            const double tii = st.T(i, i);
            if (tii <= 0.0 || std::fabs(tii + alpha) >= KAL_GARCH_BOUND) {
                penalise(KalPenalty::garch_start, 0);
                break;
            }
            w.a[static_cast<std::size_t>(i - 1)] = KAL_GARCH_FLOOR;
            w.P[at(i - 1, i - 1, KAL_LDS)] = 0.0;
        }
    }

    const Mat1<double> y_view(w.y.data(), KAL_LDO, 1, KAL_LDO);
    for (int t = ns; t <= nf && r.penalty == KalPenalty::none; ++t) {
        k = k_after_w;
        LOAD_Y_VECTOR(s, y_view, N, t, 1);
        LOAD_KAL_VAR_MATRIX(s, st.Z.view(), P, t, k);
        LOAD_KAL_VAR_MATRIX(s, st.X.view(), P, t, k, x_switch);
        ++r.periods;
        int znz = 0;
        for (int i = 0; i < N; ++i) {
            w.zstart[static_cast<std::size_t>(i)] = znz;
            for (int l = 0; l < M; ++l)
                if (const double v = Z[at(i, l, KAL_LDO)]; v != 0.0) {
                    w.zcols[static_cast<std::size_t>(znz)] = l;
                    w.zvals[static_cast<std::size_t>(znz++)] = v;
                }
        }
        w.zstart[static_cast<std::size_t>(N)] = znz;
        // Z_t row i times a vector or a column of a state-side matrix.
        auto z_times = [&](int i, auto&& value_of) {
            double sum = 0.0;
            for (int n = w.zstart[static_cast<std::size_t>(i)]; n < w.zstart[static_cast<std::size_t>(i) + 1]; ++n)
                sum += w.zvals[static_cast<std::size_t>(n)] * value_of(w.zcols[static_cast<std::size_t>(n)]);
            return sum;
        };

        // State prediction a = T a + R x.
        for (int i = 0; i < M; ++i) {
            double sum = 0.0;
            for (int n = w.start[static_cast<std::size_t>(i)]; n < w.start[static_cast<std::size_t>(i) + 1]; ++n)
                sum += w.vals[static_cast<std::size_t>(n)] * w.a[static_cast<std::size_t>(w.cols[static_cast<std::size_t>(n)])];
            for (int l = 0; l < NX; ++l) sum += R[at(i, l, KAL_LDS)] * x[l];
            w.ta[static_cast<std::size_t>(i)] = sum;
        }
        for (int i = 0; i < M; ++i) w.a[static_cast<std::size_t>(i)] = w.ta[static_cast<std::size_t>(i)];
        if (garch)
            for (int i = 0; i < N; ++i) {
                double& ai = w.a[static_cast<std::size_t>(i)];
                if (ai <= 0.0) ai = KAL_GARCH_FLOOR;
                W[at(i, i, KAL_LDO)] = ai;
            }

        // Covariance prediction P = T P T' + Q: TP = T P, then the upper triangle of
        // TP T', mirrored.
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < M; ++i) {
                double sum = 0.0;
                for (int n = w.start[static_cast<std::size_t>(i)]; n < w.start[static_cast<std::size_t>(i) + 1]; ++n)
                    sum += w.vals[static_cast<std::size_t>(n)] * w.P[at(w.cols[static_cast<std::size_t>(n)], j, KAL_LDS)];
                w.TP[at(i, j, KAL_LDS)] = sum;
            }
        for (int j = 0; j < M; ++j)
            for (int i = 0; i <= j; ++i) {
                double sum = 0.0;
                for (int n = w.start[static_cast<std::size_t>(j)]; n < w.start[static_cast<std::size_t>(j) + 1]; ++n)
                    sum += w.TP[at(i, w.cols[static_cast<std::size_t>(n)], KAL_LDS)] * w.vals[static_cast<std::size_t>(n)];
                w.P[at(i, j, KAL_LDS)] = sum + Q[at(i, j, KAL_LDS)];
                w.P[at(j, i, KAL_LDS)] = sum + Q[at(j, i, KAL_LDS)];
            }
        for (int i = 0; i < M; ++i)
            if (Q[at(i, i, KAL_LDS)] < 0.0) {
                penalise(KalPenalty::q_negative, t);
                break;
            }
        if (r.penalty != KalPenalty::none) break;

        // Innovation v = y - Z a - D x.
        for (int i = 0; i < N; ++i) {
            const double za = z_times(i, [&](int l) { return w.a[static_cast<std::size_t>(l)]; });
            double dx = 0.0;
            for (int l = 0; l < NX; ++l) dx += D[at(i, l, KAL_LDO)] * x[l];
            w.dx[static_cast<std::size_t>(i)] = dx;
            w.v[static_cast<std::size_t>(i)] = w.y[static_cast<std::size_t>(i)] - za - dx;
        }
        if (t >= t0)
            for (int i = 0; i < N; ++i)
                if (!(std::fabs(w.v[static_cast<std::size_t>(i)]) <= KAL_INNOVATION_BOUND)) {
                    penalise(KalPenalty::innovation, t);
                    break;
                }
        if (r.penalty != KalPenalty::none) break;

        // Innovation covariance F = (Z P) Z' + W.
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < N; ++i) w.ZP[at(i, j, KAL_LDO)] = z_times(i, [&](int l) { return w.P[at(l, j, KAL_LDS)]; });
        for (int j = 0; j < N; ++j)
            for (int i = 0; i <= j; ++i) {
                const double sum = z_times(j, [&](int l) { return w.ZP[at(i, l, KAL_LDO)]; });
                w.F[at(i, j, KAL_LDO)] = sum + W[at(i, j, KAL_LDO)];
                w.F[at(j, i, KAL_LDO)] = sum + W[at(j, i, KAL_LDO)];
            }
        for (int i = 0; i < N && r.penalty == KalPenalty::none; ++i) {
            if (t >= t0 && W[at(i, i, KAL_LDO)] < 0.0) penalise(KalPenalty::w_negative, t);
            else if (t >= t0 && w.F[at(i, i, KAL_LDO)] < 0.0) penalise(KalPenalty::f_negative, t);
        }
        if (r.penalty != KalPenalty::none) break;
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) w.Fdet[at(i, j, KAL_LDO)] = w.F[at(i, j, KAL_LDO)];

        // det F and F^-1 from one factorisation of the copy. A singular F ends a counted
        // period at the determinant, before the inversion and its report.
        int ierr = 0;
        state_space_matrix::MATDET_INV(s, Mat1<double>(w.Fdet.data(), KAL_LDO, KAL_LDO, KAL_LDO),
                                       Mat1<double>(w.Finv.data(), KAL_LDO, KAL_LDO, KAL_LDO), KAL_LDO, N,
                                       st.detF, ierr, t < t0, Vec1<double>(w.scale.data(), KAL_LDO),
                                       Vec1<int>(w.perm.data(), KAL_LDO));
        if (t >= t0 && ierr != 0) {
            penalise(KalPenalty::det_failed, t);
            break;
        }

        // Gain K = (P Z') F^-1 = (Z P)' F^-1 and the state update a = a + K v.
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < M; ++i) {
                double sum = 0.0;
                for (int l = 0; l < N; ++l) sum += w.ZP[at(l, i, KAL_LDO)] * w.Finv[at(l, j, KAL_LDO)];
                w.K[at(i, j, KAL_LDS)] = sum;
            }
        for (int i = 0; i < M; ++i) {
            double sum = 0.0;
            for (int l = 0; l < N; ++l) sum += w.K[at(i, l, KAL_LDS)] * w.v[static_cast<std::size_t>(l)];
            w.a[static_cast<std::size_t>(i)] += sum;
        }
        if (garch)
            for (int i = 0; i < N; ++i)
                if (w.a[static_cast<std::size_t>(i)] <= 0.0) w.a[static_cast<std::size_t>(i)] = KAL_GARCH_FLOOR;

        // Squared errors with the updated state, into period t + 1 of their columns.
        if (st.KAL_GARCH > 0 && t > ns + M - N && t + 1 <= MAXOBS)
            for (int i = 0; i < N; ++i) {
                const double za = z_times(i, [&](int l) { return w.a[static_cast<std::size_t>(l)]; });
                const double e = w.y[static_cast<std::size_t>(i)] - za - w.dx[static_cast<std::size_t>(i)];
                s.DATA_X(st.KAL_GARCH_BASE + i + 1, t + 1) = e * e;
            }

        // Covariance update P = P - K (Z P), upper triangle mirrored.
        for (int j = 0; j < M; ++j)
            for (int i = 0; i <= j; ++i) {
                double sum = 0.0;
                for (int l = 0; l < N; ++l) sum += w.K[at(i, l, KAL_LDS)] * w.ZP[at(l, j, KAL_LDO)];
                const double p = w.P[at(i, j, KAL_LDS)] - sum;
                w.P[at(i, j, KAL_LDS)] = p;
                w.P[at(j, i, KAL_LDS)] = p;
            }
        if (observer) observer->updated(t, w.a.data(), w.P.data(), w.v.data(), w.F.data());

        if (t >= t0) {
            if (!(st.detF > 0.0)) {
                penalise(KalPenalty::det_not_positive, t);
                break;
            }
            if (st.detF > KAL_DET_BOUND) {
                penalise(KalPenalty::det_too_large, t);
                break;
            }
            double q = 0.0;
            for (int j = 0; j < N; ++j) {
                double vf = 0.0;
                for (int l = 0; l < N; ++l) vf += w.v[static_cast<std::size_t>(l)] * w.Finv[at(l, j, KAL_LDO)];
                q += vf * w.v[static_cast<std::size_t>(j)];
            }
            SLD -= 0.5 * std::log(st.detF);
            SQH -= 0.5 * q;
            SQ += q;
            if (observer) observer->counted(t, w.a.data(), w.v.data());
        }
    }
    r.SQ = SQ;
    if (r.penalty != KalPenalty::none) return r;

    const double nN = static_cast<double>(nf - t0 + 1) * N;
    const double s2 = SQ / nN;
    st.s2 = s2;
    if (!(s2 > 0.0)) penalise(KalPenalty::scale_undefined, 0);
    else if (s2 > KAL_SCALE_BOUND) penalise(KalPenalty::scale_too_large, 0);
    else r.F = -(SQH / s2 - (nN / 2.0) * std::log(s2) + SLD);
    return r;
}

void report_values(Session& s, const double* values, int n, int per_record, bool to_results) {
    for (int i = 0; i < n; i += per_record) {
        Rec rec;
        rec.text(" ");
        for (int j = i; j < n && j < i + per_record; ++j) rec.G(15, 2, values[j]);
        if (to_results) report(s, rec.str());
        else trace(s, rec.str());
    }
    if (n == 0) {
        if (to_results) report(s, " ");
        else trace(s, " ");
    }
}

void report_kal_matrices(Session& s, int pass_mode) {
    KalmanState& st = kalman_state(s);
    const int N = s.KAL_N(), M = s.KAL_M(), NX = s.KAL_Q();
    trace(s, pass_mode == 2 ? " MATRICIES BEFORE THE OPTIMIZATION " : " MATRICIES AFTER  THE OPTIMIZATION ");
    trace(s, "");
    trace(s, Rec().text(" N= ").I(4, N).text(" M= ").I(4, M).text(" Q= ").I(4, NX).str());
    const struct {
        char letter;
        const Array2<double>& a;
        int rows, cols;
    } mats[] = {{'Z', st.Z, N, M}, {'D', st.D, N, NX}, {'T', st.T, M, M},
                {'R', st.R, M, NX}, {'Q', st.Q, M, M}, {'W', st.W, N, N}};
    std::array<double, KAL_LDS> row{};
    for (const auto& m : mats) {
        trace(s, std::string(" THE ") + m.letter + " MATRIX IS");
        for (int i = 1; i <= m.rows; ++i) {
            for (int j = 1; j <= m.cols; ++j) row[static_cast<std::size_t>(j - 1)] = m.a(i, j);
            report_values(s, row.data(), m.cols, 6, false);
        }
    }
    trace(s, " THE X MATRIX IS");
    for (int i = 1; i <= NX; ++i) report_values(s, &st.X(i, 1), 1, 6, false);
}

void KalmanObjective::evaluate(Session& s, int, Vec1<const double> P, double& F) {
    ++evaluations_;
    if (s.PASS_MODE() == 1) {
        last_ = kal_final_pass(s, P);
    } else {
        last_ = kalman_pass(s, P);
        if (s.PASS_MODE() == 2) report_kal_matrices(s, 2);
    }
    F = last_.F;
    last_penalty_ = last_.penalty;
    if (s.PASS_MODE() == 0 && last_.penalty != KalPenalty::none) ++silent_penalties_;
}

}  // namespace velta
