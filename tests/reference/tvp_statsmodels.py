#!/usr/bin/python3
# Reference values for the time-varying parameter regression (tests/tvp/), computed
# with statsmodels' state-space filter and smoother. Run once from this directory:
#     /usr/bin/python3 tvp_statsmodels.py > tvp_statsmodels.txt
#
# The model, for observations t = NS+1..NF (observation NS carries the prior alone):
#   y_t = z_t' beta_t + c_t + e_t,  Var(e_t) = sigma^2
#   beta_t = T beta_{t-1} + eta_t,  Var(eta_t) = sigma^2 diag|q|
# T the identity, with T(1,2) = 1 for a stochastic trend (state 1 the level, state 2 its
# slope, which has no loading); c_t = sum of fixed regressors times their coefficients.
#
# What makes the two comparable:
#   - the prior beta(NS|NS) = 1, P(NS|NS) = 1.0E6 I is given to statsmodels as the
#     known predicted moments of the first observation NS+1: a = T 1, P = T 1e6 I T' + Q
#     (initialize_known);
#   - the measurement variance is 1 inside the filter and the scale is concentrated
#     out (filter_concentrated); the likelihood starts at t1 = NS + NPAR + 3, that is
#     loglikelihood_burn = NPAR + 2 of the observations given;
#   - the objective printed is F = 0.5 (sum log F_t + n log s2) over t1..NF, with
#     s2 = sum(v_t^2/F_t)/n: statsmodels' concentrated llf less its constant
#     -n/2 (1 + log 2 pi); both forms are printed (F and F_FROM_LLF) to show they agree;
#   - forecasts: the periods NF+1..H enter as missing observations (no update), so the
#     one-step forecasts are the predicted moments; SE_t = sqrt(s2 F_t);
#   - the early periods after the diffuse prior lose about six digits to cancellation
#     (P(t|t) is a difference of numbers near 1.0E6), so two double-precision filters
#     differ there by about 1e-9 relative; the same recursions in 50-digit arithmetic
#     (mpmath, EXACT lines) show the exact values the arrays are checked against too;
#   - optima: F minimised over the signed q (the model uses |q|) and the fixed
#     coefficients with scipy's BFGS from the OLS start values, then polished with
#     Nelder-Mead; q printed in magnitude.
#
# Data: tests/fixtures/tvp/nile.dat (annual 1871-1970 as undated observations 1-100) and
# tests/fixtures/regression/macro.dat (quarterly, 1959Q1 = observation 1).
import mpmath as mp
import numpy as np
import statsmodels.api as sm
from scipy import optimize

from regression_nw_macro import read_sequential



def read_annual(path):
    with open(path) as f:
        lines = f.read().splitlines()
    values = []
    for line in lines[1:]:
        values += [float(v) for v in line.split()]
    return np.array(values)


NILE = read_annual("../fixtures/tvp/nile.dat")
MACRO = read_sequential("../fixtures/regression/macro.dat")
MAXOBS = 2000


def series(data, name):
    """Observation-indexed (1-based) series over 1..MAXOBS, NaN beyond the data."""
    out = np.full(MAXOBS + 1, np.nan)
    if name == "CNST":
        out[:] = 1.0
    else:
        v = data[name]
        out[1:len(v) + 1] = v
    return out


def loads_of(stoch, trend):
    """The loading of each state: its (name, lag), None for the trend's slope."""
    return ([stoch[0], None] + list(stoch[1:])) if trend else list(stoch)


