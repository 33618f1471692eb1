"""Expected values of the Johansen analysis without any constant (case 1) on the
Danish money-demand data, computed with statsmodels' coint_johansen(det_order=-1,
k_ar_diff=1). Output: johansen_statsmodels.txt, read by
tests/regression/johansen_reference_test.cpp, in the layout of johansen_urca.txt.
Run from the repository root with the system Python (Debian: python3-statsmodels):
    /usr/bin/python3 tests/reference/johansen_statsmodels.py > tests/reference/johansen_statsmodels.txt

What makes the two comparable:
- Data: docs/examples/denmark.dat itself, the system LRM LRY IBO IDE, 1974:1 to 1987:3.
- det_order=-1 is no deterministic term anywhere, the program's case 1. k_ar_diff=1
  lagged difference is the program's maximum lag k = 2; both lose the first two
  observations (T = 53). statsmodels regresses the levels at lag 1, the program at lag
  k: with the lagged differences among the regressors the residuals are the same.
- Trace statistics: statsmodels' lr1 is the asymptotic -T sum ln(1 - lambda); the
  small-sample column is lr1 (T - n k)/T, formed here.
- Cholesky shift: the program factors SKK + delta I (see the end of this script). The
  output holds "variant statsmodels", coint_johansen's own results, which the program
  meets to a few parts in a million, and "variant shifted", the same eigenproblem
  solved here from statsmodels' residuals with that shift, met to rounding.
- Vectors: evec is scaled so that evec' SKK evec = I, as the program's raw vectors B
  (signs arbitrary); the normalised vector is -evec / evec[0], first element -1 as the
  program's. ALPHA is S0K evec with S0K = R0' RK / T from statsmodels' residuals r0t
  and rkt (the program prints -S0K B: equal up to the sign of each column). Wald:
  W(i) = T P(i,i) / (S00(i,i) - P(i,i)), P = alpha alpha', for the r largest vectors.
"""
import re

import numpy as np
from statsmodels.tsa.vector_ar.vecm import coint_johansen


def read_sequential(path):
    series, name = {}, None
    for line in open(path):
        m = re.match(r"^ *[0-9]+([A-Za-z]\S*)", line)
        if m and line[5:13].strip():
            name = line[5:13].strip()
            series[name] = []
        else:
            series[name].extend(float(v) for v in line.split())
    return series


def line(label, values):
    print(label, " ".join(repr(float(v)) for v in values))


def emit(variant, T, lam, trace, normalised, alpha, S00):
    """One block of the output file: the statistics of one variant."""
    nk = len(lam)
    print("case", 1, "k", k, "season", 0, "T", T, "nk", nk, "variant", variant)
    line("lambda", lam)
    line("trace", trace)
    line("small", trace * (T - n * k) / T)
    for v in range(nk):
        line("normalised %d" % (v + 1), normalised[:, v])
    for v in range(nk):
        line("alpha %d" % (v + 1), alpha[:, v])
    for r in range(1, n + 1):
        P = alpha[:, :r] @ alpha[:, :r].T
        line("wald %d" % r, T * np.diag(P) / (np.diag(S00) - np.diag(P)))


data = read_sequential("docs/examples/denmark.dat")
x = np.column_stack([data[v] for v in ("LRM", "LRY", "IBO", "IDE")])
n, k = x.shape[1], 2
res = coint_johansen(x, det_order=-1, k_ar_diff=k - 1)
r0t, rkt = res.r0t, res.rkt
T = r0t.shape[0]
S00 = r0t.T @ r0t / T
S0K = r0t.T @ rkt / T
SKK = rkt.T @ rkt / T
emit("statsmodels", T, res.eig, res.lr1, -res.evec / res.evec[0, :], S0K @ res.evec, S00)

# The same eigenproblem from statsmodels' residuals with the Cholesky factor of
# SKK + delta I, delta = 1.5 (nk + 1) 2^-44 max(0, max SKK(i,i)), the shift by which the
# program factors SKK; with it the two agree to rounding.
nk = SKK.shape[0]
delta = 1.5 * (nk + 1) * 2.0**-44 * max(0.0, np.max(np.diag(SKK)))
Cinv = np.linalg.inv(np.linalg.cholesky(SKK + delta * np.eye(nk)))
lam, vec = np.linalg.eigh(Cinv @ S0K.T @ np.linalg.inv(S00) @ S0K @ Cinv.T)
lam, vec = lam[::-1], vec[:, ::-1]
Vorg = Cinv.T @ vec
trace = np.array([-T * np.sum(np.log(1 - lam[r:])) for r in range(n)])
emit("shifted", T, lam, trace, -Vorg / Vorg[0, :], S0K @ Vorg, S00)
