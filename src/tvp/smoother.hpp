// TVP_SMOOTH: the fixed-interval smoother of the time-varying parameter regression. It
// runs backwards over the moments that the last reporting pass of the filter left in
// the model arrays, then (PASS_MODE 1) reports the smoothed paths, offers their graphs
// and stores, and analyses the residuals of the fit from the smoothed coefficients.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "tvp/model.hpp"
#include "tvp/state.hpp"

namespace velta {

// The backward pass alone: TVP_SMOOTH_STATE and TVP_SMOOTH_COV over NS+1..NF. Nothing
// happens for a model without states.
void tvp_smooth_backward(Session& s, TvpState& st, const TvpModel& m);

// The whole smoother; NLEAD_PAR := NSTATE. The results file must be open.
void TVP_SMOOTH(Session& s, int NPAR, Vec1<const double> P, int NFIX);

}  // namespace velta
