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

    // How far P may move along D (to P + t D, t >= 0) before the model rejects the
    // vector for a reason of the parameter space itself, whatever the data; infinity
    // where nothing bounds it. Read only under a profile's boundary settings.
    virtual double room(Vec1<const double> P, Vec1<const double> D, int NPAR) const;

    // Where a restarted minimiser should start instead of P, when the model knows a
    // point that describes nearly the same process with better-scaled parameters;
    // false (P unchanged) when it does not. Read only under a profile's restarts.
    virtual bool restart_point(Session& s, Vec1<double> P, int NPAR);
};

// A difference step h of parameter i at P; under the profile's steps_inside kept (its
// sign kept) to `share` of the room of parameter i alone, the nearer of its two
// directions.
double step_inside(const Profile& prof, const Objective& obj, Vec1<const double> P, int NPAR, int i, double h,
                   double share);

// The objective at P, through a value cell of its own.
double ML_OBJECTIVE(Session& s, const Profile& prof, Objective& obj, Vec1<const double> P, int NPAR);

// True when 1 <= NPAR <= the profile's maximum and P holds NPAR values; otherwise writes
// a report line naming the routine and the count, and the caller does nothing more.
bool npar_accepted(Session& s, const Profile& prof, std::string_view routine, int NPAR, long room);

}  // namespace velta::mlkit
