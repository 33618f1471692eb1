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
# Sequential layout: per series a header record (number I5, name A8, flag I3 = 0, first
# and last date code I7), then the values five to a record, each rounded to six
# decimals, so that every reader of the file sees the same numbers.
import numpy as np

SEED = 19800101
N = 128
CONSTANT, BETA0, SIGMA_E, SIGMA_ETA = 2.0, 0.5, 0.5, 0.05


def simulate():
    rng = np.random.default_rng(SEED)
    x = 1.0 + rng.standard_normal(N)
    beta = BETA0 + np.cumsum(SIGMA_ETA * rng.standard_normal(N))
    y = CONSTANT + beta * x + SIGMA_E * rng.standard_normal(N)
    return {"Y": y, "X": x, "BETA": beta}


def date_code(t):  # observation t = 1, 2, ... quarterly from 1980:1
    k = t - 1
    return (1980 + k // 4) * 100 + k % 4 + 1


def write(name, series):
    with open(name, "w", newline="\n") as f:
        for k, (var, values) in enumerate(series.items(), start=1):
            f.write("%5d%-8s%3d%7d%7d\n" % (k, var, 0, date_code(1), date_code(len(values))))
            for i in range(0, len(values), 5):
                f.write("".join("%14.6f" % v for v in values[i:i + 5]) + "\n")


write("drift.dat", simulate())
