// TVP_FORECAST: forecasts of the dependent variable beyond the sample, up to a period
// the user names, with their standard errors: the filter once more over the sample,
// then the state carried forward without measurement updates.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "tvp/model.hpp"
#include "tvp/state.hpp"

namespace velta {

// The horizon H (an observation index after NF, at most MAXOBS) is asked as a date; a
// horizon that lags would carry outside the data set, or whose periods lack a
// regressor, is refused naming the period. Cancel leaves the forecast. The results file
// must be open. NLEAD_PAR := NSTATE.
void TVP_FORECAST(Session& s, int NPAR, Vec1<const double> P, int NFIX);

// The computation for a horizon H already checked: the arrays as the forecast leaves
// them (TVP_FVAR holding the standard errors over NF+1..H and 0 up to NF).
void tvp_forecast_to(Session& s, TvpState& st, const TvpModel& m, Vec1<const double> P, int H);

}  // namespace velta