class TVP(sm.tsa.statespace.MLEModel):
    """The time-varying parameter regression over observations NS+1..H."""

    def __init__(self, data, dep, stoch, trend, fixed, ns, nf, horizon=None):
        self.ns, self.nf = ns, nf
        self.h = horizon or nf
        self.trend = trend
        t = np.arange(ns + 1, self.h + 1)
        y = series(data, dep)[t].copy()
        y[t > nf] = np.nan
        loads = loads_of(stoch, trend)
        self.nstate = len(loads)
        self.nfix = len(fixed)
        self.npar = self.nstate + self.nfix
        super().__init__(y, k_states=self.nstate)
        Z = np.zeros((1, self.nstate, len(t)))
        for i, entry in enumerate(loads):
            if entry is not None:
                name, lag = entry
                Z[0, i, :] = series(data, name)[t + lag]
        self["design"] = Z
        self.X = np.column_stack([series(data, n)[t + lag] for n, lag in fixed]) if fixed else None
        T = np.eye(self.nstate)
        if trend:
            T[0, 1] = 1.0
        self["transition"] = T
        self["selection"] = np.eye(self.nstate)
        self["obs_cov"] = np.array([[1.0]])
        self.ssm.filter_concentrated = True
        self.loglikelihood_burn = self.npar + 2
        self.n = nf - (ns + self.npar + 3) + 1

    def update(self, params, **kwargs):
        params = np.asarray(params, dtype=float)
        q = np.abs(params[:self.nstate])
        Q = np.diag(q)
        self["state_cov"] = Q
        if self.nfix:
            self["obs_intercept"] = (self.X @ params[self.nstate:])[None, :]
        else:
            self["obs_intercept"] = np.zeros((1, self.nobs))
        T = self["transition"]
        a = T @ np.ones(self.nstate)
        P = T @ (1.0e6 * np.eye(self.nstate)) @ T.T + Q
        self.ssm.initialize_known(a, P)

    def objective(self, params):
        """F from the filter's own prediction errors and variances, and from its llf."""
        self.update(params)
        r = self.ssm.filter()
        burn = self.loglikelihood_burn
        nobs = self.nf - self.ns
        v = r.forecasts_error[0, burn:nobs]
        F = r.forecasts_error_cov[0, 0, burn:nobs] / r.scale
        n = len(v)
        s2 = np.sum(v * v / F) / n
        f = 0.5 * (np.sum(np.log(F)) + n * np.log(s2))
        llf = r.llf
        return f, s2, -llf - 0.5 * n * (1.0 + np.log(2.0 * np.pi)), r


def start_values(data, dep, stoch, trend, fixed, ns, nf):
    t = np.arange(ns, nf + 1)
    X = np.column_stack([series(data, n)[t + lag] for n, lag in list(stoch) + list(fixed)])
    y = series(data, dep)[t]
    XtX = np.linalg.inv(X.T @ X)
    b = XtX @ X.T @ y
    p = [XtX[i, i] for i in range(len(stoch))] + list(b[len(stoch):])
    if trend:
        p = [0.5 * p[0], 0.5 * p[0]] + p[1:]
    return np.array(p)


def num(v):
    return "%.17g" % v


def nums(values):
    return " ".join(num(x) for x in values)


def print_objective(p, f, f_llf, s2):
    """The lines of a case at the parameters p: both forms of F and the scale."""
    print("PARAMS " + nums(p))
    print("F " + num(f))
    print("F_FROM_LLF " + num(f_llf))
    print("S2 " + num(s2))


CASES = {
    # name: (data, dependent, stochastic entries, trend, fixed entries, NS, NF, fixed params)
    "nile": (None, "NILE", [("CNST", 0)], False, [], 1, 100, [0.1]),
    "llt": (None, "REALCONS", [("CNST", 0)], True, [], 1, 203, [20.0, 4.0]),
    "reg": (None, "INFL", [("CNST", 0), ("UNEMP", 0)], False, [("TBILRATE", -1)], 2, 203, [0.09, 0.0006, 0.28]),
    "regf": (None, "INFL", [("CNST", 0), ("UNEMP", 0)], False, [("TBILRATE", -1)], 2, 195, [0.09, 0.0006, 0.28]),
}


def data_of(name):
    return {"NILE": NILE} if name == "nile" else MACRO


def build(name, horizon=None):
    _, dep, stoch, trend, fixed, ns, nf, _ = CASES[name]
    data = data_of(name)
    return TVP(data, dep, stoch, trend, fixed, ns, nf, horizon), (data, dep, stoch, trend, fixed, ns, nf)


def print_fixed(name):
    m, _ = build(name)
    p = np.array(CASES[name][7], dtype=float)
    f, s2, f_llf, r = m.objective(p)
    print("CASE %s FIXED" % name)
    print_objective(p, f, f_llf, s2)
    sm_ = m.ssm.smooth()
    ns = m.ns
    scale = r.scale
    for k in range(m.nobs):
        t = ns + 1 + k
        a = r.filtered_state[:, k]
        P = r.filtered_state_cov[:, :, k] / scale
        cov = [P[i, j] for j in range(m.nstate) for i in range(j, m.nstate)]
        print("PERIOD %d V %s FT %s A %s P %s S %s" % (
            t, num(r.forecasts_error[0, k]), num(r.forecasts_error_cov[0, 0, k] / scale),
            nums(a), nums(cov), nums(sm_.smoothed_state[:, k])))


