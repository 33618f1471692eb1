// One pass allocates nothing per period: the work arrays are sized to the limits and
// only their leading blocks are touched. T is constant within a pass and Z_t within a
// period, so their exact zeros are dropped from the products (for a finite P and a that
// changes no result: every dropped term is a zero).
//
// The products run down contiguous columns, two doubles at a time: P is symmetric at the
// start of every period (the update writes it mirrored), so a row of T P or Z P is the
// combination of P's columns that the row of T or Z names. Each element is still its own
// sum, adding its terms in the order of the scalar product, so the results are those of
// the plain element-by-element loops to the last bit (the build keeps
// -ffp-contract=off). The products are compiled once for each number of pairs a column
// takes, so a column is held in registers.
#include "statespace/filter.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/abandon.hpp"
#include "core/edit.hpp"
#include "matrix/variants.hpp"
#include "shell/windows.hpp"
#include "statespace/final_pass.hpp"
#include "statespace/loaders.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

constexpr std::size_t at(int i, int j, int ld) { return static_cast<std::size_t>(i + j * ld); }
constexpr std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// The non-zero elements of a matrix by rows: A(i, cols[n]) = vals[n] for n in
// start[i]..start[i+1]-1, in column order.
template <int MaxRows, int MaxCols>
struct RowIndex {
    std::array<int, MaxRows + 1> start{};
    std::array<int, MaxRows * MaxCols> cols{};
    std::array<double, MaxRows * MaxCols> vals{};

    void build(const double* A, int rows, int ncols, int ld) {
        int nz = 0;
        for (int i = 0; i < rows; ++i) {
            start[ix(i)] = nz;
            for (int l = 0; l < ncols; ++l)
                if (const double v = A[at(i, l, ld)]; v != 0.0) {
                    cols[ix(nz)] = l;
                    vals[ix(nz++)] = v;
                }
        }
        start[ix(rows)] = nz;
    }
    // Row i times the vector x.
    double times(int i, const double* x) const {
        double sum = 0.0;
        for (int n = start[ix(i)]; n < start[ix(i) + 1]; ++n) sum += vals[ix(n)] * x[cols[ix(n)]];
        return sum;
    }
};

// Two doubles worked as one (GCC and Clang vector extension): each lane is an ordinary
// double operation, so a lane computes exactly what the scalar loop would. Loads and
// stores go through memcpy, at any alignment.
typedef double Pair __attribute__((vector_size(16)));

inline Pair load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// A column of the state side held as C pairs: rows 0..2C-1, the last one a padding row
// when M is odd. Padding rows of the work arrays start each pass at zero; what the pairs
// leave in them never reaches a result.
template <int C>
struct Column {
    Pair part[C];

    void clear() {
        for (int k = 0; k < C; ++k) part[k] = Pair{0.0, 0.0};
    }
    // += c times rows 0..2C-1 of the column at x.
    void add(double c, const double* x) {
        const Pair cc = {c, c};
        for (int k = 0; k < C; ++k) part[k] += cc * load(x + 2 * k);
    }
    void plus(const double* x) {
        for (int k = 0; k < C; ++k) part[k] += load(x + 2 * k);
    }
    void minus(const Column& x) {
        for (int k = 0; k < C; ++k) part[k] -= x.part[k];
    }
    void put(double* y) const {
        for (int k = 0; k < C; ++k) store(y + 2 * k, part[k]);
    }
};

template <int C>
[[gnu::always_inline]] inline Column<C> load_column(const double* x) {
    Column<C> y;
    for (int k = 0; k < C; ++k) y.part[k] = load(x + 2 * k);
    return y;
}

// Row i of A times B, for B whose column l holds B(., l) at B + l ldb: the combination of
// B's columns that row i names.
template <int C, class Index>
[[gnu::always_inline]] inline Column<C> row_times(const Index& A, int i, const double* B, int ldb) {
    Column<C> y;
    y.clear();
    for (int n = A.start[ix(i)]; n < A.start[ix(i) + 1]; ++n) y.add(A.vals[ix(n)], B + at(0, A.cols[ix(n)], ldb));
    return y;
}

// sum over l < n of coef[l stride] times column l of B (ld ldb).
template <int C>
[[gnu::always_inline]] inline Column<C> combination(const double* coef, int stride, int n, const double* B, int ldb) {
    Column<C> y;
    y.clear();
    for (int l = 0; l < n; ++l) y.add(coef[ix(l * stride)], B + at(0, l, ldb));
    return y;
}

