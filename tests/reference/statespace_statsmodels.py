#!/usr/bin/python3
# Reference Kalman filter, likelihood and smoother of the state-space models of
# tests/statespace/filter_test.cpp (set-ups under tests/fixtures/statespace/), computed with statsmodels' state-space filter
# (an MLEModel). Run once from this directory:
#     /usr/bin/python3 statespace_statsmodels.py > statespace_statsmodels.txt
#
# The model, for t = NS..NF:
#   y(t) = Z(t) a(t) + D x(t) + e(t),  Var e = W
#   a(t) = T a(t-1) + R x(t) + n(t),   Var n = Q
# started from a(NS-1) = 1 (every state) with covariance 1.0E6 I. In statsmodels' timing
# the first predicted state is a(NS|NS-1) = T 1 + R x(NS), P = T 1.0E6 I T' + Q (known
# initialisation) and the state intercept of period t is R x(t+1). The likelihood counts
# periods t0 = NS + M + 4 .. NF (loglikelihood_burn = M + 4) with the scale concentrated
# out: s2 = SQ / (n N), SQ = sum v' F^-1 v, and the objective
#   F = 1/2 sum ln det F(t) + (n N / 2)(1 + ln s2)     (no 2 pi term),
# which equals -llf - (n N / 2) ln(2 pi) of statsmodels' concentrated likelihood.
#
# Output records (t is the observation index, i, j from 1):
#   model NAME NS NF N M
#   F value | s2 value | SQ value
#   v t i value          innovation
#   Fv t i j value       innovation covariance
#   a t i value          filtered state a(t|t)
#   P t i j value        filtered covariance P(t|t)
#   as t i value         smoothed state
#   opt NAME value       (Nile) the maximum-likelihood estimate and its s2, F
import math
import os
import sys

import numpy as np
import scipy.optimize
import statsmodels.api as sm

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import statespace_system as ss  # noqa: E402  (the set-up reader and per-period matrices of the loaders' reference)


class Model(sm.tsa.statespace.MLEModel):
    """Fixed system matrices; Z and the intercepts may vary over time."""

    def __init__(self, y, Z, D_x, R_x, T, Q, W, concentrate):
        n_t, N = y.shape
        M = T.shape[0]
        super().__init__(y, k_states=M, k_posdef=M)
        self.ssm["design"] = Z  # N x M x n
        self.ssm["obs_intercept"] = D_x  # N x n
        self.ssm["transition"] = T
        # intercept of period t drives a(t+1): R x(t+1); the last one is never used
        c = np.zeros((M, n_t))
        c[:, :-1] = R_x[:, 1:]
        self.ssm["state_intercept"] = c
        self.ssm["selection"] = np.eye(M)
        self.ssm["state_cov"] = Q
        self.ssm["obs_cov"] = W
        a1 = T @ np.ones(M) + R_x[:, 0]
        P1 = T @ (1.0e6 * np.eye(M)) @ T.T + Q
        self.ssm.initialize_known(a1, P1)
        self.loglikelihood_burn = M + 4
        if concentrate:
            self.ssm.filter_concentrated = True

    @property
    def param_names(self):
        return []

    @property
    def start_params(self):
        return np.zeros(0)

    def update(self, params, **kwargs):
        return params


def run(name, y, Z, D_x, R_x, T, Q, W, ns, nf, smooth=True):
    N = y.shape[1]
    M = T.shape[0]
    res = Model(y, Z, D_x, R_x, T, Q, W, False).smooth(np.zeros(0)) if smooth else \
        Model(y, Z, D_x, R_x, T, Q, W, False).filter(np.zeros(0))
    burn = M + 4
    v = res.forecasts_error  # N x n
    Fv = res.forecasts_error_cov  # N x N x n
    SQ = 0.0
    SLD = 0.0
    for k in range(burn, y.shape[0]):
        Fi = np.linalg.inv(Fv[:, :, k])
        SQ += v[:, k] @ Fi @ v[:, k]
        SLD += math.log(np.linalg.det(Fv[:, :, k]))
    nN = (y.shape[0] - burn) * N
    s2 = SQ / nN
    F = 0.5 * SLD + 0.5 * nN * (1.0 + math.log(s2))
    conc = Model(y, Z, D_x, R_x, T, Q, W, True).filter(np.zeros(0))
    F_sm = -conc.llf - 0.5 * nN * math.log(2.0 * math.pi)
    assert abs(F_sm - F) <= 1e-9 * abs(F), (F, F_sm)
    assert abs(conc.scale - s2) <= 1e-9 * s2, (s2, conc.scale)
    print("model", name, ns, nf, N, M)
    print("F", repr(F))
    print("s2", repr(s2))
    print("SQ", repr(SQ))
    for k in range(y.shape[0]):
        t = ns + k
        for i in range(N):
            print("v", t, i + 1, repr(float(v[i, k])))
            for j in range(N):
                print("Fv", t, i + 1, j + 1, repr(float(Fv[i, j, k])))
        for i in range(M):
            print("a", t, i + 1, repr(float(res.filtered_state[i, k])))
            for j in range(M):
                print("P", t, i + 1, j + 1, repr(float(res.filtered_state_cov[i, j, k])))
            if smooth:
                print("as", t, i + 1, repr(float(res.smoothed_state[i, k])))
    return F, s2


