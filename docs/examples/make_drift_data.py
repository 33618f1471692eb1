#!/usr/bin/python3
# Makes drift.dat beside this script: a regression whose slope drifts, for the worked
# example of the time-varying parameter regression (docs/tvp.md). Run from this
# directory:  /usr/bin/python3 make_drift_data.py
#
#   Y(t)    = 2 + BETA(t) X(t) + e(t),     e(t)   ~ N(0, 0.5^2)
#   BETA(t) = BETA(t-1) + eta(t),          eta(t) ~ N(0, 0.05^2),   BETA(0) = 0.5
#   X(t)    ~ N(1, 1)
#
# so the slope's noise variance is q = 0.05^2 / 0.5^2 = 0.01 times the variance of the
# equation error. Quarterly, 1980:1 to 2011:4 (128 quarters); the example estimates over
# 1980:1-2009:4 and forecasts the last eight quarters. BETA is the true path, for
# comparison with the estimated one.
#
# sequential_file.py beside this script writes the file.
import numpy as np

from sequential_file import write

SEED = 19800101
N = 128
CONSTANT, BETA0, SIGMA_E, SIGMA_ETA = 2.0, 0.5, 0.5, 0.05


def simulate():
    rng = np.random.default_rng(SEED)
    x = 1.0 + rng.standard_normal(N)
    beta = BETA0 + np.cumsum(SIGMA_ETA * rng.standard_normal(N))
    y = CONSTANT + beta * x + SIGMA_E * rng.standard_normal(N)
    return {"Y": y, "X": x, "BETA": beta}


write("drift.dat", simulate(), 1980, 4)