// f.template operator()<K>(j) for each column j < M with K = j / 2 + 1: the first K pairs
// of column j are the fewest that hold its upper triangle.
template <int K, int C, class F>
void upper_columns(int M, F&& f) {
    const int j = 2 * (K - 1);
    if (j < M) f.template operator()<K>(j);
    if (j + 1 < M) f.template operator()<K>(j + 1);
    if constexpr (K < C) upper_columns<K + 1, C>(M, f);
}

struct Work {
    alignas(16) std::array<double, KAL_LDS> a{}, ta{}, dx{}, col{};
    std::array<double, KAL_LDO> y{}, v{};
    std::array<double, KAL_LDS * KAL_LDS> P{};
    std::array<double, KAL_LDS * KAL_LDS> Q{};      // Q of the pass, its padding row zero
    std::array<double, KAL_LDS * KAL_LDS> TP{};     // T P, M x M
    std::array<double, KAL_LDS * KAL_LDS> Prows{};  // P', when the predicted P is not symmetric
    std::array<double, KAL_LDS * KAL_LDO> ZPt{};    // (Z P)' = P Z', M x N
    std::array<double, KAL_LDS * KAL_LDO> K{};      // M x N
    std::array<double, KAL_LDO * KAL_LDO> F{}, Fdet{}, Finv{};
    std::array<double, KAL_LDO> scale{};
    std::array<int, KAL_LDO> perm{};
    RowIndex<KAL_LDS, KAL_LDS> T;
    RowIndex<KAL_LDO, KAL_LDS> Z;
};

// The state-side products of one period, compiled for each number of pairs C = 1..15
// (M = 2C - 1 or 2C) so that a column stays in registers.
struct Products {
    void (*predict_covariance)(Work&, int M, bool q_symmetric);
    void (*form_zp)(Work&, int N, int M, bool p_symmetric);
    void (*update)(Work&, int N, int M);
};

// The upper triangle of P mirrored into the lower one, in 2 x 2 blocks; with M odd the
// last column is mirrored element by element, so the padding row is never written.
void mirror_upper(Work& w, int M) {
    double* P = w.P.data();
    int j = 0;
    for (; j + 1 < M; j += 2) {
        for (int i = 0; i < j; i += 2) {
            const Pair c0 = load(P + at(i, j, KAL_LDS)), c1 = load(P + at(i, j + 1, KAL_LDS));
            store(P + at(j, i, KAL_LDS), Pair{c0[0], c1[0]});
            store(P + at(j, i + 1, KAL_LDS), Pair{c0[1], c1[1]});
        }
        P[at(j + 1, j, KAL_LDS)] = P[at(j, j + 1, KAL_LDS)];
    }
    if (j < M)
        for (int i = 0; i < j; ++i) P[at(j, i, KAL_LDS)] = P[at(i, j, KAL_LDS)];
}

// P := T P T' + Q with P symmetric on entry. Row i of T P is the combination of P's
// columns that row i of T names; rows are formed two at a time and moved to TP as 2 x 2
// transposed blocks. Column j of (T P) T' combines the columns of T P that row j of T
// names; its upper triangle is kept, with Q added on each side of the mirror.
template <int C>
void predict_covariance(Work& w, int M, bool q_symmetric) {
    int i = 0;
    for (; i + 1 < M; i += 2) {
        const Column<C> r0 = row_times<C>(w.T, i, w.P.data(), KAL_LDS);
        const Column<C> r1 = row_times<C>(w.T, i + 1, w.P.data(), KAL_LDS);
        for (int k = 0; k < C; ++k) {
            store(w.TP.data() + at(i, 2 * k, KAL_LDS), Pair{r0.part[k][0], r1.part[k][0]});
            store(w.TP.data() + at(i, 2 * k + 1, KAL_LDS), Pair{r0.part[k][1], r1.part[k][1]});
        }
    }
    if (i < M) {
        row_times<C>(w.T, i, w.P.data(), KAL_LDS).put(w.col.data());
        for (int j = 0; j < M; ++j) w.TP[at(i, j, KAL_LDS)] = w.col[ix(j)];
    }
    const double* Q = w.Q.data();
    upper_columns<1, C>(M, [&]<int K>(int j) {
        Column<K> c = row_times<K>(w.T, j, w.TP.data(), KAL_LDS);
        if (q_symmetric) {  // the mirror below sets the rows under the diagonal
            c.plus(Q + at(0, j, KAL_LDS));
            c.put(w.P.data() + at(0, j, KAL_LDS));
            return;
        }
        c.put(w.col.data());
        for (int r = 0; r <= j; ++r) {
            w.P[at(r, j, KAL_LDS)] = w.col[ix(r)] + Q[at(r, j, KAL_LDS)];
            w.P[at(j, r, KAL_LDS)] = w.col[ix(r)] + Q[at(j, r, KAL_LDS)];
        }
    });
    if (q_symmetric) mirror_upper(w, M);
}

