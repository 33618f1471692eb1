// The objective contract: the one way the kit evaluates a model. What the model passes
// through the kit unchanged (its count K, the parameter names, its eight arrays) lives
// in the object that implements Objective; the kit never sees it.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

class Objective {
public:
    virtual ~Objective() = default;
    // F := minus the log-likelihood (or the model's penalty) at P(1..NPAR). Reads P only;
    // the pass it is in is s.PASS_MODE() (0 silent, 1 final report, 2 first state-space).
    virtual void evaluate(Session& s, int NPAR, Vec1<const double> P, double& F) = 0;
};

// The objective at P, through a value cell of its own.
double ML_OBJECTIVE(Session& s, const Profile& prof, Objective& obj, Vec1<const double> P, int NPAR);

// True when 1 <= NPAR <= the profile's maximum and P holds NPAR values; otherwise writes
// a report line naming the routine and the count, and the caller does nothing more.
bool npar_accepted(Session& s, const Profile& prof, std::string_view routine, int NPAR, long room);

}  // namespace velta::mlkit
