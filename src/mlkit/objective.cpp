/*
 * Default behaviour of the objective contract, plus the helpers the minimisers use around it. They
 * wrap the value in a function, clip a difference step to the room the parameter space leaves, and
 * check the parameter count before any work starts.
 */
#include "mlkit/objective.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/edit.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {

// F starts at 0, so a model whose evaluate never writes F yields 0 here.
double ML_OBJECTIVE(Session& s, const Profile&, Objective& obj, Vec1<const double> P, int NPAR) {
    double F = 0.0;
    obj.evaluate(s, NPAR, P, F);
    return F;
}

double Objective::room(Vec1<const double>, Vec1<const double>, int) const {
    return std::numeric_limits<double>::infinity();
}

bool Objective::restart_point(Session&, Vec1<double>, int) { return false; }

// Probes room along +e_i and -e_i. For example, rooms 2 and 0.5 with share 0.9 give a limit of
// 0.45, so h = -1 becomes -0.45 and h = 0.3 stays.
double step_inside(const Profile& prof, const Objective& obj, Vec1<const double> P, int NPAR, int i, double h,
                   double share) {
    if (!prof.steps_inside) return h;
    Array1<double> D(NPAR, 0.0);
    D(i) = 1.0;
    const double up = obj.room(P, D.view(), NPAR);
    D(i) = -1.0;
    const double limit = share * std::min(up, obj.room(P, D.view(), NPAR));
    return std::fabs(h) <= limit ? h : std::copysign(limit, h);
}

// room is the caller's capacity. The smaller of it and max_npar bounds NPAR, and that bound is the
// one the report prints.
bool npar_accepted(Session& s, const Profile& prof, std::string_view routine, int NPAR, long room) {
    const long limit = std::min<long>(prof.max_npar, room);
    if (NPAR >= 1 && NPAR <= limit) return true;
    report(s, Rec().text(" ").text(routine).text(": NUMBER OF PARAMETERS").I(6, NPAR).text(" OUTSIDE 1 TO")
                  .I(3, limit).text(", NOTHING ESTIMATED").str());
    return false;
}

}  // namespace velta::mlkit
