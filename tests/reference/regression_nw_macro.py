# The quarterly data set of tests/fixtures/regression/macro.dat as every reference script
# on it reads it (from the file, so both sides see the same binary values), with the
# regressor columns the regression scripts build.
# Observations are numbered from 1 = 1959Q1; a regressor is NAME:LAG, lag -1 being the
# value one quarter back, and CNST the constant.
import numpy as np


def read_sequential(path):
    series = {}
    with open(path) as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        head = lines[i]
        name = head[5:13].strip()
        first, last = (int(v) for v in head[13:40].split()[1:3])
        n = (last // 100 - first // 100) * 4 + (last % 100) - (first % 100) + 1
        values = []
        i += 1
        while len(values) < n:
            values += [float(v) for v in lines[i].split()]
            i += 1
        series[name] = np.array(values)
    return series


DATA = read_sequential("../fixtures/regression/macro.dat")


def column(entry, first, last):
    """Regressor NAME:LAG over observations first..last."""
    name, lag = entry.split(":")
    t = np.arange(first, last + 1)
    if name == "CNST":
        return np.ones(len(t))
    return DATA[name][t + int(lag) - 1]


def num(v):
    return " ".join("%.17g" % x for x in np.atleast_1d(v))
