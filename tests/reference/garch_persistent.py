#!/usr/bin/python3
# Persistent GARCH-M series and the maximum of the GARCH-M objective on each of them,
# found by an optimiser of scipy that shares nothing with the program's kit. Writes
# garch_persistent.txt beside this script.
#
#   /usr/bin/python3 garch_persistent.py --simulate   writes ../fixtures/garch/persistent.dat
#   /usr/bin/python3 garch_persistent.py [-j N]       the maxima (N processes, default 3)
#
# Simulation (numpy's default_rng, one seed per series, 500 periods of burn-in):
#   y(t) = MU + DELTA h(t) + u(t),  u(t) = sqrt(h(t)) z(t),  z ~ N(0, 1)
#   h(t) = OMEGA + ALPHA u(t-1)^2 + BETA h(t-1),  BETA = persistence - ALPHA
# with OMEGA .015, ALPHA .06, DELTA .04, MU .04 and the persistence ALPHA + BETA of
# 0.8, 0.9, 0.95, 0.99, 0.995 and 0.999, three seeds each: 18 series of 2000 values,
# written with six decimals (the data are the text: both sides read the same values).
# Variable names: P<persistence digits>S<seed number>, e.g. P0995S2.
#
# The objective is minus the concentrated log-likelihood of the program's GARCH-M model
# (standard and stochastic), transcribed from its definition, with the constant as
# the only mean regressor, NS = 1, NF = 2000 and the start regression's residual sum of
# squares as SER. A vector is rejected (penalty 5.0E7) when c1 + c2 >= 1, when the start
# variance h(NS) is not positive and finite, when a prediction error or its variance is
# too large or the variance not positive, or when the scale s2 is not positive.
#
# Search: for each case and model, the program's start vector and the simulating
# process and three other shapes with DELTA of either sign (and, in the stochastic
# model, a small and a large noise variance q), each minimised by BFGS in an
# unconstrained parameterisation (log c0, logit of c1 + c2, logit of c2's share of it,
# log q, DELTA, b), then polished by Nelder-Mead and BFGS on the program's own vector.
# The best point is classified:
#   INTERIOR  a maximum inside c1 + c2 < 1;
#   RIDGE     moving the best point along the scale path (c0, c2 times 1e-3, q times
#             1e-9, DELTA times 1e3) does not lower the log-likelihood by 1e-4: c2 (and q)
#             can go to zero while DELTA grows at no cost, the supremum is not attained
#             and the printed parameters are not identified. The line holds the best
#             value reached.
# The objective is evaluated by a Fortran copy of the recursion (garch_persistent_filter.f90,
# compiled with gfortran at run time); the script checks it against the Python
# transcription of garch_common.py (the one garch_m.py checks the program against) at
# every best point.
#
# Lines written:
#   MAX case stoch kind LL LL_start P(1..np) omega alpha beta delta mu [s2^3 q]
#       LL = minus the objective at the best point P; LL_start = the same from the
#       program's start vector alone (which maximum a search from there finds);
#       omega = s2 c0, alpha = s2 c2, beta = c1, delta = DELTA / s2 (the identified
#       quantities), mu the constant.
import math
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np
from scipy.optimize import minimize

from garch_common import F32, filt, read_sequential

OMEGA, ALPHA, DELTA_SIM, MU = 0.015, 0.06, 0.04, 0.04
PERSISTENCES = (0.8, 0.9, 0.95, 0.99, 0.995, 0.999)
SEEDS = (1, 2, 3)
N = 2000
BURN = 500
DATA = "../fixtures/garch/persistent.dat"


def name_of(pers, seed):
    return "P%04dS%d" % (round(pers * 1000), seed)


# ---- simulation ---------------------------------------------------------------------
def simulate(pers, seed):
    beta = pers - ALPHA
    rng = np.random.default_rng(1000 * seed + round(pers * 1000))
    z = rng.standard_normal(N + BURN)
    h = OMEGA / (1.0 - pers)
    u = 0.0
    y = []
    for t in range(N + BURN):
        if t > 0:
            h = OMEGA + ALPHA * u * u + beta * h
        u = math.sqrt(h) * z[t]
        if t >= BURN:
            y.append(MU + DELTA_SIM * h + u)
    return y


def date_code(t):  # observation t = 1, 2, ... monthly from 1900M1
    k = t - 1
    return (1900 + k // 12) * 100 + k % 12 + 1


def write_data():
    with open(DATA, "w", newline="\n") as f:
        k = 0
        for pers in PERSISTENCES:
            for seed in SEEDS:
                k += 1
                y = simulate(pers, seed)
                f.write("%5d%-8s%3d%7d%7d\n" % (k, name_of(pers, seed), 0, date_code(1), date_code(N)))
                text = ["%.6f" % v for v in y]
                for i in range(0, N, 8):
                    f.write(" ".join(text[i:i + 8]) + "\n")


def compiled_objective():
    """The Fortran transcription, built into a temporary directory and loaded."""
    import ctypes
    import os
    import subprocess
    import tempfile
    lib = os.path.join(tempfile.mkdtemp(), "garch_persistent_filter.so")
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["gfortran", "-O2", "-shared", "-fPIC", "-o", lib,
                    os.path.join(here, "garch_persistent_filter.f90")], check=True, cwd=os.path.dirname(lib))
    f = ctypes.CDLL(lib).objective
    f.restype = ctypes.c_double
    f.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double), ctypes.c_int, ctypes.c_int,
                  ctypes.c_double]
    cache = {}

    def fast(P, y, stoch, SER):
        key = id(y)
        if key not in cache:
            cache[key] = (y, (ctypes.c_double * len(y))(*y))
        p = (ctypes.c_double * len(P))(*P)
        return f(p, cache[key][1], len(y), 1 if stoch else 0, SER)
    return fast


