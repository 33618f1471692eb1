/*
 * Fills the filter's system matrices and the parameter vector from the set-up held in the module's
 * state. A per-matrix switch picks between two paths: the first read copies the whole matrix and
 * keeps its maximized and variable positions in a loader copy, and every later call rewrites only
 * those kept positions, taking parameters through the shared counter k.
 */
#include "statespace/loaders.hpp"

#include "core/edit.hpp"
#include "shell/windows.hpp"
#include "statespace/state.hpp"

namespace velta {

namespace {

// The kept positions take the next parameters.
void apply_parameters(const KalLoaderCopy& copy, Mat1<double> MAT, Vec1<const double> P, int& k) {
    for (const KalPosition& p : copy.maximized) MAT(p.row, p.col) = P(k++);
}

// Each element set as a variable takes period t's data from its column, which was found when the
// set-up was read.
void apply_variables(Session& s, const KalLoaderCopy& copy, Mat1<double> MAT, int t) {
    for (const auto& [p, column] : copy.variables) MAT(p.row, p.col) = s.DATA_X(column, t);
}

// First read of a visit: constants, then the maximized list, then the variables list,
// each header's title left in WINDOW_TITLE as the file reading left it.
void first_read(Session& s, KalFile f, Mat1<double> MAT, Vec1<const double> P, int t, int& k) {
    KalmanState& st = kalman_state(s);
    KalLoaderCopy& copy = st.loaders[index_of(f)];
    // The copy is emptied first, so with no committed set-up the matrix is left as it stands and
    // later calls write nothing into it.
    copy = {};
    if (!st.setup) return;
    const KalMatrixSetup& m = (*st.setup)[f];
    for (int j = 1; j <= m.cols; ++j)
        for (int i = 1; i <= m.rows; ++i) MAT(i, j) = m.value(i, j);

    s.WINDOW_TITLE = m.max_title.str();
    copy.maximized = m.maximized;
    apply_parameters(copy, MAT, P, k);
    if (!kal_has_variables(f)) return;

    s.WINDOW_TITLE = m.var_title.str();
    // X's variables are traced once: x_trace_written stays set after the first X read, and an
    // empty list writes no heading.
    const bool traced = f == KalFile::X && !st.x_trace_written && !m.variables.empty();
    if (traced) {
        trace(s, " VARIABLES ADDED TO THE X MATRIX ARE");
        trace(s, "   CO-ORD VARIABLE");
    }
    for (const KalVariableElement& e : m.variables) {
        if (traced) trace(s, Rec().I(4, e.at.row).I(4, e.at.col).A(8, e.name.str()).str());
        copy.variables.emplace_back(e.at, e.column);
    }
    apply_variables(s, copy, MAT, t);
    if (f == KalFile::X) st.x_trace_written = true;
}

int& first_read_switch(Session& s, KalFile f) {
    // Entries count from 1 in enumerator order, so Z uses entry 1, D entry 2 and W entry 6; X's
    // switch comes from the caller instead.
    return kalman_state(s).KAL_FIRST_READ(static_cast<long>(index_of(f)) + 1);
}

// Z or X for period t: the first read under the switch, then the kept positions take
// the parameters and the variables period t's data.
void load_var_matrix(Session& s, KalFile f, Mat1<double> MAT, Vec1<const double> P, int t, int& k, int& sw) {
    if (sw == 1) {
        sw = 0;
        first_read(s, f, MAT, P, t, k);
        return;
    }
    const KalLoaderCopy& copy = kalman_state(s).loaders[index_of(f)];
    apply_parameters(copy, MAT, P, k);
    apply_variables(s, copy, MAT, t);
}

}  // namespace

void READ_KAL_START_VALUES(Session&, const KalSetup& setup, Vec1<double> P, Vec1<VarName> PNAME, int& NPAR) {
    for (KalFile f : PARAMETER_ORDER) {
        const KalMatrixSetup& m = setup[f];
        for (const KalPosition& p : m.maximized) {
            if (NPAR >= P.size()) return;  // the reader keeps the count within the vector
            ++NPAR;
            P(NPAR) = m.value(p.row, p.col);
            // The name is the file letter, a dot, then row and column in two columns each: row 1,
            // column 12 of D gives "D. 1x12".
            PNAME(NPAR) = Rec().text(std::string(1, kal_letter(f))).text(".").I(2, p.row).text("x").I(2, p.col).str();
        }
    }
}

void LOAD_Y_VECTOR(Session& s, Mat1<double> Y, int N, int t, int j) {
    for (int i = 1; i <= N; ++i) Y(i, j) = s.DATA_X(s.KAL_COL()(i), t);
}

void LOAD_KAL_MATRIX(Session& s, KalFile f, Mat1<double> MAT, Vec1<const double> P, int& k) {
    int& sw = first_read_switch(s, f);
    if (sw == 1) {
        sw = 0;
        // D, T, R, Q and W hold no variables, so period 0 is never used.
        first_read(s, f, MAT, P, 0, k);
        return;
    }
    apply_parameters(kalman_state(s).loaders[index_of(f)], MAT, P, k);
}

void LOAD_KAL_VAR_MATRIX(Session& s, Mat1<double> Z, Vec1<const double> P, int t, int& k) {
    load_var_matrix(s, KalFile::Z, Z, P, t, k, first_read_switch(s, KalFile::Z));
}

void LOAD_KAL_VAR_MATRIX(Session& s, Mat1<double> X, Vec1<const double> P, int t, int& k, int& SWITCH) {
    load_var_matrix(s, KalFile::X, X, P, t, k, SWITCH);
}

int load_constant_kal_matrices(Session& s, Vec1<const double> P) {
    KalmanState& st = kalman_state(s);
    int k = 1;
    // This order is the start of PARAMETER_ORDER, so each matrix takes the parameters numbered for
    // it: with two maximized elements in D and one in T, D takes P(1) and P(2), T takes P(3), and
    // the call returns 4 when R, Q and W keep none.
    LOAD_KAL_MATRIX(s, KalFile::D, st.D.view(), P, k);
    LOAD_KAL_MATRIX(s, KalFile::T, st.T.view(), P, k);
    LOAD_KAL_MATRIX(s, KalFile::R, st.R.view(), P, k);
    LOAD_KAL_MATRIX(s, KalFile::Q, st.Q.view(), P, k);
    LOAD_KAL_MATRIX(s, KalFile::W, st.W.view(), P, k);
    return k;
}

}  // namespace velta
