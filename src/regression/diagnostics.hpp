// The residual diagnostic tests of the regression results report: ARCH of order 1, the
// LM test of serial correlation of order P, RESET, the Sargan test of the instruments,
// and skewness, kurtosis and Bera-Jarque. They read RESID and FITTED over NS..NF as
// the report left them and write their lines into the open report (report()).
//
// The auxiliary regressions are built in scratch columns NVAR + 1 onwards (no name,
// NVAR unchanged) and swept in WORK_MOM. SWEPT_MOM, TSS, SER and DEPVAR are never
// touched; REG_VAR and REG_LAG are as they were after every test. A test that would
// need column 80 ("CNST"), a list longer than the moment matrix, or has no more
// observations than auxiliary regressors, writes one line saying why in place of its
// statistics.
//
// RESET regresses the residuals on the equation's regressors and the powers 2, 3 and 4
// of the fitted values: the first power is itself a combination of the regressors.
#pragma once

#include "core/array.hpp"
#include "core/session.hpp"
#include "regression/state.hpp"

namespace velta {

// What an auxiliary-regression test computed.
struct AuxTestResult {
    bool ran = false;  // false: nothing printed, or the line says why
    int n = 0;         // observations t0..NF
    int P = 0;         // tested regressors
    int C = 0;         // other regressors
    int D2 = 0;        // n - C - P
    double tss = 0, rss = 0, r2 = 0;
    double nr2 = 0;    // chi-square form n R^2
    double F = 0;      // (D2 / P) R^2 / (1 - R^2); 0 for Sargan
};

// e(t)^2 on a constant and e(t-1)^2 over NS+1..NF. WORK_SERIES(1..2000) := e(t)^2.
AuxTestResult ARCH_TEST(Session& s);
// e(t) on the equation's regressors and e(t-1)..e(t-P) over NS+P..NF.
AuxTestResult LM_TEST(Session& s, int P);
// e(t) on the equation's regressors and f(t)^2, f(t)^3, f(t)^4 over NS..NF.
AuxTestResult RESET_TEST(Session& s);
// e(t) on the instruments INSTR(1..NINSTR) over NS..NF; prints NINSTR - NREG degrees
// of freedom. Nothing is printed with a single instrument.
AuxTestResult SARGAN_TEST(Session& s, Vec1<const int> INSTR, int NINSTR);

// Raw moments of e(t) about zero over NS..NF.
struct NormalityResult {
    double skewness = 0, kurtosis = 0, bera_jarque = 0;
};
NormalityResult NORMALITY_TEST(Session& s);

// The report's sequence: ARCH; LM with 8 when n - K > 20, 4 when n - K > 12, then 2
// and 1; RESET; Sargan after an instrumental-variables estimation.
void residual_diagnostic_tests(Session& s, RegressionState& r);
// The normality lines, after the unit-root tests.
void residual_normality_test(Session& s);

}  // namespace velta
