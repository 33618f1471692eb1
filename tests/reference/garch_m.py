#!/usr/bin/python3
# Independent transcription of the GARCH-M filter and its concentrated likelihood, and
# an independent maximisation of it with scipy. Writes garch_m.txt beside this script.
# Run once from tests/reference:  /usr/bin/python3 garch_m.py   (--no-max: keep the
# maximisation lines of the existing file and recompute the rest)
#
# Data: the sequential data files of tests/fixtures/garch (simulate_garch_m.py, and
# dem2gbp.dat from garch_m_fgarch.R). A regressor is NAME:LAG, CNST the constant.
#
# Lines written:
#   F case file stoch ns nf SER nk (name lag)*nk np p(1..np) F s2
#       the objective at a fixed vector (s2 "nan" when the pass formed none);
#   OLS case coefficients... RSS     the start regression (numpy least squares);
#   MAX case file stoch ns nf nk (name lag)*nk LL omega alpha beta delta b(1..nk) [s2^3 q]
#       the scipy maximum (BFGS from the set-up's start values, then a Nelder-Mead
#       polish, then BFGS again): LL = minus the objective, and the identified
#       quantities omega = s2 c0, alpha = s2 c2, beta = c1, delta = DELTA / s2.
import math
import sys

import numpy as np
from scipy.optimize import minimize

from garch_common import F32, filt, read_sequential, value


def regressors(data, items):
    out = []
    for item in items:
        name, lag = item.split(":")
        out.append((name, int(lag)))
    return out


def ols(data, dep, regs, ns, nf):
    y = np.array([data[dep][t] for t in range(ns, nf + 1)])
    if not regs:
        return [], float(y @ y)
    X = np.array([[value(data, n, t + l) for (n, l) in regs] for t in range(ns, nf + 1)])
    coef, *_ = np.linalg.lstsq(X, y, rcond=None)
    r = y - X @ coef
    return list(coef), float(r @ r)


def start_vector(coef, stoch):
    lead = [F32(0.001), F32(0.8), F32(0.3)] + ([F32(0.001)] if stoch else []) + [F32(0.001)]
    return lead + list(coef)


def fmt(v):
    return "nan" if isinstance(v, float) and math.isnan(v) else repr(float(v))


FILES = {}


def data_of(name):
    if name not in FILES:
        FILES[name] = read_sequential("../fixtures/garch/" + name)
    return FILES[name]


out = []


def f_case(case, file, stoch, ns, nf, items, P, SER=None):
    data = data_of(file)
    regs = regressors(data, items)
    if SER is None:
        SER = ols(data, "Y", regs, ns, nf)[1]
    F, s2, _ = filt(data, "Y", regs, P, stoch, SER, ns, nf)
    out.append(" ".join(["F", case, file, str(int(stoch)), str(ns), str(nf), fmt(SER), str(len(regs))] +
                        sum([[n, str(l)] for n, l in regs], []) + [str(len(P))] + [fmt(p) for p in P] +
                        [fmt(F), fmt(s2)]))


def max_case(case, file, dep, stoch, ns, nf, items):
    data = data_of(file)
    regs = regressors(data, items)
    coef, rss = ols(data, dep, regs, ns, nf)
    out.append(" ".join(["OLS", case] + [fmt(c) for c in coef] + [fmt(rss)]))
    obj = lambda P: filt(data, dep, regs, list(P), stoch, rss, ns, nf)[0]
    x = np.array(start_vector(coef, stoch))
    best = None
    for method, opts in (("BFGS", {"gtol": 1e-7, "maxiter": 2000}),
                         ("Nelder-Mead", {"xatol": 1e-10, "fatol": 1e-12, "maxiter": 20000, "maxfev": 20000}),
                         ("BFGS", {"gtol": 1e-8, "maxiter": 2000})):
        r = minimize(obj, x, method=method, options=opts)
        if best is None or r.fun <= best.fun:
            best, x = r, r.x
    P = list(best.x)
    F, s2, _ = filt(data, dep, regs, P, stoch, rss, ns, nf)
    v = 1 if stoch else 0
    ident = [s2 * P[0] ** 2, s2 * P[2] ** 2, P[1] ** 2, P[v + 3] / s2] + P[v + 4:]
    if stoch:
        ident.append(s2 ** 3 * P[3] ** 2)
    out.append(" ".join(["MAX", case, file, str(int(stoch)), str(ns), str(nf), str(len(regs))] +
                        sum([[n, str(l)] for n, l in regs], []) + [fmt(-F)] + [fmt(q) for q in ident]))
    print(case, -F, ident, file=sys.stderr)


