#include "garch/objective.hpp"

#include "garch/final_pass.hpp"

namespace velta {

const GarchData& GarchObjective::data(Session& s) {
    if (!data_.covers(s.NS, s.NF, NK_)) data_ = garch_data(s, NK_, s.NS, s.NF);
    return data_;
}

void GarchObjective::evaluate(Session& s, int, Vec1<const double> P, double& F) {
    GarchState& g = garch_state(s);
    const GarchPass r = garch_filter_pass(data(s), g, garch_model(s, NK_), P, s.NS, s.NF);
    ++passes_;
    F = r.F;
    g.s2 = r.s2;
    if (s.PASS_MODE() == 1) garch_final_pass(s, data(s), P, NK_);
}

void GarchObjective::prefix_pass(Session& s, Vec1<const double> P, double* prefix) {
    GarchState& g = garch_state(s);
    const GarchPass r = garch_filter_pass(data(s), g, garch_model(s, NK_), P, s.NS, s.NF, prefix);
    ++passes_;
    g.s2 = r.s2;
}

}  // namespace velta
