#!/usr/bin/python3
# Reference values for the augmented Dickey-Fuller test (tests/regression/
# unit_root_reference_test.cpp) on series of the quarterly data set
# tests/fixtures/regression/macro.dat (observation 1 = 1959Q1), with statsmodels. Run
# once from this directory:
#     /usr/bin/python3 unit_root.py > unit_root.txt
#
# adf P is adfuller(y, maxlag=P, regression="c", autolag=None)[0]: the t ratio of the
# lagged level in the regression of the differences on a constant, the lagged level and
# P lagged differences over the last N - P - 1 observations of the N in the sample, the
# same regression and sample as the test's (P = 0 is the plain Dickey-Fuller t).
from statsmodels.tsa.stattools import adfuller

from regression_iv import DATA, num

# name, column, first, last (observations)
CASES = [
    ("infl", "INFL", 1, 203),
    ("tbill", "TBILRATE", 20, 120),
]

for name, col, first, last in CASES:
    y = DATA[col][first - 1:last]
    print("case", name, col, first, last)
    for p in (0, 1, 2, 4, 8, 12):
        print("adf%d" % p, num(adfuller(y, maxlag=p, regression="c", autolag=None)[0]))
    print("end")
