#!/usr/bin/python3
# Reference values for the residual tests of OLS equations and the unit-root tests of
# their residuals (tests/regression/diagnostics_reference_test.cpp), on the quarterly
# data set of tests/fixtures/regression/macro.dat, with statsmodels. Run once from this
# directory:
#     /usr/bin/python3 regression_diag.py > regression_diag.txt
#
# The residual tests and the adjustments that make them comparable are those stated in
# regression_iv.py (whose helpers this script uses). In addition:
#   - reset_statsmodels_f is statsmodels' linear_reset(power=4, test_type="fitted",
#     use_f=True): the F test of y on X and the fitted values to the powers 2, 3, 4,
#     which equals the F form of the auxiliary regression of the residuals because the
#     residuals of an equation with a constant sum to zero.
#   - adf P: adfuller(e, maxlag=P, regression="c", autolag=None)[0] on the residuals
#     over the sample, P = 0 (the Dickey-Fuller t), 1, 2, 4, 8: the regression of the
#     differences on a constant, the lagged level and P lagged differences over the
#     last n - P - 1 observations.
#   - lm_uncentred P is the n R^2 of lmtest::bgtest(fill = NA) (uncentred R^2, as
#     bgtest forms it); printed for information: the report's R^2 is centred, which
#     differs by the mean of the residuals over the shortened sample.
import numpy as np
import statsmodels.api as sm
from statsmodels.tsa.stattools import adfuller

from regression_iv import column, num, residual_tests

# name, dependent, regressors NAME:LAG, first, last
CASES = [
    ("lags", "REALCONS", ["CNST:0", "REALCONS:-1", "REALDPI:0", "REALDPI:-1", "INFL:-2"], 5, 196),
    ("static", "UNEMP", ["CNST:0", "INFL:0", "TBILRATE:0"], 13, 195),
    # In log levels the fitted values lie between 7.5 and 9.2, so their powers 2, 3, 4
    # and the constant are nearly collinear (the RESET regressors' condition is about
    # 1e8): the case where an auxiliary regression on raw powers loses digits.
    ("logs", "LRC", ["CNST:0", "LRC:-1", "LRDPI:0", "LRDPI:-1"], 5, 196),
]

# Series in logs, named as the test names them: natural logarithms of the data.
LOGS = {"LRC": "REALCONS", "LRDPI": "REALDPI"}


def regressor(entry, first, last):
    name, lag = entry.split(":")
    if name in LOGS:
        return np.log(column(LOGS[name], first, last, int(lag)))
    return column(name, first, last, int(lag))


for name, dep, regs, first, last in CASES:
    y = regressor(dep + ":0", first, last)
    X = np.column_stack([regressor(r, first, last) for r in regs])
    res = sm.OLS(y, X).fit()
    e = res.resid
    print("case", name, dep, first, last, " ".join(regs))
    for key, values in residual_tests(e, X, res.fittedvalues, res):
        print(key, num(values))
    for p in (8, 4, 2, 1):
        lags = np.column_stack([e[p - j:len(e) - j] for j in range(1, p + 1)])
        aux = sm.OLS(e[p:], np.column_stack([X[p:], lags])).fit()
        print("lm_uncentred%d" % p, num(len(e[p:]) * np.sum(aux.fittedvalues ** 2) / np.sum(e[p:] ** 2)))
    for p in (0, 1, 2, 4, 8):
        print("adf%d" % p, num(adfuller(e, maxlag=p, regression="c", autolag=None)[0]))
    print("end")
