// The probability functions of the bivariate tests: the complementary error function,
// the log-gamma function (single precision), the incomplete beta function and its
// continued fraction. Pure functions of their arguments, except that BETAI and
// BETA_CONT_FRACTION may show a box titled "PAUSE" and then go on.
//
// Arguments outside the domains (a or b not above 0, x outside 0..1 or not a number)
// give NaN, so a degenerate sample prints "NaN" instead of a value from a pole.
#pragma once

#include "core/session.hpp"

namespace velta {

// erfc(x) by a fitted exponential-polynomial approximation (fractional error about 1.2E-7).
double ERFC_APPROX(double x);

// ln Gamma(xx) for xx > 0, computed in single precision and widened; NaN for xx <= 0.
double LOG_GAMMA(double xx);

// The continued fraction of the incomplete beta function at (a, b, x). After 100 steps
// without convergence it pauses ("A or B too big, or ITMAX too small") and returns the
// last approximation.
double BETA_CONT_FRACTION(Session& s, double a, double b, double x);

// The regularised incomplete beta function I_x(a, b). x outside 0..1 pauses ("bad
// argument X in BETAI") and gives NaN.
double BETAI(Session& s, double a, double b, double x);

// The text of the pause box, at most 79 characters; work goes on when it is closed.
void pause_box(Session& s, const char* text);

}  // namespace velta
