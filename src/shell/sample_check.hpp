// The checks a likelihood model makes of its sample before it estimates anything: every
// value it will read is usable, the series it explains varies, and the likelihood has
// more values than the model estimates. Each check gives the lines of a message that
// names what is wrong (variable, date, counts), or nothing when the sample passes; the
// caller decides what a refusal does. Nothing here asks or shows anything.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/session.hpp"

namespace velta {

// A value that can enter a sum: finite and not missing (at most 8.0E30). A value that
// is not finite counts as missing wherever a sample is checked.
inline bool is_usable_value(double v) { return std::isfinite(v) && !is_missing(v); }

// A series as a model reads it: data column `col` at period t + lag.
struct SeriesAtLag {
    int col = 0;
    int lag = 0;
};

// "NAME" or "NAME(-1)": the column's name without trailing blanks, and the lag when not 0.
std::string series_label(const Session& s, const SeriesAtLag& x);

// Lines of a refusal; nothing when the check passes.
using SampleRefusal = std::optional<std::vector<std::string>>;

// A value of series `series` (an index into the caller's list) at period t.
struct SampleValue {
    int t = 0;
    std::size_t series = 0;
    double value = 0.0;
};

// The first period of first..last, and at it the first series in the list's order,
// whose value is not `usable`. A read outside observations 1..MAXOBS is skipped: lags
// that reach there are refused by the caller's own check.
std::optional<SampleValue> first_value_failing(const Session& s, const std::vector<SeriesAtLag>& series, int first,
                                               int last, bool (*usable)(double));

// "MISSING VALUE OF X(-1) AT 199002", with what stood there when it was not the
// missing value: " (NOT A NUMBER)" or " (INFINITE)".
std::string missing_value_text(Session& s, const std::vector<SeriesAtLag>& series, const SampleValue& v);

// A value a model cannot use (not is_usable_value) in any of `series` over first..last.
SampleRefusal unusable_value(Session& s, const std::vector<SeriesAtLag>& series, int first, int last);

// Column `col` holds one value at every period first..last. `what` names its role, as
// "THE DEPENDENT VARIABLE".
SampleRefusal does_not_vary(Session& s, const std::string& what, int col, int first, int last);

// The likelihood runs over periods t_first..last with `per_period` values each; it must
// hold more values than the `npar` parameters, since the scale it concentrates out is
// estimated from the same values (with no more values than parameters and scale the
// likelihood has no maximum). `first_obs` is the first observation of the sample, for
// the number of observations the message asks for.
SampleRefusal too_few_periods(Session& s, int t_first, int last, int per_period, int npar, int first_obs);

}  // namespace velta
