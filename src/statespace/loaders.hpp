// The parameter vector from the set-up and the per-period system matrices. Both work
// on the set-up the entry parsed and checked for the visit: no loader opens a file or
// looks a name up, so a likelihood evaluation costs one copy of the kept elements.
//
// Parameter order: D, T, R, Q, W, Z, X, and within a matrix the order of its maximized
// list. The filter keeps in step by calling, per evaluation: k = 1; D, T, R, Q, W; then
// per period t: k back to its value after W; y; Z for t; X for t.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "statespace/setup.hpp"

namespace velta {

// P(1..NPAR) and PNAME(1..NPAR) from the maximized lists: the start value typed for the
// element and its name, such as "T. 1x 1". NPAR counts on from its value on entry.
void READ_KAL_START_VALUES(Session& s, const KalSetup& setup, Vec1<double> P, Vec1<VarName> PNAME, int& NPAR);

// Y(i, j) = DATA_X(KAL_COL(i), t), i = 1..N. No test for missing values.
void LOAD_Y_VECTOR(Session& s, Mat1<double> Y, int N, int t, int j);

// D, T, R, Q or W. On the first call of a visit (its KAL_FIRST_READ entry 1) the whole
// matrix is set from the set-up, the entry is set to 0 and the maximized positions are
// kept; each call sets the kept positions to P(k), P(k+1), ..., advancing k.
void LOAD_KAL_MATRIX(Session& s, KalFile f, Mat1<double> MAT, Vec1<const double> P, int& k);

// D, T, R, Q and W of the module's state, in parameter order from k = 1; returns k
// after W, where every period's loads of Z and X start.
int load_constant_kal_matrices(Session& s, Vec1<const double> P);

// Z for period t (switch: KAL_FIRST_READ entry 1). As LOAD_KAL_MATRIX, then each element
// set as a variable takes DATA_X(its column, t).
void LOAD_KAL_VAR_MATRIX(Session& s, Mat1<double> Z, Vec1<const double> P, int t, int& k);
// X for period t with the caller's first-read switch. The first read of a run writes the
// trace of the elements set as variables.
void LOAD_KAL_VAR_MATRIX(Session& s, Mat1<double> X, Vec1<const double> P, int t, int& k, int& SWITCH);

}  // namespace velta
