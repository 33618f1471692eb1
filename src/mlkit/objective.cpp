#include "mlkit/objective.hpp"

#include <algorithm>

#include "core/edit.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {

double ML_OBJECTIVE(Session& s, const Profile&, Objective& obj, Vec1<const double> P, int NPAR) {
    double F = 0.0;
    obj.evaluate(s, NPAR, P, F);
    return F;
}

bool npar_accepted(Session& s, const Profile& prof, std::string_view routine, int NPAR, long room) {
    const long limit = std::min<long>(prof.max_npar, room);
    if (NPAR >= 1 && NPAR <= limit) return true;
    report(s, Rec().text(" ").text(routine).text(": NUMBER OF PARAMETERS").I(6, NPAR).text(" OUTSIDE 1 TO")
                  .I(3, limit).text(", NOTHING ESTIMATED").str());
    return false;
}

}  // namespace velta::mlkit
