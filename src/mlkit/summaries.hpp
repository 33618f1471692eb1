// Residual summaries of the likelihood models: RESID_MOMENTS (mean, standard deviation,
// skewness, excess kurtosis, Bera-Jarque), ACF_BOX_LJUNG (16 autocorrelations with
// Box-Pierce and Ljung-Box, printed) and the whole summary block of each use.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "mlkit/profile.hpp"
#include "mlkit/series_stats.hpp"

namespace velta::mlkit {

inline constexpr int ACF_BOX_LJUNG_LAGS = 16;

// Moments of X(FIRST..LAST), n = LAST - FIRST + 1, the variance divided by
// n - prof.variance_divisor_offset. LAST <= 0 returns at once with the outputs as they
// were; a stretch outside X sets them all to NaN. A constant series gives SKEW = CURT =
// BJ = 0; one observation with divisor n - 1, or an empty stretch, gives NaN (0/0).
void RESID_MOMENTS(const Profile& prof, Vec1<const double> X, int FIRST, int LAST, double& MEAN, double& SDEV,
                   double& SKEW, double& CURT, double& BJ);

// The autocorrelation table of X(FIRST..LAST) as report lines: the heading, then (from 16
// observations on) lags 1-8 and 9-16. With exactly 16 observations lag 16 prints NaN. A
// series that does not vary gets a line saying that it is zero or constant for the rows.
void ACF_BOX_LJUNG(Session& s, int FIRST, int LAST, Vec1<const double> X);

enum class SummaryUse { GarchFinal, GarchSmoother, TvpFinal, TvpSmoother, StateSpaceFinal, StateSpaceSmoother };

struct SummaryExtras {
    double first = 0.0;   // value of the use's first extra record, if it has one
    double second = 0.0;  // value of the use's second extra record, if it has one
    int series = 0;       // j of the state-space headings
    Vec1<const double> squared_scaled;  // GARCH-M uses: the squared scaled residuals
};

// The whole residual summary block of one use, heading to autocorrelations, as report
// lines. The results file must be open.
void residual_summary(Session& s, SummaryUse use, Vec1<const double> X, int FIRST, int LAST,
                      const SummaryExtras& extras);

}  // namespace velta::mlkit