# ---- the objective at fixed vectors ---------------------------------------------------
C1 = ["CNST:0"]
C3 = ["CNST:0", "X:0", "X2:-1"]
near = [0.3, 0.87, 0.38]  # roughly the simulated process on the h scale
f_case("std_nk1_start", "sim500.dat", False, 1, 500, C1, start_vector([0.9], False))
f_case("std_nk1_near", "sim500.dat", False, 1, 500, C1, near + [0.4, 0.2])
f_case("std_nk3_near", "sim500.dat", False, 2, 500, C3, near + [0.4, 0.2, 0.5, 0.01])
f_case("std_nk3_signs", "sim500.dat", False, 2, 500, C3, [-0.3, -0.87, -0.38, -0.4, 0.2, -0.5, 0.01])
f_case("std_nk3_window", "sim500.dat", False, 40, 90, C3, near + [0.1, 0.3, 0.4, -0.2])
f_case("sto_nk1_start", "sim500.dat", True, 1, 500, C1, start_vector([0.9], True))
f_case("sto_nk1_near", "sim500.dat", True, 1, 500, C1, near + [0.05, 0.4, 0.2])
f_case("sto_nk3_near", "sim500.dat", True, 2, 500, C3, near + [0.05, 0.4, 0.2, 0.5, 0.01])
f_case("sto_nk3_bigq", "sim2000.dat", True, 2, 2000, C3, near + [0.6, 1.5, 0.2, 0.5, 0.01])
f_case("sto_floor", "sim500.dat", True, 1, 300, C1, [0.3, 0.9, 0.3, 2.0, 25.0, 0.2])
f_case("std_nk0", "sim500.dat", False, 1, 500, [], near + [0.4])
f_case("std_2000", "sim2000.dat", False, 2, 2000, C3, near + [0.4, 0.2, 0.5, 0.01])
# penalties: c1 + c2 > 1 (negative start variance), c1 + c2 = 1 (infinite), a variance
# that turns negative, a sample too short for T0 (objective 0).
f_case("pen_start", "sim500.dat", False, 1, 500, C1, [0.3, 0.95, 0.5, 0.4, 0.2])
f_case("pen_unit", "sim500.dat", False, 1, 500, C1, [0.3, 0.8, 0.6, 0.4, 0.2])
f_case("pen_negvar", "sim500.dat", True, 1, 500, C1, [0.3, 0.87, 0.38, 0.05, 0.4, 0.2], SER=-1.0e6)
f_case("short", "sim500.dat", False, 10, 16, C3, near + [0.4, 0.2, 0.5, 0.01])

# ---- final pass and smoother at fixed vectors ---------------------------------------
# ARR case kind t value: fitted values and residuals with the filtered variance, the
# scaled residuals z and z^2 (T0..NF), the smoothed state and its variance (NS+1..NF, a
# Rauch-Tung-Striebel pass on the filter's arrays) and the smoothed fitted values and
# scaled residuals (T0..NF). STAT case kind values: moments (mean, sd with n - 1, skewness,
# excess kurtosis, Bera-Jarque) and the 16 autocorrelations of z and z^2, and of the
# smoothed residuals and their squares.
def moments(x):
    n = len(x)
    m = sum(x) / n
    d = [v - m for v in x]
    s2 = sum(v * v for v in d) / (n - 1)
    sd = math.sqrt(s2)
    sk = sum(v ** 3 for v in d) / (n * sd ** 3)
    ku = sum(v ** 4 for v in d) / (n * s2 * s2) - 3.0
    return [m, sd, sk, ku, n * (sk * sk / 6.0 + ku * ku / 24.0)]


def acf(x):
    n = len(x)
    m = sum(x) / n
    d = np.array([v - m for v in x])
    ss = float(d @ d)
    return [float(d[k:] @ d[:-k]) * n / ((n - k) * ss) for k in range(1, 17)]