// Column i of ZPt := row i of Z P, the columns of P (of P' when P is not symmetric) that
// row i of Z names.
template <int C>
void form_zp(Work& w, int N, int M, bool p_symmetric) {
    const double* rows = w.P.data();
    if (!p_symmetric) {
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < M; ++i) w.Prows[at(j, i, KAL_LDS)] = w.P[at(i, j, KAL_LDS)];
        rows = w.Prows.data();
    }
    for (int i = 0; i < N; ++i) row_times<C>(w.Z, i, rows, KAL_LDS).put(w.ZPt.data() + at(0, i, KAL_LDS));
}

// With F^-1 in Finv and the innovation in v: the gain K = (P Z') F^-1, whose column j
// combines the columns of P Z' with F^-1's column j; a := a + K v; then P := P - K (Z P),
// column j combining K's columns with row j of P Z', its upper triangle mirrored.
template <int C>
void update(Work& w, int N, int M) {
    for (int j = 0; j < N; ++j)
        combination<C>(w.Finv.data() + at(0, j, KAL_LDO), 1, N, w.ZPt.data(), KAL_LDS).put(w.K.data() + at(0, j, KAL_LDS));
    combination<C>(w.v.data(), 1, N, w.K.data(), KAL_LDS).put(w.col.data());
    for (int i = 0; i < M; ++i) w.a[ix(i)] += w.col[ix(i)];
    upper_columns<1, C>(M, [&]<int K>(int j) {
        double* pj = w.P.data() + at(0, j, KAL_LDS);
        Column<K> c = load_column<K>(pj);
        c.minus(combination<K>(w.ZPt.data() + at(j, 0, KAL_LDS), KAL_LDS, N, w.K.data(), KAL_LDS));
        c.put(pj);
    });
    mirror_upper(w, M);
}

