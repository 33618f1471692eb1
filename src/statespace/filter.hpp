// The Kalman filter of the general state-space model and its likelihood:
//
//   y_t = Z_t a_t + D x_t + e_t,  Var e_t = W;   a_t = T a_(t-1) + R x_t + n_t,  Var n_t = Q,
//
// run over NS..NF from the diffuse start a = 1, P = 1.0E6 I. Periods from t0 = NS + M + 4
// on enter the likelihood; its scale s2 = SQ / (n N) is concentrated out, so the model's
// variances are relative and the objective is
//
//   F = 1/2 sum ln det F_t + (n N / 2)(1 + ln s2),   t = t0..NF, no 2 pi term.
//
// A parameter vector at which the filter is unusable gets a penalty value instead, which
// the optimiser treats as a high objective. The GARCH option (flag 1) makes the first N
// states the conditional variances of the N measurement errors.
#pragma once

#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/mlkit.hpp"
#include "statespace/setup.hpp"

namespace velta {

inline constexpr double KAL_PENALTY = 99999999.0;
inline constexpr double KAL_GARCH_PENALTY = 999999999.0;
inline constexpr double KAL_PRIOR_VAR = 1.0e6;
// Single-precision constants, compared and used in their widened values.
inline const double KAL_GARCH_FLOOR = static_cast<double>(1.0e-6f);
inline const double KAL_GARCH_BOUND = static_cast<double>(0.998f);
inline const double KAL_INNOVATION_BOUND = static_cast<double>(9.0e15f);
inline const double KAL_DET_BOUND = static_cast<double>(9.0e18f);
inline constexpr double KAL_SCALE_BOUND = 99999.0;

enum class KalPenalty {
    none,
    garch_start,       // T(i,i) <= 0 or |T(i,i) + alpha| >= 0.998
    q_negative,        // Q(i,i) < 0
    innovation,        // |v(i)| > 9.0E15 or not finite
    w_negative,        // W(i,i) < 0
    f_negative,        // F(i,i) < 0
    det_failed,        // det F could not be formed
    inverse_failed,    // F could not be inverted
    det_not_positive,  // det F <= 0
    det_too_large,     // det F > 9.0E18
    scale_undefined,   // s2 <= 0 or not a number (no period in the likelihood)
    scale_too_large,   // s2 > 99999
};

// The message line of a penalty ("" for none).
std::string kal_penalty_text(KalPenalty p);

// Fixed-size storage of one pass: state side 40, observed side 30, column-major.
inline constexpr int KAL_LDS = 40;
inline constexpr int KAL_LDO = 30;

// What the final pass receives from the period loop.
class KalPassObserver {
public:
    virtual ~KalPassObserver() = default;
    // After the covariance update of period t: a(t|t) (M), P(t|t) (M x M, ld KAL_LDS),
    // the innovation v_t (N) and its covariance F_t (N x N, ld KAL_LDO).
    virtual void updated(int t, const double* a, const double* P, const double* v, const double* F) = 0;
    // For t >= t0, after the likelihood terms: a(t|t) and the innovation v_t (N).
    virtual void counted(int t, const double* a, const double* v) = 0;
};

struct KalPass {
    KalPenalty penalty = KalPenalty::none;
    int period = 0;     // the period in which the penalty struck (0 before the loop)
    double F = 0.0;     // objective or penalty value
    double SQ = 0.0;    // sum of v' F^-1 v over t0..NF
    int periods = 0;    // periods filtered (loaded) before the loop ended
};

// One pass at P over NS..NF with the visit's set-up. Loads the system matrices into the
// state's arrays (the matrix report reads them), keeps det F and s2 in the state.
KalPass kalman_pass(Session& s, Vec1<const double> P, KalPassObserver* observer = nullptr);

// The report of the system matrices (output file only), under the heading of `pass_mode`
// (2 before the optimisation, 1 after it).
void report_kal_matrices(Session& s, int pass_mode);

// Writes `values` as records of `per_record` values in G15.2, each record beginning with
// a blank; a leading record of its own is not written.
void report_values(Session& s, const double* values, int n, int per_record, bool to_results);

// The model objective for the kit. PASS_MODE 0 evaluates silently and counts penalties;
// 2 also shows penalty messages and the matrices; 1 is the final pass with its reports.
class KalmanObjective final : public mlkit::Objective {
public:
    void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) override;

    long evaluations() const { return evaluations_; }
    long silent_penalties() const { return silent_penalties_; }
    // The condition of the last silent evaluation that was penalised.
    KalPenalty last_silent_penalty() const { return last_silent_penalty_; }
    KalPenalty last_penalty() const { return last_penalty_; }
    const KalPass& last_pass() const { return last_; }

private:
    long evaluations_ = 0;
    long silent_penalties_ = 0;
    KalPenalty last_silent_penalty_ = KalPenalty::none;
    KalPenalty last_penalty_ = KalPenalty::none;
    KalPass last_;
};

}  // namespace velta