def final_case(case, file, stoch, ns, nf, items, P):
    data = data_of(file)
    regs = regressors(data, items)
    SER = ols(data, "Y", regs, ns, nf)[1]
    F, s2, a = filt(data, "Y", regs, P, stoch, SER, ns, nf)
    nk, v = len(regs), (1 if stoch else 0)
    t0 = ns + nk + 4
    delta = P[v + 3]
    xb = lambda t: sum(P[v + 4 + i] * value(data, n, t + l) for i, (n, l) in enumerate(regs))
    z = []
    for t in range(t0, nf + 1):
        fit = delta * a["state"][t] + xb(t)
        u = data["Y"][t] - fit
        zt = u / math.sqrt(a["state"][t])
        z.append(zt)
        for kind, val in (("fitted", fit), ("u", u), ("z", zt), ("z2", zt * zt)):
            out.append("ARR %s %s %d %s" % (case, kind, t, fmt(val)))
    out.append("STAT %s s2 %s" % (case, fmt(s2)))
    out.append("STAT %s moments %s" % (case, " ".join(fmt(q) for q in moments(z) + [sum(z)])))
    out.append("STAT %s acf_z %s" % (case, " ".join(fmt(q) for q in acf(z))))
    out.append("STAT %s acf_z2 %s" % (case, " ".join(fmt(q) for q in acf([q * q for q in z]))))
    if not stoch:
        return
    c0, c1, c2 = P[0] ** 2, P[1] ** 2, P[2] ** 2
    hs, ps = {nf: a["state"][nf]}, {nf: a["filt"][nf]}
    for t in range(nf - 1, ns, -1):
        pstar = a["pred"][t + 1]
        J = c1 * a["filt"][t] / pstar
        ps[t] = a["filt"][t] + J * (ps[t + 1] - pstar) * J
        u = data["Y"][t] - delta * a["state"][t] - xb(t)
        hs[t] = a["state"][t] + J * (hs[t + 1] - (c0 + c1 * a["state"][t] + c2 * u * u))
    for t in range(ns + 1, nf + 1):
        out.append("ARR %s hs %d %s" % (case, t, fmt(hs[t])))
        out.append("ARR %s ps %d %s" % (case, t, fmt(ps[t])))
    zs = []
    for t in range(t0, nf + 1):
        fit = delta * hs[t] + xb(t)
        r = (data["Y"][t] - fit) / math.sqrt(hs[t])
        zs.append(r)
        out.append("ARR %s sfitted %d %s" % (case, t, fmt(fit)))
        out.append("ARR %s sresid %d %s" % (case, t, fmt(r)))
    out.append("STAT %s smoments %s" % (case, " ".join(fmt(q) for q in moments(zs) + [sum(zs)])))
    out.append("STAT %s acf_s %s" % (case, " ".join(fmt(q) for q in acf(zs))))
    out.append("STAT %s acf_s2 %s" % (case, " ".join(fmt(q) for q in acf([q * q for q in zs]))))


final_case("final_std", "sim500.dat", False, 2, 500, C3, near + [0.4, 0.2, 0.5, 0.01])
final_case("final_sto", "sim500.dat", True, 2, 500, C3, near + [0.05, 0.4, 0.2, 0.5, 0.01])

if "--no-max" in sys.argv:
    with open("garch_m.txt") as f:
        kept = [l.rstrip("\n") for l in f if l.startswith(("OLS ", "MAX "))]
    with open("garch_m.txt", "w", newline="\n") as f:
        f.write("\n".join(out + kept) + "\n")
    sys.exit(0)

# ---- maximisation -------------------------------------------------------------------
max_case("sim500_std", "sim500.dat", "Y", False, 1, 500, ["CNST:0", "X:0"])
max_case("sim2000_std", "sim2000.dat", "Y", False, 1, 2000, ["CNST:0", "X:0"])
max_case("dem2gbp_std", "dem2gbp.dat", "DEM2GBP", False, 1, 1974, ["CNST:0"])
max_case("sim2000_sto", "sim2000.dat", "Y", True, 1, 2000, ["CNST:0", "X:0"])

with open("garch_m.txt", "w", newline="\n") as f:
    f.write("\n".join(out) + "\n")
