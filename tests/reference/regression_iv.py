#!/usr/bin/python3
# Reference values for two-stage instrumental variables and the residual tests of an
# I.V. equation (tests/regression/iv_reference_test.cpp), on the quarterly data set of
# tests/fixtures/regression/macro.dat. Two-stage least squares is computed here by hand
# with numpy, as the textbook writes it; the tests of the residuals with statsmodels.
# Run once from this directory:
#     /usr/bin/python3 regression_iv.py > regression_iv.txt
#
# Observations are numbered from 1 = 1959Q1. A case names its regressors, the
# endogenous ones among them (or not), the instruments, the estimation sample and the
# count kept back after it.
#
# What makes the two comparable:
#   - b = (Xh'Xh)^-1 Xh'y with Xh = Z (Z'Z)^-1 Z'X, the first-stage fitted values in
#     place of the endogenous columns; residuals e = y - X b with the actual X;
#     s^2 = e'e / (n - K); standard errors sqrt(s^2 diag (Xh'Xh)^-1). That is the
#     usual 2SLS covariance (R's AER::ivreg, Stata's ivregress 2sls small).
#   - R-squared is 1 - e'e / (sum of squares of y about its mean).
#   - Sargan: n R^2 of e on all instruments, R^2 centred (the instruments hold the
#     constant), degrees of freedom M - K.
#   - The residual tests take e and the fitted values y - e, as the report does:
#     ARCH: het_arch(e, nlags=1) (n - 1 observations, F with 1 and n - 3).
#     LM(P): the Breusch-Godfrey auxiliary regression of e(t) on X(t) and e(t-1..t-P)
#       over t = P+1..n (the first P observations dropped, not filled with zeros);
#       n R^2 with its centred R^2, F = ((n - P - K - P) / P) R^2 / (1 - R^2).
#     RESET: e on X and the fitted values to the powers 2, 3, 4: n R^2 (centred) and the
#       F form, solved in 50-digit arithmetic (mpmath): with fitted values in the
#       thousands the powers are so nearly collinear that a least-squares solver which
#       drops small singular values (numpy's lstsq, statsmodels' pinv) loses them. For
#       OLS equations regression_diag.py also prints statsmodels' linear_reset F, which
#       the F form equals where that solver keeps all three powers.
#     Normality: skewness and kurtosis of e about zero, Jarque-Bera n S^2/6 +
#       n (K - 3)^2/24 (scipy's jarque_bera demeans; e has mean zero to rounding).
#   - The first stage of endogenous column m is written to data column 72 + m over the
#     sample: its values are printed for case "kept" to check the kept-back range.
import sys

import mpmath
import numpy as np
import statsmodels.api as sm
from scipy import stats
from statsmodels.stats.diagnostic import het_arch, linear_reset

from regression_nw_macro import DATA, num  # noqa: F401 (DATA is used by unit_root.py)
from regression_nw_macro import column as macro_column


def column(name, first, last, lag=0):
    return macro_column("%s:%d" % (name, lag), first, last)


def ols(y, X):
    return sm.OLS(y, X).fit()


def aux_stats(y, X, n_tested):
    """n R^2 (centred) and the F form of an auxiliary regression with a constant."""
    r = ols(y, X)
    n, k = X.shape
    d2 = n - k
    return n * r.rsquared, (d2 / n_tested) * r.rsquared / (1.0 - r.rsquared), d2


def reset_exact(e, X, fitted):
    """RESET's n R^2, F form and D2 in 50-digit arithmetic (see the head comment)."""
    mpmath.mp.dps = 50
    n = len(e)
    W = mpmath.matrix([[mpmath.mpf(v) for v in row] + [mpmath.mpf(f) ** k for k in (2, 3, 4)]
                       for row, f in zip(X.tolist(), fitted.tolist())])
    em = mpmath.matrix([mpmath.mpf(v) for v in e.tolist()])
    g = mpmath.lu_solve(W.T * W, W.T * em)
    u = em - W * g
    ebar = sum(em) / n
    r2 = 1 - sum(x ** 2 for x in u) / sum((x - ebar) ** 2 for x in em)
    d2 = n - W.cols
    return [float(n * r2), float(mpmath.mpf(d2) / 3 * r2 / (1 - r2)), d2]


