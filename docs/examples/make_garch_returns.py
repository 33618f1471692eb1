#!/usr/bin/python3
# Makes returns.dat beside this script: monthly returns with persistent volatility and a
# risk premium, for the worked example of GARCH-M estimation (docs/garch.md). Run from
# this directory:  /usr/bin/python3 make_garch_returns.py
#
#   RET(t) = MU + DELTA H(t) + u(t),             u(t) = sqrt(H(t)) z(t),  z ~ N(0, 1)
#   H(t)   = OMEGA + ALPHA u(t-1)^2 + BETA H(t-1),   H(1) = OMEGA / (1 - ALPHA - BETA)
#
# with ALPHA + BETA = 0.98: a shock to the variance dies away slowly (half of it is left
# after 34 months). RET is in percent a month; H, the true conditional variance, is
# written too, for comparison with the estimated one. Monthly, 1900:1 to 2024:12.
#
# sequential_file.py beside this script writes the file.
import numpy as np

from sequential_file import write

SEED = 19000101
N = 1500
MU, DELTA, OMEGA, ALPHA, BETA = 0.2, 0.03, 0.36, 0.08, 0.90


def simulate():
    rng = np.random.default_rng(SEED)
    z = rng.standard_normal(N)
    ret = np.empty(N)
    h = np.empty(N)
    h[0] = OMEGA / (1.0 - ALPHA - BETA)
    u = 0.0
    for t in range(N):
        if t > 0:
            h[t] = OMEGA + ALPHA * u * u + BETA * h[t - 1]
        u = np.sqrt(h[t]) * z[t]
        ret[t] = MU + DELTA * h[t] + u
    return {"RET": ret, "H": h}


write("returns.dat", simulate(), 1900, 12)
