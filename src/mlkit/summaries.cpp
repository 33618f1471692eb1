// The residual summary block. Each use is one row of layout data: its profile, heading,
// number field and extra records; the block itself is the same for all six.
#include "mlkit/summaries.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/edit.hpp"
#include "shell/windows.hpp"

namespace velta::mlkit {
namespace {

// F15_7 goes through edit_F and G15_7 through edit_G; only the GARCH-M and TVP smoother uses print
// in G.
enum class Field { F15_7, G15_7 };

// One summary use as plain data; residual_summary reads nothing else per use apart from the
// caller's extras.
struct UseLayout {
    const Profile* profile;
    std::vector<std::string> heading;  // the records before the MEAN record
    bool series_in_heading;            // the last heading record ends with j in I4
    Field field;
    const char* mean_lead;   // what stands before "MEAN OF THE RESIDUALS"
    const char* sum_control; // control character of the SUM record
    const char* first_extra;   // nullptr: none
    const char* second_extra;  // nullptr: none
    bool squared_scaled;       // the GARCH-M analysis of squared scaled residuals follows
    bool empty_after_squared;  // ... with an empty record after its title
};

// The StateSpaceSmoother case breaks out to the return after the switch, which also serves any
// value not listed. The state-space headings are three records, and the series number is appended
// to the third.
UseLayout layout_of(SummaryUse use) {
    const std::string forty(40, ' ');
    const char* variance = "VARIANCE OF THE MEASUREMENT EQU. = ";
    switch (use) {
    case SummaryUse::GarchFinal:
        return {&GARCH_PROFILE, {"0    SCALED RESIDUAL ANALYSIS"}, false, Field::F15_7, "    ", "0", variance,
                nullptr, true, false};
    case SummaryUse::GarchSmoother:
        return {&GARCH_PROFILE, {"0" + forty + "SMOOTHED SCALED RESIDUAL ANALYSIS"}, false, Field::G15_7, "    ", "0",
                nullptr, nullptr, true, true};
    case SummaryUse::TvpFinal:
        return {&TVP_PROFILE, {"0    RESIDUAL ANALYSIS"}, false, Field::F15_7, "    ", "0", variance, nullptr,
                false, false};
    case SummaryUse::TvpSmoother:
        return {&TVP_PROFILE, {"0" + forty + "SMOOTHED RESIDUAL ANALYSIS"}, false, Field::G15_7, "    ", "0",
                nullptr, nullptr, false, false};
    case SummaryUse::StateSpaceFinal:
        return {&STATE_SPACE_PROFILE, {" ", "", "    RESIDUAL ANALYSIS FOR RESIDUAL "}, true, Field::F15_7, "     ",
                " ", "SCALING FOR VARIANCES           = ", "WEIGHTED SQUARED ERRORS (VtFINV V)=", false, false};
    case SummaryUse::StateSpaceSmoother: break;
    }
    return {&STATE_SPACE_PROFILE, {" ", "", "    RESIDUAL ANALYSIS FOR SMOOTHED RESIDUAL "}, true, Field::F15_7,
            "     ", " ", nullptr, nullptr, false, false};
}

std::string number(Field f, double v) { return f == Field::F15_7 ? edit_F(v, 15, 7) : edit_G(v, 15, 7); }

// An empty stretch (LAST < FIRST) counts as inside whatever X holds; otherwise both ends must lie
// in 1..X.size().
bool stretch_inside(Vec1<const double> X, int FIRST, int LAST) {
    return LAST < FIRST || (FIRST >= 1 && LAST <= X.size());
}

}  // namespace

void RESID_MOMENTS(const Profile& prof, Vec1<const double> X, int FIRST, int LAST, double& MEAN, double& SDEV,
                   double& SKEW, double& CURT, double& BJ) {
    // The outputs are left untouched here; residual_summary preloads them with NaN, so in the
    // summary they print as NaN.
    if (LAST <= 0) return;
    if (!stretch_inside(X, FIRST, LAST)) {
        MEAN = SDEV = SKEW = CURT = BJ = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // For example, 5 values divide s2 by 4 under GARCH-M's offset 1 and by 5 under the state-space
    // offset 0.
    const double n = LAST - FIRST + 1;
    double sum = 0.0;
    for (int t = FIRST; t <= LAST; ++t) sum += X(t);
    MEAN = sum / n;
    const CentralSums c = central_sums(X, FIRST, LAST, MEAN);
    const double VAR = c.s2 / (n - prof.variance_divisor_offset);
    SDEV = std::sqrt(VAR);
    // Skipping the divisions on zero variance is what keeps BJ finite below.
    if (VAR == 0.0) {
        SKEW = 0.0;
        CURT = 0.0;
    } else {
        // Skewness and kurtosis divide by n even when the variance used n - 1. For example, n = 4,
        // s3 = 8 and SDEV = 2 give 8/(4*8) = 0.25.
        SKEW = c.s3 / (n * (SDEV * SDEV * SDEV));
        CURT = c.s4 / (n * (VAR * VAR)) - 3.0;
    }
    // For example, n = 100, SKEW 0.6 and CURT 1.2 give 100*(0.36/6 + 1.44/24) = 100*(0.06 + 0.06)
    // = 12.
    BJ = n * (SKEW * SKEW / 6.0 + CURT * CURT / 24.0);
}

void ACF_BOX_LJUNG(Session& s, int FIRST, int LAST, Vec1<const double> X) {
    write_autocorrelation_heading(s, "AND LJUNG BOX STATISTIC ");
    const int n = LAST - FIRST + 1;
    // The heading is already written, so fewer than 16 observations or a stretch outside X leave
    // the heading alone with no rows.
    if (n < ACF_BOX_LJUNG_LAGS || !stretch_inside(X, FIRST, LAST)) return;
    double sum = 0.0;
    for (int t = FIRST; t <= LAST; ++t) sum += X(t);
    const double m = sum / n;
    // The table's ss is the plain sum of squared deviations and its scale is n itself, whatever
    // divisor the profile gives the variance.
    const double ss = central_sums(X, FIRST, LAST, m).s2;
    write_autocorrelation_blocks(s, autocorrelations(X, FIRST, LAST, m, n, ss, ACF_BOX_LJUNG_LAGS));
}

void residual_summary(Session& s, SummaryUse use, Vec1<const double> X, int FIRST, int LAST,
                      const SummaryExtras& extras) {
    const UseLayout u = layout_of(use);
    // The NaN preload is what prints when RESID_MOMENTS returns early on LAST <= 0.
    double MEAN = std::numeric_limits<double>::quiet_NaN(), SDEV = MEAN, SKEW = MEAN, CURT = MEAN, BJ = MEAN;
    RESID_MOMENTS(*u.profile, X, FIRST, LAST, MEAN, SDEV, SKEW, CURT, BJ);
    double S = 0.0;
    // S stays 0 for a stretch outside X, while the moments print NaN.
    if (stretch_inside(X, FIRST, LAST))
        for (int t = FIRST; t <= LAST; ++t) S += X(t);

    for (std::size_t i = 0; i < u.heading.size(); ++i) {
        std::string line = u.heading[i];
        // Only the last heading record gets j, in I4; for example, series 3 ends the record with "
        // 3".
        if (u.series_in_heading && i + 1 == u.heading.size()) line += edit_I(extras.series, 4);
        report(s, line);
    }
    auto row = [&](const std::string& lead, const char* text, double v) {
        report(s, lead + text + number(u.field, v));
    };
    row(u.mean_lead, "MEAN OF THE RESIDUALS            = ", MEAN);
    // The SUM record's lead is the use's control character plus four blanks, giving "0    " for
    // GARCH-M and TVP.
    row(std::string(u.sum_control) + "    ", "SUM OF RESIDUALS                 = ", S);
    if (u.first_extra) row("     ", u.first_extra, extras.first);
    row("     ", "STANDARD DEVIATION               = ", SDEV);
    row("     ", "COEFFICIENT OF SKEWNESS          = ", SKEW);
    row("     ", "COEFFICIENT OF KURTOSIS          = ", CURT);
    row("     ", "B.J. NORMALITY TEST              = ", BJ);
    if (u.second_extra) row("     ", u.second_extra, extras.second);
    // The table of X itself always follows. The GARCH-M uses then repeat it for
    // extras.squared_scaled over the same FIRST..LAST.
    ACF_BOX_LJUNG(s, FIRST, LAST, X);
    if (u.squared_scaled) {
        report(s, " ANALYSIS OF SQUARED SCALED RESIDUALS");
        if (u.empty_after_squared) report(s, "");
        ACF_BOX_LJUNG(s, FIRST, LAST, extras.squared_scaled);
    }
}

}  // namespace velta::mlkit
