// TVP_FILTER, the model objective that the maximum-likelihood kit calls: the silent
// pass of the filter (tvp/filter.hpp) and, with PASS_MODE 1, the reporting pass
// (tvp/report.hpp) around the setting of F.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/mlkit.hpp"

namespace velta {

// F at P(1..NPAR) with K fixed coefficients. A vector the likelihood cannot be formed
// at gets the penalty and one trace line (and, in a reporting pass, the reason instead
// of the report). Leaves s2 and t1 of the pass in the module state.
void TVP_FILTER(Session& s, int NPAR, Vec1<const double> P, double& F, int K);

// The objective as the kit sees it; counts its evaluations.
class TvpObjective : public mlkit::Objective {
public:
    explicit TvpObjective(int K) : K_(K) {}
    void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) override {
        ++evaluations;
        TVP_FILTER(s, NPAR, P, F, K_);
    }
    long evaluations = 0;

private:
    int K_;
};

}  // namespace velta
