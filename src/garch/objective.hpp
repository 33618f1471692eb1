// The GARCH-M filter as the maximum-likelihood kit's objective. The object keeps the
// mean-equation data of the estimation in contiguous memory (rebuilt when the sample or
// the list no longer fits it) and counts its passes. With PASS_MODE 1 an evaluation goes
// on into the final reporting pass.
#pragma once

#include "garch/filter.hpp"
#include "mlkit/mlkit.hpp"

namespace velta {

class GarchObjective final : public mlkit::Objective {
public:
    GarchObjective(Session& s, int NK) : NK_(NK), data_(garch_data(s, NK, s.NS, s.NF)) {}

    void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) override;

    // One silent pass at P over NS..NF whose prefix objectives go to prefix[t - NS - 1],
    // t = NS+1..NF (see garch_filter_pass).
    void prefix_pass(Session& s, Vec1<const double> P, double* prefix);

    long passes() const { return passes_; }

private:
    const GarchData& data(Session& s);

    int NK_;
    GarchData data_;
    long passes_ = 0;
};

}  // namespace velta