template <int... C>
constexpr std::array<Products, sizeof...(C)> products_for(std::integer_sequence<int, C...>) {
    return {Products{&predict_covariance<C + 1>, &form_zp<C + 1>, &update<C + 1>}...};
}
constexpr auto PRODUCTS = products_for(std::make_integer_sequence<int, (KAL_MAX_STATES + 1) / 2>());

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
    if (M < 1 || M > KAL_MAX_STATES || N < 1 || N > KAL_MAX_OBSERVED)
        throw CommandAbandoned{std::string(KAL_TITLE), {"THE MODEL HAS 1 TO 30 STATES AND OBSERVED VARIABLES"}};
    const Products& prod = PRODUCTS[ix((M - 1) / 2)];

    double SLD = 0.0, SQH = 0.0, SQ = 0.0;
    for (int i = 0; i < M; ++i) w.a[ix(i)] = 1.0;
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < M; ++i) w.P[at(i, j, KAL_LDS)] = i == j ? KAL_PRIOR_VAR : 0.0;

    const int k_after_w = load_constant_kal_matrices(s, P);
    int k = k_after_w;
    int x_switch = 1;

    const double* R = st.R.data();
    const double* Q = st.Q.data();
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < M; ++i) w.Q[at(i, j, KAL_LDS)] = Q[at(i, j, KAL_LDS)];
    if (M % 2 == 1)  // the padding row of the pairs
        for (int j = 0; j < M; ++j)
            w.P[at(M, j, KAL_LDS)] = w.TP[at(M, j, KAL_LDS)] = w.Prows[at(M, j, KAL_LDS)] = w.Q[at(M, j, KAL_LDS)] = 0.0;
    const double* D = st.D.data();
    double* W = st.W.data();
    const double* x = st.X.data();
    w.T.build(st.T.data(), M, M, KAL_LDS);
    bool q_symmetric = true, q_negative = false;
    for (int j = 0; j < M; ++j) {
        for (int i = 0; i < j; ++i) q_symmetric = q_symmetric && Q[at(i, j, KAL_LDS)] == Q[at(j, i, KAL_LDS)];
        q_negative = q_negative || Q[at(j, j, KAL_LDS)] < 0.0;
    }

    auto penalise = [&](KalPenalty p, int t) {
        r.penalty = p;
        r.period = t;
        r.F = p == KalPenalty::garch_start ? KAL_GARCH_PENALTY : KAL_PENALTY;
        if (shows_messages(s) && p != KalPenalty::scale_undefined && p != KalPenalty::scale_too_large &&
            p != KalPenalty::q_negative && p != KalPenalty::det_too_large && p != KalPenalty::garch_start)
            show_message(s, KAL_TITLE, {kal_penalty_text(p)});
    };

    if (garch) {
        const double alpha = NX >= 2 ? st.R(1, 2) : 0.0;
        for (int i = 1; i <= N && r.penalty == KalPenalty::none; ++i) {
            const double tii = st.T(i, i);
            if (tii <= 0.0 || std::fabs(tii + alpha) >= KAL_GARCH_BOUND) {
                penalise(KalPenalty::garch_start, 0);
                break;
            }
            w.a[ix(i - 1)] = KAL_GARCH_FLOOR;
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
        // Z changes from period to period only through its variables.
        if (t == ns || !st.loaders[index_of(KalFile::Z)].variables.empty())
            w.Z.build(st.Z.data(), N, M, KAL_LDO);

        // State prediction a = T a + R x.
        for (int i = 0; i < M; ++i) {
            double sum = w.T.times(i, w.a.data());
            for (int l = 0; l < NX; ++l) sum += R[at(i, l, KAL_LDS)] * x[l];
            w.ta[ix(i)] = sum;
        }
        for (int i = 0; i < M; ++i) w.a[ix(i)] = w.ta[ix(i)];
        if (garch)
            for (int i = 0; i < N; ++i) {
                double& ai = w.a[ix(i)];
                if (ai <= 0.0) ai = KAL_GARCH_FLOOR;
                W[at(i, i, KAL_LDO)] = ai;
            }

        prod.predict_covariance(w, M, q_symmetric);
        if (q_negative) {
            penalise(KalPenalty::q_negative, t);
            break;
        }

        // Innovation v = y - Z a - D x.
        for (int i = 0; i < N; ++i) {
            const double za = w.Z.times(i, w.a.data());
            double dx = 0.0;
            for (int l = 0; l < NX; ++l) dx += D[at(i, l, KAL_LDO)] * x[l];
            w.dx[ix(i)] = dx;
            w.v[ix(i)] = w.y[ix(i)] - za - dx;
        }
        if (t >= t0)
            for (int i = 0; i < N; ++i)
                if (!(std::fabs(w.v[ix(i)]) <= KAL_INNOVATION_BOUND)) {
                    penalise(KalPenalty::innovation, t);
                    break;
                }
        if (r.penalty != KalPenalty::none) break;

        // Innovation covariance F = (Z P) Z' + W, upper triangle mirrored.
        prod.form_zp(w, N, M, q_symmetric);
        for (int j = 0; j < N; ++j)
            for (int i = 0; i <= j; ++i) {
                const double sum = w.Z.times(j, w.ZPt.data() + at(0, i, KAL_LDS));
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

        // Gain, state update and covariance update.
        prod.update(w, N, M);
        if (garch)
            for (int i = 0; i < N; ++i)
                if (w.a[ix(i)] <= 0.0) w.a[ix(i)] = KAL_GARCH_FLOOR;

        // Squared errors with the updated state, into period t + 1 of their columns.
        if (st.KAL_GARCH > 0 && t > ns + M - N && t + 1 <= MAXOBS)
            for (int i = 0; i < N; ++i) {
                const double e = w.y[ix(i)] - w.Z.times(i, w.a.data()) - w.dx[ix(i)];
                s.DATA_X(st.KAL_GARCH_BASE + i + 1, t + 1) = e * e;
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
                for (int l = 0; l < N; ++l) vf += w.v[ix(l)] * w.Finv[at(l, j, KAL_LDO)];
                q += vf * w.v[ix(j)];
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
    if (s.PASS_MODE() == 0 && last_.penalty != KalPenalty::none) {
        ++silent_penalties_;
        last_silent_penalty_ = last_.penalty;
    }
}

}  // namespace velta
