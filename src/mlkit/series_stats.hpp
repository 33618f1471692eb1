// Statistics of a stretch of a series that several reports print: autocorrelations with
// cumulative Box-Pierce and Ljung-Box statistics, their table, and the sums of powers of
// deviations from a mean. One implementation for the single-variable analysis, the
// regression report and the residual summaries of the likelihood models.
#pragma once

#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta::mlkit {

// Lag k at index k - 1: r_k = n c_k / ((n - k) ss), c_k the sum over t = first+k..last of
// (x(t) - mean)(x(t-k) - mean); Box-Pierce n sum r_j^2 and Ljung-Box
// n (n + 2) sum r_j^2 / (n - j), cumulative over j = 1..k. n, mean and ss are the caller's
// (the regression report takes mean 0 and its residual sum of squares). A lag without
// pairs (k = n) gives NaN.
struct Autocorrelations {
    std::vector<double> r, box_pierce, ljung_box;
};
Autocorrelations autocorrelations(Vec1<const double> x, int first, int last, double mean, double n, double ss,
                                  int lags);

// The heading of the autocorrelation table: an empty record, six blanks and the title
// with `title_end` after "BOX PIERCE ,", then six blanks and 62 underscores.
void write_autocorrelation_heading(Session& s, std::string_view title_end);
// The table in blocks of eight lags: an empty record, then the LAG, COEFF (F8.4),
// BOX P. and LJUNG B. (F8.2) records.
void write_autocorrelation_blocks(Session& s, const Autocorrelations& a);

// Sums of d^2, d^3 and d^4 over t = first..last, d = x(t) - mean.
struct CentralSums {
    double s2 = 0, s3 = 0, s4 = 0;
};
CentralSums central_sums(Vec1<const double> x, int first, int last, double mean);

}  // namespace velta::mlkit
