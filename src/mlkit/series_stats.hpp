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
// pairs (k = n) gives NaN. A series with ss = 0 has no autocorrelations (every r_k would
// be 0 / 0): the vectors stay empty and `flat` says whether the series is zero (its mean
// taken is 0) or constant.
enum class Flat { no, zero, constant };
struct Autocorrelations {
    std::vector<double> r, box_pierce, ljung_box;
    Flat flat = Flat::no;
};
Autocorrelations autocorrelations(Vec1<const double> x, int first, int last, double mean, double n, double ss,
                                  int lags);

// The heading of the autocorrelation table: an empty record, six blanks and the title
// with `title_end` after "BOX PIERCE ,", then six blanks and 62 underscores.
void write_autocorrelation_heading(Session& s, std::string_view title_end);
// The layout of the table's blocks in one report.
struct AcfBlockLayout {
    int indent;             // blanks between the control character and each row's label
    const char* lag_label;  // the LAG row's label, wider than the others in some reports
    int lag_width;          // Iw of each lag, followed by one blank
    int coeff_width, coeff_decimals;  // Fw.d of the coefficients
    int stat_width;         // Fw.2 of the Box-Pierce and Ljung-Box statistics
    const char* before;     // the record before each block
    bool empty_after;       // an empty record after each block
};
// The likelihood models' summaries and the regression report: an empty record, then
// LAG (I7), COEFF (F8.4), BOX P. and LJUNG B. (F8.2) after five blanks.
inline constexpr AcfBlockLayout ACF_BLOCKS{5, " LAG     ", 7, 8, 4, 8, "", false};

// The table in blocks of eight lags. A flat series gets one line saying that it is zero
// or constant, framed as a block, in place of the rows.
void write_autocorrelation_blocks(Session& s, const Autocorrelations& a, const AcfBlockLayout& layout = ACF_BLOCKS);

// Sums of d^2, d^3 and d^4 over t = first..last, d = x(t) - mean.
struct CentralSums {
    double s2 = 0, s3 = 0, s4 = 0;
};
CentralSums central_sums(Vec1<const double> x, int first, int last, double mean);

}  // namespace velta::mlkit
