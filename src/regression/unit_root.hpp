// Unit-root tests of the series in RESID over the sample NS..NF: the Dickey-Fuller t with
// the four Phillips Z statistics (PHILLIPS_DF_TEST) and the augmented Dickey-Fuller t
// with P lagged differences (ADF_TEST). Two analyses call them and each has its own
// layout of the report lines; each calls only its own namespace:
//
//     regression_ur::PHILLIPS_DF_TEST(s);   regression_ur::ADF_TEST(s, 4);
//     single_var_ur::PHILLIPS_DF_TEST(s);   single_var_ur::ADF_TEST(s, 12);
//
// The auxiliary regression is built in the scratch data columns NVAR + 1 .. NVAR + P + 2
// (no name, NVAR unchanged) and swept in WORK_MOM; WORK_SERIES(2..2000) is overwritten
// with the first differences of RESID. REG_VAR is saved in REG_VAR_SAVE during the call
// and restored from it. REG_LAG, SWEPT_MOM, NREG, NREG1, DEPVAR, TSS and SER are never
// touched. Lines go to the output file and the open results file (report()).
//
// Where a test cannot run it writes one report line saying why and changes nothing:
// scratch columns that would reach column 80 ("CNST"), a sample outside observations
// 1..2000, or (ADF_TEST) no more observations than regressors. PHILLIPS_DF_TEST writes
// nothing at all with fewer than 13 differences, or when the first-pass long-run
// variance or the level sums come out negative or NaN. A statistic that cannot be
// formed (an exact fit, a zero long-run variance) prints as the IEEE value it gives.
#pragma once

#include "core/session.hpp"

namespace velta {

// Which analysis writes the lines: the regression report indents them by five blanks.
enum class UnitRootLayout { single_variable, regression_report };

// The numbers of one test, without writing anything (for tests and other callers).
struct DickeyFullerFit {
    bool ran = false;     // false: not run (the line says why)
    int n = 0;            // observations of the auxiliary regression
    double b = 0;         // coefficient of y(t-1)
    double a = 0;         // intercept
    double rss = 0;       // residual sum of squares
    double c = 0;         // (2,2) element of the inverse moment matrix
    double t = 0;         // b / sqrt(rss c / (n - K))
};

struct PhillipsStats {
    bool written = false;  // false: T < 13, or the first-pass sL, Sm or Syy is < 0 or NaN
    int T = 0, L = 0;
    double z_alpha = 0, z_t = 0, z_alpha_hat = 0, z_t_hat = 0;
    double df_t = 0;
};

// The full computations, writing the layout's lines; they return what they computed.
DickeyFullerFit ADF_TEST(Session& s, int P, UnitRootLayout layout);
PhillipsStats PHILLIPS_DF_TEST(Session& s, UnitRootLayout layout);

// The unit-root section of the regression results report on its residuals: Phillips and
// Dickey-Fuller, then ADF with 1 lag, 2 when n > 10, 4 when n > 12, 8 when n > 20.
void residual_unit_root_tests(Session& s);

// The regression results report's layout (lines indented by five blanks).
namespace regression_ur {
inline PhillipsStats PHILLIPS_DF_TEST(Session& s) {
    return velta::PHILLIPS_DF_TEST(s, UnitRootLayout::regression_report);
}
inline DickeyFullerFit ADF_TEST(Session& s, int P) { return velta::ADF_TEST(s, P, UnitRootLayout::regression_report); }
}  // namespace regression_ur

// The single-variable analysis' layout. The caller sets NS and NF to its period and
// copies its series into RESID over it first.
namespace single_var_ur {
inline PhillipsStats PHILLIPS_DF_TEST(Session& s) {
    return velta::PHILLIPS_DF_TEST(s, UnitRootLayout::single_variable);
}
inline DickeyFullerFit ADF_TEST(Session& s, int P) { return velta::ADF_TEST(s, P, UnitRootLayout::single_variable); }
}  // namespace single_var_ur

}  // namespace velta
