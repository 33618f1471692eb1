// Line minimisation: the minimum of the objective along one direction. BRACKET_MINIMUM
// and BRENT work on any function of one variable (a LineFunction), so they can be
// checked on plain test functions; LINE_OBJECTIVE makes the objective along a line
// such a function, and LINE_MINIMISE ties the three together for DFPMIN.
//
// The bracketing is bounded: it ends after MAX_BRACKET_STEPS extrapolations, on a
// non-finite abscissa or value, or when the three values are equal (a flat line), and
// says so; LINE_MINIMISE then leaves the point where it was.
#pragma once

#include <type_traits>
#include <utility>

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/objective.hpp"
#include "mlkit/profile.hpp"

namespace velta::mlkit {

// A non-owning reference to a callable double(double); it must outlive its use.
class LineFunction {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, LineFunction>>>
    LineFunction(F& f)  // NOLINT: a lambda passes as a line function
        : obj_(&f), call_([](void* o, double x) { return (*static_cast<F*>(o))(x); }) {}
    double operator()(double x) const { return call_(obj_, x); }

private:
    void* obj_;
    double (*call_)(void*, double);
};

// Single-precision constants of the line search, widened.
inline const double GOLD = double(1.618034f);
inline const double BRACKET_TINY = double(1.0e-20f);
inline const double CGOLD = double(0.381966f);
inline const double ZEPS = double(1.0e-10f);
inline const double LINE_TOL = double(1.0e-4f);
inline constexpr int MAX_BRACKET_STEPS = 100;

// How a bracketing (and so a line minimisation) ended.
enum class LineEnd {
    Minimum,    // a bracket, and the minimum inside it
    Flat,       // the three values were equal: the function does not change along the line
    NotFinite,  // an abscissa or a value became infinite or undefined
    NoBracket,  // still going down after MAX_BRACKET_STEPS extrapolations
};

// From two distinct abscissae AX, BX: AX, BX, CX with BX between the others, FB <= FA
// and FB < FC, and the three values. Counts are bounded (see above); on any end but
// Minimum the outputs hold the last triple and are not a bracket.
LineEnd BRACKET_MINIMUM(LineFunction f, double GLIMIT, double& AX, double& BX, double& CX, double& FA, double& FB,
                        double& FC);

// Brent's method inside the bracket (AX, BX, CX) to the relative tolerance TOL: XMIN and
// the value there as last evaluated. `exhausted` is set when ITMAX iterations passed
// without meeting the tolerance (the best point so far is returned).
double BRENT(LineFunction f, int ITMAX, double AX, double BX, double CX, double TOL, double& XMIN,
             bool* exhausted = nullptr);

// The line of one minimisation: NCOM parameters, start PCOM, direction XICOM, and the
// work point XT at which LINE_OBJECTIVE evaluates.
struct LineState {
    int NCOM = 0;
    Array1<double> PCOM, XICOM, XT;
};

// The objective at PCOM + X * XICOM.
double LINE_OBJECTIVE(Session& s, const Profile& prof, Objective& obj, LineState& line, double X);

// Minimises along XI from P. On Minimum: P moves to the minimum, XI becomes the step
// taken, FRET the value there. On any other end P stays, XI becomes zero and FRET is
// the value at P. Writes " Brent exceed maximum iterations." as a trace line when BRENT
// runs out of iterations. Under the profile's boundary share the search stays within
// that share of the objective's room along XI. NPAR is checked by the caller.
LineEnd LINE_MINIMISE(Session& s, const Profile& prof, Objective& obj, Vec1<double> P, Vec1<double> XI, int NPAR,
                      double& FRET);

}  // namespace velta::mlkit
