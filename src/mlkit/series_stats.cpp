/*
 * Computes sample autocorrelations with running Box-Pierce and Ljung-Box sums, prints them as
 * fixed-width report tables in blocks, and sums powers of deviations from a mean. autocorrelations
 * fills the record that write_autocorrelation_blocks prints under the heading from
 * write_autocorrelation_heading. central_sums supplies the ss that autocorrelations expects from
 * its caller.
 */
#include "mlkit/series_stats.hpp"

#include <algorithm>
#include <string>

#include "core/edit.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {
constexpr int LAGS_PER_BLOCK = 8;
}

Autocorrelations autocorrelations(Vec1<const double> x, int first, int last, double mean, double n, double ss,
                                  int lags) {
    Autocorrelations a;
    // Only an exact zero ss counts as flat; a series with a tiny nonzero spread still divides by
    // it.
    if (ss == 0.0) {
        a.flat = mean == 0.0 ? Flat::zero : Flat::constant;
        return a;
    }
    double sum_r2 = 0.0, sum_lb = 0.0;
    for (int k = 1; k <= lags; ++k) {
        double c = 0.0;
        for (int t = first + k; t <= last; ++t) c += (x(t) - mean) * (x(t - k) - mean);
        // The factor n/(n-k) rescales a sum of n-k products. For example, n = 20 and k = 4
        // multiply c/ss by 1.25. At k = n both c and n-k are zero, giving 0/0.
        const double r = c * n / ((n - k) * ss);
        sum_r2 += r * r;
        sum_lb += r * r / (n - k);
        a.r.push_back(r);
        // Both statistics come from the running sums, so entry k-1 is cumulative over lags 1..k.
        a.box_pierce.push_back(n * sum_r2);
        a.ljung_box.push_back(n * (n + 2.0) * sum_lb);
    }
    return a;
}

void write_autocorrelation_heading(Session& s, std::string_view title_end) {
    report(s, "");
    report(s, Rec().X(6).text("AUTOCORRELATION FUNCTION , BOX PIERCE ,").text(title_end).str());
    report(s, Rec().X(6).text(std::string(62, '_')).str());
}

void write_autocorrelation_blocks(Session& s, const Autocorrelations& a, const AcfBlockLayout& layout) {
    // A flat result prints its message once, framed by the same before and after records as one
    // block.
    if (a.flat != Flat::no) {
        report(s, layout.before);
        report(s, Rec()
                      .X(layout.indent)
                      .text(a.flat == Flat::zero ? " THE SERIES IS ZERO" : " THE SERIES IS CONSTANT")
                      .text(": ITS AUTOCORRELATIONS ARE NOT DEFINED")
                      .str());
        if (layout.empty_after) report(s, "");
        return;
    }
    const int p = static_cast<int>(a.r.size());
    // Blocks of eight: 16 lags print as 1-8 and 9-16, and 10 lags as 1-8 and 9-10.
    for (int first = 1; first <= p; first += LAGS_PER_BLOCK) {
        const int last = std::min(p, first + LAGS_PER_BLOCK - 1);
        Rec lag, coeff, bp, lb;
        lag.X(layout.indent).text(layout.lag_label);
        coeff.X(layout.indent).text(" COEFF   ");
        bp.X(layout.indent).text(" BOX P.  ");
        lb.X(layout.indent).text(" LJUNG B.");
        for (int j = first; j <= last; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            lag.I(layout.lag_width, j).X(1);
            coeff.F(layout.coeff_width, layout.coeff_decimals, a.r[k]);
            bp.F(layout.stat_width, 2, a.box_pierce[k]);
            lb.F(layout.stat_width, 2, a.ljung_box[k]);
        }
        report(s, layout.before);
        for (const Rec* line : {&lag, &coeff, &bp, &lb}) report(s, line->str());
        if (layout.empty_after) report(s, "");
    }
}

CentralSums central_sums(Vec1<const double> x, int first, int last, double mean) {
    CentralSums c;
    for (int t = first; t <= last; ++t) {
        const double d = x(t) - mean, d2 = d * d;
        c.s2 += d2;
        c.s3 += d2 * d;
        c.s4 += d2 * d2;
    }
    return c;
}

}  // namespace velta::mlkit
