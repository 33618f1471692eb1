// The GARCH-M filter as the maximum-likelihood kit's objective. The object keeps the
// mean-equation data of the estimation in contiguous memory (rebuilt when the sample or
// the list no longer fits it) and counts its passes. With PASS_MODE 1 an evaluation goes
// on into the final reporting pass.
#pragma once

#include "garch/filter.hpp"
#include "mlkit/mlkit.hpp"

namespace velta {

// The largest persistence c1 + c2 of a restart point.
inline constexpr double RESTART_PERSISTENCE = 0.99;

// The ridge test: how far along the scale path, and the fall of the log-likelihood
// below which the maximum counts as not identified.
inline constexpr double RIDGE_LAMBDA = 1.0e-3;
inline constexpr double RIDGE_DROP = 1.0e-4;

class GarchObjective final : public mlkit::Objective {
public:
    GarchObjective(Session& s, int NK) : NK_(NK), data_(garch_data(s, NK, s.NS, s.NF)) {}

    void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) override;

    // The room to c1 + c2 = 1 (garch_room).
    double room(Vec1<const double> P, Vec1<const double> D, int NPAR) const override;

    // The process at P written on the scale s2 = 1, its persistence c1 + c2 pulled
    // back to at most RESTART_PERSISTENCE and its constant set so that the variance
    // of the process is the start regression's residual variance.
    bool restart_point(Session& s, Vec1<double> P, int NPAR) override;

    // True when P (objective F) lies on a ridge of the scale path: c0 and c2 times
    // lam, q times lam^3 and DELTA over lam leave every period's likelihood unchanged
    // but for the start of the recursion; when moving P that far (lam = RIDGE_LAMBDA)
    // lowers the log-likelihood by less than RIDGE_DROP, c2 (and q) can go to zero as
    // DELTA grows at no cost and the maximum is not identified. One silent pass.
    bool on_ridge(Session& s, Vec1<const double> P, int NPAR, double F);

    // One silent pass at P over NS..NF whose prefix objectives go to prefix[t - NS - 1],
    // t = NS+1..NF (see garch_filter_pass).
    void prefix_pass(Session& s, Vec1<const double> P, double* prefix);

    long passes() const { return passes_; }

private:
    // The objective at P in a silent pass, whatever the pass the caller is in.
    double silent(Session& s, Vec1<const double> P, int NPAR);

    const GarchData& data(Session& s);

    int NK_;
    GarchData data_;
    long passes_ = 0;
};

}  // namespace velta
