// One Johansen estimation from the residuals of the two concentration regressions:
// the product moments, the optional restriction B = H phi, the eigenproblem, the raw
// and normalised vectors and the trace tests. Every estimation appends its records to
// the run's work file "JOHANSEN.TMP"; the last estimation of a run also writes
// "JOHANSEN.MAT", shows its results, offers to store each combination, asks the number
// of vectors and reports SIG, ALPHA and the Wald tests.
//
// The numbers are formed by the functions below, which print and ask nothing, so that
// each can be checked on its own; JOHANSEN_ESTIMATE reports what they return.
#pragma once

#include "core/array.hpp"
#include "core/records.hpp"
#include "core/session.hpp"

namespace velta {

inline constexpr int JOHANSEN_LD = 15;        // leading dimension of every matrix
inline constexpr int JOHANSEN_MAX_VAR = 15;   // entries of the VAR list
inline constexpr int JOHANSEN_MAX_EXOG = 60;  // entries of the exogenous list
inline constexpr int JOHANSEN_MAX_DIM = 12;   // nk: the critical values and CHOLESKY stop here

// The deterministic cases.
enum JohansenCase { NO_CONSTANT = 1, GENERAL_CONSTANT = 2, RESTRICTED_CONSTANT = 3 };

// What a Johansen run carries from one estimation to the next.
struct JohansenRun {
    int c = GENERAL_CONSTANT;
    int n = 0;                                           // VAR variables
    Array1<int> var_list{JOHANSEN_MAX_VAR + 1, 0};       // data columns; entry n+1 is CNST in case 3
    int m = 0;                                           // exogenous variables
    Array1<int> exog{JOHANSEN_MAX_EXOG, 0};              // their data columns
    int k = 1;                                           // maximum lag of the VAR
    int e1 = 0, eL = 0;                                  // first and last end observation
    Array2<double> H{JOHANSEN_LD, JOHANSEN_LD, 0.0};     // restriction, nk x s
    int s = 0;                                           // columns of H, set at the first estimation
    Array2<double> R0{JOHANSEN_LD, MAXOBS, 0.0};         // residuals of the differences, n x T
    Array2<double> R1{JOHANSEN_LD, MAXOBS, 0.0};         // residuals of the lagged levels, nk x T
    RecordFile work;                                     // "JOHANSEN.TMP", open for the run

    int nk() const { return n + (c == RESTRICTED_CONSTANT ? 1 : 0); }
    // H := the identity (no restriction).
    void reset_restriction();
};

// The 95% critical value of the trace row that sums i eigenvalues in case c; 0 beyond
// the table. Held in single precision and widened, as tabled.
double johansen_critical_value(int c, int i);

// S00 = R0 R0'/T (n x n), S0K = R0 R1'/T (n x nk), SKK = R1 R1'/T (nk x nk),
// SK0 = R1 R0'/T (nk x n), each within a 15 x 15 array.
struct JohansenMoments {
    Array2<double> S00{JOHANSEN_LD, JOHANSEN_LD, 0.0}, S0K{JOHANSEN_LD, JOHANSEN_LD, 0.0};
    Array2<double> SKK{JOHANSEN_LD, JOHANSEN_LD, 0.0}, SK0{JOHANSEN_LD, JOHANSEN_LD, 0.0};
};
void johansen_moments(Session& s, const JohansenRun& run, int T, JohansenMoments& m);

// The eigenproblem of H'SK0 S00^-1 S0K H against H'SKK H, s = run.s eigenvalues.
struct JohansenSolution {
    Array1<double> lambda{JOHANSEN_LD, 0.0};          // in the order JACOBI_EIGEN gives them
    Array2<double> B{JOHANSEN_LD, JOHANSEN_LD, 0.0};  // nk x s: beta = H phi, beta'SKK beta = I
    Array2<double> N{JOHANSEN_LD, JOHANSEN_LD, 0.0};  // nk x s: -B(j,i)/B(1,i), so N(1,i) = -1
    Array1<int> order{JOHANSEN_LD, 0};                // order(p): position of the p-th smallest
    Array1<double> cum{JOHANSEN_LD, 0.0};             // cum(p) = -T sum of ln(1 - lambda) over the p smallest
};
// A restricted SKK that CHOLESKY cannot factor abandons the estimation with a message.
void johansen_solve(Session& s, const JohansenRun& run, const JohansenMoments& m, int T, JohansenSolution& x);

// The trace statistic of the hypothesis of at most r vectors with the small-sample
// factor (T - n k)/T, n the VAR variables without the restricted constant.
double johansen_small_sample(const JohansenRun& run, int T, double cum);

// SIG (nk x r): the columns of B of the r largest eigenvalues, largest first.
// ALPHA (n x r) := -(S0K SIG) with the unrestricted S0K. W(i) := T P(i,i)/Omega(i,i),
// P = ALPHA ALPHA', Omega = S00 - P.
struct JohansenAdjustment {
    Array2<double> SIG{JOHANSEN_LD, JOHANSEN_LD, 0.0};
    Array2<double> ALPHA{JOHANSEN_LD, JOHANSEN_LD, 0.0};
    Array1<double> W{JOHANSEN_LD, 0.0};
};
void johansen_adjustment(Session& s, const JohansenRun& run, const JohansenMoments& m, const JohansenSolution& x,
                         int T, int r, JohansenAdjustment& a);

// One estimation, e being its end observation. The first of a run (e <= e1) asks the
// restriction and sets run.s; the last (e = eL) writes "JOHANSEN.MAT" and holds the
// further dialogs. Leaves the results channel closed after the last estimation.
void JOHANSEN_ESTIMATE(Session& s, JohansenRun& run, int T, int e);

}  // namespace velta
