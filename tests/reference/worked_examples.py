#!/usr/bin/python3
# Reference values of the worked examples of docs/ (their data and sessions lie in
# docs/examples/), computed with statsmodels' state-space filter. Run once from this
# directory:
#     /usr/bin/python3 worked_examples.py > worked_examples.txt
#
# Lines written: "EXAMPLE KEY VALUE..." with
#   tvp_drift        docs/examples/tvp-drift.txt: Y on a drifting X coefficient and a
#                    fixed constant, 1980:1-2009:4 (observations 1..120), forecast to
#                    2011:4 (observation 128);
#   local_level      docs/examples/local-level/session.txt: the Nile flow as a local
#                    level, Z = T = W = 1 and Q free, observations 1..100;
#   garch_returns    docs/examples/garch-returns.txt: the standard GARCH-M model of RET
#                    with a constant, 1900:1-2024:12 (observations 1..1500), its
#                    objective the transcription of garch_common.py;
# and the keys
#   PARAM name estimate standard-error
#                    the maximum of the likelihood; the standard error is the square
#                    root of the diagonal of the inverse Hessian of F there;
#   F, S2            the objective F = minus the log-likelihood without its constant, and
#                    the concentrated measurement variance, at the maximum;
#                    (garch_returns: the parameters as the report prints them, the
#                    variance parameters squared, GARC.CNS = c0, GARC.LAG = c1,
#                    GARC.ERR = c2, with the standard error |P| se(P) the report
#                    prints for them)
#   FORECAST date value standard-error
#                    the forecasts beyond the sample at the maximum.
#
# What makes the program's figures comparable:
#   - the models, their priors, burn-in periods and concentrated scale are those of
#     tvp_statsmodels.py (class TVP) and statespace_statsmodels.py (class Model), which
#     say how each matches the program's filter;
#   - the maximum: scipy's BFGS from the program's start values, polished with
#     Nelder-Mead (TVP), or a bounded scalar search (the one variance of the local
#     level); q is reported in magnitude; GARCH-M: BFGS in an unconstrained
#     parameterisation from the program's start values and four other shapes with
#     DELTA of either sign, each polished by Nelder-Mead and BFGS (garch_persistent.py's
#     starts and search), the best kept;
#   - the Hessian: statsmodels' approx_hess3 (central differences with its own steps),
#     independent of the program's numerical Hessian (relative steps 1.0E-4 and 0.01),
#     so the standard errors agree to about three significant digits, not to the last
#     one printed;
#   - the program stops its optimiser on a relative change of 1e-8 in F, so its
#     estimates agree with these to about five digits and F to about 1e-6.
import math
import os
import sys

import numpy as np
import scipy.optimize
from statsmodels.tools.numdiff import approx_hess3

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "docs", "examples")
sys.path.insert(0, HERE)
os.chdir(HERE)  # the imported reference scripts read their fixtures relative to it
import tvp_statsmodels as tvp  # noqa: E402
from regression_nw_macro import read_sequential  # noqa: E402  (quarterly sequential files)
from statespace_statsmodels import Model  # noqa: E402
import garch_common  # noqa: E402
import garch_persistent  # noqa: E402


def num(v):
    return "%.17g" % v


def standard_errors(f, p):
    return np.sqrt(np.abs(np.diag(np.linalg.inv(approx_hess3(np.asarray(p, dtype=float), f)))))