def residual_tests(e, X, fitted, res=None):
    """The report's tests of residuals e of an equation with regressors X (constant first)."""
    n = len(e)
    out = []
    lm, _, f, _ = het_arch(e, nlags=1)
    out.append(("arch", [lm, f, n - 1 - 2]))
    for p in (8, 4, 2, 1):
        lags = np.column_stack([e[p - j:n - j] for j in range(1, p + 1)])
        chi, f, d2 = aux_stats(e[p:], np.column_stack([X[p:], lags]), p)
        out.append(("lm%d" % p, [chi, f, d2]))
    out.append(("reset", reset_exact(e, X, fitted)))
    if res is not None:  # an OLS fit of y on X: the standard RESET F, which the F form equals
        out.append(("reset_statsmodels_f", [float(linear_reset(res, power=4, test_type="fitted",
                                                               use_f=True).fvalue)]))
    m2, m3, m4 = (np.mean(e ** k) for k in (2, 3, 4))
    s, k = m3 / m2 ** 1.5, m4 / m2 ** 2
    jb = stats.jarque_bera(e)
    out.append(("normality", [s, k, n * s * s / 6 + n * (k - 3) ** 2 / 24]))
    out.append(("scipy_jarque_bera", [jb[0]]))
    return out


# name, dependent, regressors, endogenous, instruments, first, last, kept back
CASES = [
    ("over", "REALCONS", ["CNST", "REALDPI", "TBILRATE"], ["REALDPI"],
     ["CNST", "TBILRATE", "REALGDP", "UNEMP", "CPI"], 5, 200, 0),
    ("two", "REALINV", ["CNST", "REALGDP", "TBILRATE", "INFL"], ["REALGDP", "TBILRATE"],
     ["CNST", "INFL", "UNEMP", "CPI", "REALDPI"], 9, 196, 0),
    ("kept", "REALCONS", ["CNST", "REALDPI", "UNEMP"], ["REALDPI"],
     ["CNST", "UNEMP", "REALGDP"], 21, 190, 6),
]

if __name__ == "__main__":
    for name, dep, regs, endog, instr, first, last, nfore in CASES:
        y = column(dep, first, last)
        X = np.column_stack([column(r, first, last) for r in regs])
        Z = np.column_stack([column(z, first, last) for z in instr])
        Pz = Z @ np.linalg.solve(Z.T @ Z, Z.T)
        Xh = X.copy()
        for j, r in enumerate(regs):
            if r in endog:
                Xh[:, j] = Pz @ X[:, j]
        A = np.linalg.inv(Xh.T @ Xh)
        b = A @ (Xh.T @ y)
        e = y - X @ b
        n, k = X.shape
        s2 = e @ e / (n - k)
        se = np.sqrt(s2 * np.diag(A))
        rsq = 1.0 - (e @ e) / np.sum((y - y.mean()) ** 2)
        sargan = n * ols(e, Z).rsquared
        print("case", name, dep, first, last, nfore, ",".join(regs), ",".join(endog), ",".join(instr))
        print("coef", num(b))
        print("se", num(se))
        print("rss", num(e @ e))
        print("rsq", num(rsq))
        print("sargan", num([sargan, Z.shape[1] - k]))
        for key, values in residual_tests(e, X, y - e):
            print(key, num(values))
        if nfore > 0:
            # First-stage fitted values of the first endogenous regressor over the sample
            # and the kept-back observations (the report's FITTED holds the last stage's).
            Zf = np.column_stack([column(z, first, last + nfore) for z in instr])
            g = np.linalg.lstsq(Z, column(endog[-1], first, last), rcond=None)[0]
            print("first_stage_fitted", num(Zf @ g))
        print("end")
    sys.stdout.flush()
