#!/usr/bin/python3
# Reference values for the equation step responses (tests/regression/
# step_response_test.cpp): the response of the dependent variable to a permanent unit
# change of every exogenous term from period zero on, over 50 periods, and the long-run
# effect. Run once from this directory:
#     /usr/bin/python3 regression_step_responses.py > regression_step_responses.txt
#
# Equations are estimated by statsmodels OLS on tests/fixtures/regression/macro.dat
# (observations from 1 = 1959Q1; NAME:LAG, lag -1 = one quarter back). For an equation
#     A(L) y = B(L) x + const,  A(L) = 1 - sum_p a_p L^p,  B(L) = sum_entries b L^order
# the step response is the cumulated impulse response of B(L)/A(L), which scipy's
# lfilter gives when it filters a unit step; the long-run effect is B(1)/A(1). This is a
# rational-polynomial filter, not the program's period-by-period recursion.
#
# Adjustments that make the two comparable:
#   - every exogenous entry steps together, so B(L) is the sum over the entries of the
#     coefficient of the regressor with that variable AND that lag (NAME:-order), and
#     the constant is not an entry;
#   - period 1 of the program is period zero, the first value of the filtered step.
import numpy as np
import statsmodels.api as sm
from scipy.signal import lfilter

from regression_nw_macro import DATA, column, num


PERIODS = 50


def response(lagged, exogenous):
    """lagged: [(order, coef)], exogenous: [(order, coef)] -> path, long-run effect"""
    a = np.zeros(max([p for p, _ in lagged], default=0) + 1)
    a[0] = 1.0
    for p, c in lagged:
        a[p] -= c
    b = np.zeros(max([p for p, _ in exogenous], default=0) + 1)
    for p, c in exogenous:
        b[p] += c
    return lfilter(b, a, np.ones(PERIODS)), b.sum() / a.sum()


CASES = [
    # name, dependent, regressors, first, last, lagged-dependent orders,
    # exogenous entries (variable, order)
    ("adl11", "TBILRATE", ["CNST:0", "TBILRATE:-1", "INFL:0", "INFL:-1"], 5, 200, [1],
     [("INFL", 0), ("INFL", 1)]),
    ("adl22", "TBILRATE", ["CNST:0", "TBILRATE:-1", "TBILRATE:-2", "INFL:-1", "UNEMP:0", "UNEMP:-2"],
     5, 200, [1, 2], [("INFL", 1), ("UNEMP", 0), ("UNEMP", 2)]),
]

for name, dep, regs, first, last, lag_orders, exog in CASES:
    y = DATA[dep][first - 1:last]
    X = np.column_stack([column(r, first, last) for r in regs])
    b = dict(zip(regs, sm.OLS(y, X).fit().params))
    lagged = [(p, b["%s:%d" % (dep, -p)]) for p in lag_orders]
    exogenous = [(p, b["%s:%d" % (v, -p)]) for v, p in exog]
    path, long_run = response(lagged, exogenous)
    print("case", name, dep, first, last, " ".join(regs))
    print("lagged", " ".join("%s:%d" % (dep, p) for p in lag_orders))
    print("exogenous", " ".join("%s:%d" % (v, p) for v, p in exog))
    print("path", num(path))
    print("long_run", num(long_run))
    print("end")

# Equations typed by hand: (order, coefficient) of the lagged dependent and exogenous
# entries.
HAND = [
    ("half", [(1, 0.5)], [(0, 1.0)]),
    ("order2", [], [(2, 1.0)]),
    ("mixed", [(1, 0.6), (3, -0.2)], [(0, 0.5), (1, 0.25)]),
]
for name, lagged, exogenous in HAND:
    path, long_run = response(lagged, exogenous)
    print("hand", name)
    print("lagged", " ".join("%d:%r" % pc for pc in lagged))
    print("exogenous", " ".join("%d:%r" % pc for pc in exogenous))
    print("path", num(path))
    print("long_run", num(long_run))
    print("end")