def fixture_model(name, subdir, names, vector):
    """A set-up of tests/fixtures/statespace/<subdir> with its data.txt (observation,
    then the variables `names`), at the parameter vector vector(npar, start values)."""
    observed, files, data = ss.read_setup(os.path.join(HERE, "..", "fixtures", "statespace", subdir), names)
    start = [v for _, _, _, v in ss.free_elements(files)]
    P = vector(len(start), start)
    periods = sorted(data)
    ms = [ss.matrices_at(files, P, data[t]) for t in periods]
    y = np.array([[data[t][nm] for nm in observed] for t in periods])
    Z = np.stack([x["Z"] for x in ms], axis=2)
    D_x = np.stack([(x["D"] @ x["X"])[:, 0] for x in ms], axis=1)
    R_x = np.stack([(x["R"] @ x["X"])[:, 0] for x in ms], axis=1)
    m0 = ms[0]
    run(name, y, Z, D_x, R_x, m0["T"], m0["Q"], m0["W"], periods[0], periods[-1])


def nile():
    path = os.path.join(HERE, "..", "fixtures", "tvp", "nile.dat")
    with open(path) as f:
        lines = f.read().splitlines()[1:]
    y = np.array([float(v) for line in lines for v in line.split()])
    n = len(y)
    Z = np.ones((1, 1, n))
    zero = np.zeros((1, n))
    T = np.eye(1)
    W = np.eye(1)

    def objective(q):
        conc = Model(y[:, None], Z, zero, zero, T, np.array([[q]]), W, True).filter(np.zeros(0))
        nN = n - 5
        return -conc.llf - 0.5 * nN * math.log(2.0 * math.pi)

    r = scipy.optimize.minimize_scalar(objective, bounds=(1e-4, 10.0), method="bounded",
                                       options={"xatol": 1e-12})
    q = r.x
    F, s2 = run("nile", y[:, None], Z, zero, zero, T, np.array([[q]]), W, 1, n)
    print("opt q", repr(float(q)))
    print("opt s2", repr(float(s2)))
    print("opt F", repr(float(F)))
    # The same model at a fixed q away from the optimum.
    run("nile_q05", y[:, None], Z, zero, zero, T, np.array([[0.5]]), W, 1, n)


def main():
    # The bivariate set-up at the first parameter vector of the loaders' reference: a
    # time-varying Z element, D x and R x terms.
    fixture_model("system", "system", ["Y1", "Y2", "ZV", "XV"],
                  lambda n, start: [0.1 * i + 0.05 for i in range(1, n + 1)])
    # Ten states (level, slope, eight seasonals of period 9) and two observed series,
    # at the start values.
    fixture_model("seasonal", "seasonal", ["S1", "S2"], lambda n, start: list(start))
    # Fifteen states (level, slope, 13 seasonals of period 14) with correlated level and
    # slope noise, correlated measurement errors and a D x term, at the start values.
    fixture_model("seasonal15", "seasonal15", ["S1", "S2"], lambda n, start: list(start))
    # An AR(2) in companion form observed without noise (W(1,1) = 0), at phi = (0.6, 0.25),
    # beside a local level observed with noise: the lag state is known exactly, so the
    # predicted covariance has a zero row between two states that are smoothed.
    fixture_model("ar2", "ar2", ["Y", "L"], lambda n, start: [0.6, 0.25])
    nile()


if __name__ == "__main__":
    main()