# ---- the search ---------------------------------------------------------------------
def logistic(a):
    return 1.0 / (1.0 + math.exp(-a)) if a > -700.0 else 0.0


def to_program(theta, stoch):
    """Unconstrained theta -> the program's vector P (c = P^2)."""
    c0 = math.exp(min(theta[0], 700.0))
    pers, share = logistic(theta[1]), logistic(theta[2])
    c1, c2 = pers * (1.0 - share), pers * share
    P = [math.sqrt(c0), math.sqrt(c1), math.sqrt(c2)]
    k = 3
    if stoch:
        P.append(math.sqrt(math.exp(min(theta[3], 700.0))))
        k = 4
    return P + list(theta[k:])


def from_program(P, stoch):
    c0, c1, c2 = P[0] ** 2, P[1] ** 2, P[2] ** 2
    pers = c1 + c2
    share = c2 / pers
    theta = [math.log(c0), math.log(pers / (1 - pers)), math.log(share / (1 - share))]
    if stoch:
        theta.append(math.log(P[3] ** 2))
    return theta + list(P[4 if stoch else 3:])


def starts(y, stoch):
    mean = sum(y) / len(y)
    var = sum((v - mean) ** 2 for v in y) / len(y)
    out = []
    # the program's start vector: single-precision constants and the OLS constant
    lead = [F32(0.001), F32(0.8), F32(0.3)] + ([F32(0.001)] if stoch else [])
    out.append(lead + [F32(0.001), mean])
    # the simulating process (s2 = 1) and three other shapes, DELTA of either sign,
    # and in the stochastic model a small and a large noise variance q
    for c0, c1, c2 in ((OMEGA, 0.9 - ALPHA, ALPHA), (0.1 * var, 0.8, 0.1), (0.01 * var, 0.9, 0.09),
                       (0.002 * var, 0.95, 0.045)):
        for delta in (0.04, -0.04):
            for q in ((1.0e-4 * var * var, 1.0e-2 * var * var) if stoch else (None,)):
                P = [math.sqrt(c0), math.sqrt(c1), math.sqrt(c2)] + ([math.sqrt(q)] if stoch else [])
                out.append(P + [delta, mean])
    return out


FAST = None

# The scale path: c0 and c2 times lam, q times lam^3, DELTA over lam leave the
# likelihood unchanged apart from the start of the recursion (h(NS), u(NS) and, in the
# stochastic model, P(NS|NS)). A best point at which moving lam down to 1e-3 does not
# lower the log-likelihood by RIDGE_DROP lies on a ridge: c2 (and q) go to zero while
# DELTA grows, and the parameters that the program prints are not identified.
RIDGE_LAMBDA = 1.0e-3
RIDGE_DROP = 1.0e-4


def along_scale(P, lam, stoch):
    Q = list(P)
    Q[0] *= math.sqrt(lam)
    Q[2] *= math.sqrt(lam)
    v = 1 if stoch else 0
    if stoch:
        Q[3] *= lam ** 1.5
    Q[v + 3] /= lam
    return Q


def minimise_from(f, g, P0, stoch):
    r = minimize(g, np.array(from_program(P0, stoch)), method="BFGS", options={"gtol": 1e-6, "maxiter": 3000})
    x = np.array(to_program(r.x, stoch))
    for method, opts in (("Nelder-Mead", {"xatol": 1e-10, "fatol": 1e-12, "maxiter": 40000, "maxfev": 40000}),
                         ("BFGS", {"gtol": 1e-8, "maxiter": 3000})):
        r2 = minimize(f, x, method=method, options=opts)
        if r2.fun <= f(x):
            x = r2.x
    return f(x), list(x)


def one_case(args):
    name, stoch = args
    global FAST
    if FAST is None:
        FAST = compiled_objective()
    data = read_sequential(DATA)
    y = data[name][1:]
    mean = sum(y) / len(y)
    SER = sum((v - mean) ** 2 for v in y)
    f = lambda P: FAST(list(P), y, stoch, SER)
    g = lambda th: f(to_program(th, stoch))
    runs = [minimise_from(f, g, P0, stoch) for P0 in starts(y, stoch)]
    F, P = min(runs)
    F_py, s2, _ = filt(data, name, [("CNST", 0)], P, stoch, SER, 1, N)
    assert abs(F_py - F) <= 1e-9 * max(1.0, abs(F)), (name, stoch, F_py, F)
    ridge = f(along_scale(P, RIDGE_LAMBDA, stoch)) - F < RIDGE_DROP
    v = 1 if stoch else 0
    ident = [s2 * P[0] ** 2, s2 * P[2] ** 2, P[1] ** 2, P[v + 3] / s2, P[v + 4]]
    if stoch:
        ident.append(s2 ** 3 * P[3] ** 2)
    return name, stoch, "RIDGE" if ridge else "INTERIOR", -F, -runs[0][0], P, ident


def main():
    if "--simulate" in sys.argv:
        write_data()
        return
    jobs = int(sys.argv[sys.argv.index("-j") + 1]) if "-j" in sys.argv else 3
    cases = [(name_of(p, s), st) for p in PERSISTENCES for s in SEEDS for st in (False, True)]
    lines = []
    with ProcessPoolExecutor(jobs) as ex:
        for name, stoch, kind, LL, LL_start, P, ident in ex.map(one_case, cases):
            lines.append(" ".join(["MAX", name, str(int(stoch)), kind, repr(LL), repr(LL_start)] +
                                  [repr(float(p)) for p in P] + [repr(float(q)) for q in ident]))
            print(lines[-1], file=sys.stderr)
    with open("garch_persistent.txt", "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