def quarter(t):  # observation t = 1, 2, ... quarterly from 1980:1
    k = t - 1
    return (1980 + k // 4) * 100 + k % 4 + 1


def tvp_drift():
    data = read_sequential(os.path.join(EXAMPLES, "drift.dat"))
    model_args = ("Y", [("X", 0)], False, [("CNST", 0)], 1, 120)
    model = tvp.TVP(data, *model_args)
    p0 = tvp.start_values(data, *model_args)

    def f(p):
        return model.objective(p)[0]

    r = scipy.optimize.minimize(f, p0, method="BFGS", options={"gtol": 1e-10, "maxiter": 5000})
    r = scipy.optimize.minimize(f, r.x, method="Nelder-Mead",
                                options={"xatol": 1e-12, "fatol": 1e-13, "maxiter": 40000, "maxfev": 80000})
    p = r.x.copy()
    p[0] = abs(p[0])
    F, s2, _, _ = model.objective(p)
    se = standard_errors(f, p)
    for name, value, error in zip(("X", "CNST"), p, se):
        print("tvp_drift PARAM", name, num(value), num(error))
    print("tvp_drift F", num(F))
    print("tvp_drift S2", num(s2))
    # Forecasts: the periods after the sample enter as missing observations, so their
    # moments are the predicted ones; the standard error is sqrt(s2 F_t).
    ahead = tvp.TVP(data, *model_args, horizon=128)
    _, s2, _, res = ahead.objective(p)
    for k in range(120 - 1, 128 - 1):  # periods 121..128 (the first modelled period is 2)
        t = k + 2
        print("tvp_drift FORECAST", quarter(t), num(res.forecasts[0, k]),
              num(math.sqrt(s2 * res.forecasts_error_cov[0, 0, k] / res.scale)))


def local_level():
    with open(os.path.join(EXAMPLES, "local-level", "nile.dat")) as f:
        lines = f.read().splitlines()[1:]
    y = np.array([float(v) for line in lines for v in line.split()])
    n = len(y)
    Z, zero, one = np.ones((1, 1, n)), np.zeros((1, n)), np.eye(1)

    def model(q):
        return Model(y[:, None], Z, zero, zero, one, np.array([[q]]), one, True)

    def f(p):  # F = -llf less the 2 pi term of the n - 5 counted periods
        return -model(float(p[0])).filter(np.zeros(0)).llf - 0.5 * (n - 5) * math.log(2.0 * math.pi)

    r = scipy.optimize.minimize_scalar(lambda q: f([q]), bounds=(1e-4, 10.0), method="bounded",
                                       options={"xatol": 1e-12})
    q = r.x
    se = standard_errors(f, [q])
    print("local_level PARAM Q", num(q), num(se[0]))
    print("local_level F", num(f([q])))
    print("local_level S2", num(model(q).filter(np.zeros(0)).scale))


def garch_returns():
    data = garch_common.read_sequential(os.path.join(EXAMPLES, "returns.dat"))
    y = data["RET"][1:]
    n = len(y)
    mean = sum(y) / n
    SER = sum((v - mean) ** 2 for v in y)  # the start regression's residual sum of squares

    def f(P):
        return garch_common.filt(data, "RET", [("CNST", 0)], list(P), False, SER, 1, n)[0]

    def g(theta):
        return f(garch_persistent.to_program(theta, False))

    # garch_persistent.py's starts: the program's start vector and other shapes
    F, P = min(garch_persistent.minimise_from(f, g, P0, False) for P0 in garch_persistent.starts(y, False))
    _, s2, _ = garch_common.filt(data, "RET", [("CNST", 0)], P, False, SER, 1, n)
    # The report prints a variance parameter as P^2 with the standard error |P| se(P),
    # se(P) from the inverse Hessian in P (the program's own definition, half the
    # delta-method error of P^2), so the same is formed here.
    se = standard_errors(f, P)
    c = [P[0] ** 2, P[1] ** 2, P[2] ** 2, P[3], P[4]]
    se = [abs(P[i]) * se[i] for i in range(3)] + list(se[3:])
    for name, value, error in zip(("GARC.CNS", "GARC.LAG", "GARC.ERR", "DELTA", "CNST"), c, se):
        print("garch_returns PARAM", name, num(value), num(error))
    print("garch_returns F", num(F))
    print("garch_returns S2", num(s2))


tvp_drift()
local_level()
garch_returns()
