#!/usr/bin/python3
# Reference values for the OLS estimation and its report (tests/regression/
# ols_reference_test.cpp), computed with statsmodels on the quarterly data set of
# tests/fixtures/regression/macro.dat (read from that file, so both sides see the same
# binary values). Run once from this directory:
#     /usr/bin/python3 regression_ols.py > regression_ols.txt
#
# Observations are numbered from 1 = 1959Q1. Each case names its regressors as
# NAME:LAG (lag -1 = the value one quarter back), its sample first..last of the
# estimation and the count of observations kept back after it.
#
# Adjustments that make the two comparable:
#   - R-squared is 1 - SSR / (sum of squares of y about its mean) for every equation,
#     with or without a constant (statsmodels reports the uncentered value when there
#     is no constant, so it is recomputed from ssr and centered_tss).
#   - Autocorrelations of the residuals are r_j = (sum e_t e_t-j / (N - j)) /
#     (sum e_t^2 / N), without demeaning: statsmodels' acovf with adjusted=True and
#     demean=False, each autocovariance divided by the one at lag 0.
#   - Box-Pierce is N times the cumulative sum of r_j^2; Ljung-Box is statsmodels'
#     q_stat of those same r_j (N (N + 2) sum r_j^2 / (N - j)).
#   - Forecast errors are y - x'b at the kept-back observations with the observed
#     regressors (lagged dependent values included): one-step-ahead predictions.
#     CHISQ = sum of squared forecast errors / s^2 with s^2 = ssr / (N - K); RMSE and
#     PC.RMSE divide by the count kept back; percent errors are 100 e / y.
#   - The covariance matrix is the non-robust cov_params(), s^2 (X'X)^-1.
import numpy as np
import statsmodels.api as sm
from statsmodels.stats.stattools import durbin_watson
from statsmodels.tsa.stattools import acovf, q_stat


from regression_nw_macro import DATA

CASES = [
    # name, dependent, regressors, first, last (of estimation), kept back
    ("const", "REALCONS", ["CNST:0", "REALDPI:0", "TBILRATE:0"], 5, 200, 0),
    ("noconst", "REALINV", ["REALGDP:0", "TBILRATE:0"], 1, 203, 0),
    ("lags", "REALCONS", ["CNST:0", "REALCONS:-1", "REALDPI:0", "REALDPI:-1", "INFL:-2"], 5, 196, 4),
    ("keptback", "UNEMP", ["CNST:0", "INFL:0", "TBILRATE:0", "UNEMP:-1"], 13, 195, 8),
]
ACF_LAGS = 16


def column(entry, first, last):
    name, lag = entry.split(":")
    lag = int(lag)
    t = np.arange(first, last + 1)  # observations, from 1
    if name == "CNST":
        return np.ones(len(t))
    return DATA[name][t + lag - 1]


def num(v):
    return " ".join("%.17g" % x for x in np.atleast_1d(v))


for name, dep, regs, first, last, nfore in CASES:
    y = DATA[dep][first - 1:last]
    X = np.column_stack([column(r, first, last) for r in regs])
    res = sm.OLS(y, X).fit()
    n, k = X.shape
    e = res.resid
    g = acovf(e, adjusted=True, demean=False, fft=False, nlag=ACF_LAGS)
    r = g[1:] / g[0]
    lb, _ = q_stat(r, n)
    print("case", name, dep, first, last, nfore, " ".join(regs))
    print("coef", num(res.params))
    print("se", num(res.bse))
    print("t", num(res.tvalues))
    print("rsq", num(1.0 - res.ssr / res.centered_tss))
    print("ser", num(np.sqrt(res.scale)))
    print("mean_dep", num(y.mean()))
    print("sum_resid", num(e.sum()))
    print("ssr", num(res.ssr))
    print("tss", num(res.centered_tss))
    print("dw", num(durbin_watson(e)))
    print("acf", num(r))
    print("box_pierce", num(n * np.cumsum(r ** 2)))
    print("ljung_box", num(lb))
    if nfore > 0:
        yf = DATA[dep][last:last + nfore]
        Xf = np.column_stack([column(c, last + 1, last + nfore) for c in regs])
        ef = yf - res.predict(Xf)
        pe = 100.0 * ef / yf
        print("fc_err", num(ef))
        print("fc_pct", num(pe))
        print("chisq", num((ef ** 2).sum() / res.scale))
        print("rmse", num(np.sqrt((ef ** 2).mean())))
        print("pc_rmse", num(np.sqrt((pe ** 2).mean())))
    cov = res.cov_params()
    for i in range(k):
        print("cov", num(cov[i]))
    print("end")