def print_exact(name):
    """The filter in 50-digit arithmetic: T beta, T P T' + Q, then the update."""
    mp.mp.dps = 50
    _, dep, stoch, trend, fixed, ns, nf, p = CASES[name]
    data = data_of(name)
    loads = loads_of(stoch, trend)
    m = len(loads)
    q = [abs(mp.mpf(x)) for x in p[:m]]
    b = [mp.mpf(x) for x in p[m:]]
    T = [[mp.mpf(1 if i == j or (trend and i == 0 and j == 1) else 0) for j in range(m)] for i in range(m)]
    a = [mp.mpf(1)] * m
    P = [[mp.mpf(1e6) if i == j else mp.mpf(0) for j in range(m)] for i in range(m)]
    y = series(data, dep)
    print("CASE %s EXACT" % name)
    for t in range(ns + 1, nf + 1):
        a = [sum(T[i][k] * a[k] for k in range(m)) for i in range(m)]
        TP = [[sum(T[i][k] * P[k][j] for k in range(m)) for j in range(m)] for i in range(m)]
        P = [[sum(TP[i][k] * T[j][k] for k in range(m)) + (q[i] if i == j else 0) for j in range(m)]
             for i in range(m)]
        z = [mp.mpf(series(data, e[0])[t + e[1]]) if e else mp.mpf(0) for e in loads]
        c = sum(mp.mpf(series(data, n)[t + lag]) * b[j] for j, (n, lag) in enumerate(fixed))
        v = mp.mpf(y[t]) - sum(z[i] * a[i] for i in range(m)) - c
        px = [sum(z[i] * P[i][j] for i in range(m)) for j in range(m)]
        F = sum(px[j] * z[j] for j in range(m)) + 1
        P = [[P[i][j] - px[i] * px[j] / F for j in range(m)] for i in range(m)]
        a = [a[i] + px[i] * v / F for i in range(m)]
        cov = [P[i][j] for j in range(m) for i in range(j, m)]
        print("PERIOD %d V %s FT %s A %s P %s" % (
            t, mp.nstr(v, 17), mp.nstr(F, 17), " ".join(mp.nstr(x, 17) for x in a),
            " ".join(mp.nstr(x, 17) for x in cov)))


def print_forecast(name, horizon):
    m, _ = build(name, horizon)
    p = np.array(CASES[name][7], dtype=float)
    _, s2, _, r = m.objective(p)
    nobs = m.nf - m.ns
    print("CASE %s FORECAST %d" % (name, horizon))
    for k in range(nobs, m.nobs):
        t = m.ns + 1 + k
        if t in (m.nf + 1, m.nf + 2, m.nf + 8, m.nf + 10, 1000, horizon):
            print("AHEAD %d %s %s" % (t, num(r.forecasts[0, k]), num(np.sqrt(s2 * r.forecasts_error_cov[0, 0, k] / r.scale))))


def print_optimum(name):
    m, model = build(name)
    p0 = start_values(*model)

    def f(p):
        return m.objective(p)[0]

    res = optimize.minimize(f, p0, method="BFGS", options={"gtol": 1e-10, "maxiter": 5000})
    res = optimize.minimize(f, res.x, method="Nelder-Mead",
                            options={"xatol": 1e-12, "fatol": 1e-13, "maxiter": 40000, "maxfev": 80000})
    p = res.x.copy()
    p[:m.nstate] = np.abs(p[:m.nstate])
    fv, s2, f_llf, _ = m.objective(p)
    print("CASE %s OPTIMUM" % name)
    print("START " + nums(p0))
    print_objective(p, fv, f_llf, s2)


if __name__ == "__main__":
    for c in ("nile", "llt", "reg"):
        print_fixed(c)
    print_exact("reg")
    print_forecast("nile", 101)
    print_forecast("nile", 2000)
    print_forecast("regf", 203)
    for c in ("nile", "llt", "reg"):
        print_optimum(c)
