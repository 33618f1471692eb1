// Equation step responses: how the dependent variable of a dynamic equation responds,
// over 50 periods, to a permanent unit change of all its exogenous terms from period
// zero on, and the long-run effect. The equation is the one last estimated (terms
// chosen from its regressors) or one typed in by hand.
#pragma once

#include <string>
#include <vector>

#include "core/session.hpp"

namespace velta {

inline constexpr int STEP_PERIODS = 50;

// One term of the equation: the data column it names (its own position for a
// hand-entered equation), its lag order p (it enters from period p on; a lagged
// dependent term carries the response p periods back) and its coefficient.
struct StepTerm {
    int column = 0;
    int order = 0;
    double coef = 0.0;
};

struct StepEquation {
    std::string dependent;  // the name in the listings and the graph title
    int NL = 0;             // terms 1..NL are lagged dependent, the rest exogenous
    std::vector<StepTerm> terms;
};

// The response: WORK_SERIES(1..50) := the path y(1..50), REG_VAR_SAVE(1..NT) := the
// orders, RESID(1..NT) := the terms' values in the last period. Returns the long-run
// effect (sum of exogenous coefficients) / (1 - sum of lagged dependent coefficients),
// infinite or not a number when the lagged coefficients sum to 1.
double step_response_path(Session& s, const StepEquation& eq);

// The command "equation step responses". On the estimated-equation path every listing
// of the equation writes its regressor count K into ACF_LAGS.
void STEP_RESPONSE(Session& s, int& ACF_LAGS);

}  // namespace velta
