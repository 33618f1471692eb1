// Single-variable analysis (menu command 27): for a named variable over a period, the
// summary statistics, and from 16 observations on the autocorrelations with Box-Pierce
// and Ljung-Box statistics, the unit-root tests, skewness, kurtosis, the Bera-Jarque
// test and the spectrum estimate with its graph.
#pragma once

#include <array>

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/series_stats.hpp"

namespace velta {

// The dialog loop: a name, then a period, then the report; a blank name returns.
void SINGLE_VAR_ANALYSIS(Session& s);

// The report of DATA_X(column, first..last), 1 <= first <= last <= 2000, into the open
// results file; it ends by showing the results window (and the spectrum graph from 16
// observations on). NS and NF are first and last during the call and afterwards.
// RESID becomes the series over the period and 0.0 elsewhere.
void VAR_STATISTICS(Session& s, int column, int first, int last);

// ---- the statistics, computed without writing anything --------------------------

inline constexpr int ACF_LAGS = 16;

struct SeriesSummary {
    int n = 0;
    double sum = 0, mean = 0;
    double ss = 0;  // sum of squares about the mean
    double se = 0;  // sqrt(ss / (n - 1))
};
SeriesSummary summarise(Vec1<const double> x, int n);

// r(k) = autocovariance with divisor n - k over the variance with divisor n; BP and LB
// are cumulative. Index k - 1 holds lag k. A lag without pairs (k = n) gives NaN.
using mlkit::Autocorrelations;
Autocorrelations autocorrelations(Vec1<const double> x, const SeriesSummary& sum);

// Central moments with divisor n: skewness m3 / m2^1.5, kurtosis m4 / m2^2 (3 for a
// normal series) and Bera-Jarque n S^2 / 6 + n (K - 3)^2 / 24.
struct Moments {
    double skewness = 0, kurtosis = 0, bera_jarque = 0;
};
Moments moments(Vec1<const double> x, const SeriesSummary& sum);

}  // namespace velta
