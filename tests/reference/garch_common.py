# What the GARCH-M reference scripts share: the filter's constants as the program uses
# them (single-precision values widened), IEEE division, the reader of the sequential
# data files of tests/fixtures/garch, and the transcription of the filter and its
# concentrated likelihood.
import math

import numpy as np

F32 = lambda v: float(np.float32(v))
U0 = F32(1.0e-7)
START_FACTOR = F32(0.01)
FLOOR = F32(1.0e-9)
LIMIT = F32(9.0e15)
PENALTY = 5.0e7


def read_sequential(path):
    """Monthly series from 1900M1: {name: [None, x(1), x(2), ...]} (1-based)."""
    series, lines = {}, open(path).read().split("\n")
    i = 0
    while i < len(lines):
        head = lines[i]
        i += 1
        if len(head) < 14:
            continue
        name = head[5:13].strip()
        first, last = int(head[16:23]), int(head[23:30])
        n = (last // 100 - first // 100) * 12 + last % 100 - first % 100 + 1
        vals = []
        while len(vals) < n:
            vals += [float(v) for v in lines[i].split()]
            i += 1
        series[name] = [None] + vals  # 1-based
    return series


def div(a, b):
    """a / b in IEEE arithmetic: a zero divisor gives an infinity or NaN, no exception."""
    if b != 0.0:
        return a / b
    if a == 0.0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def value(data, name, t):
    return 1.0 if name == "CNST" else data[name][t]


def filt(data, dep, regs, P, stoch, SER, ns, nf):
    """The filter and the concentrated likelihood over ns..nf; regs holds (name, lag)
    pairs, CNST the constant. Returns (F, s2, arrays) with arrays[name][t], t = ns..nf.
    c1 + c2 >= 1 and a start variance that is not positive and finite are rejected."""
    nk = len(regs)
    v = 1 if stoch else 0
    c0, c1, c2 = P[0] ** 2, P[1] ** 2, P[2] ** 2
    q = P[3] ** 2 if stoch else 0.0
    delta = P[v + 3]
    b = P[v + 4:v + 4 + nk]
    h = div(c0, 1.0 - c1 - c2)
    pv = START_FACTOR * SER if stoch else 0.0
    u = U0
    arr = {k: {} for k in ("pred", "filt", "state", "fitted", "resid", "fvar")}
    arr["state"][ns], arr["filt"][ns] = h, pv
    bad_start = not (c1 + c2 < 1.0) or not (h > 0.0) or not math.isfinite(h)
    for t in range(ns + 1, nf + 1):
        hp = c0 + c1 * h + c2 * (u * u)
        pp = c1 * c1 * pv + q
        xb = 0.0
        for i, (name, lag) in enumerate(regs):
            xb += b[i] * value(data, name, t + lag)
        y = data[dep][t]
        fit = delta * hp + xb
        e = y - fit
        g = delta * pp
        f = delta * g + hp
        pv = pp - div(g * g, f)
        h = hp + div(g * e, f)
        if h < 0.0 or math.isnan(h):
            h = FLOOR
        u = y - delta * h - xb
        arr["pred"][t], arr["fitted"][t], arr["resid"][t] = pp, fit, e
        arr["fvar"][t], arr["filt"][t], arr["state"][t] = f, pv, h
    t0 = ns + nk + 4
    if nf < t0:
        return 0.0, math.nan, arr
    if bad_start:
        return PENALTY, math.nan, arr
    S = L = 0.0
    for t in range(t0, nf + 1):
        e, f = arr["resid"][t], arr["fvar"][t]
        if abs(e) > LIMIT or abs(f) > LIMIT or not (f > 0.0):
            return PENALTY, math.nan, arr
        S += e * e / f
        L += math.log(f)
    n = nf - t0 + 1
    s2 = S / n
    if not (s2 > 0.0) or not math.isfinite(s2):
        return PENALTY, s2, arr
    return 0.5 * L + 0.5 * n * math.log(s2), s2, arr
