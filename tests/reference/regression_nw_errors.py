#!/usr/bin/python3
# Reference values for the robust standard errors and the three-step correction of the
# regression report (tests/regression/newey_west_test.cpp, three_step_test.cpp), on the
# quarterly data set of tests/fixtures/regression/macro.dat (read from that file, so both
# sides see the same binary values). Run once from this directory:
#     /usr/bin/python3 regression_nw_errors.py > regression_nw_errors.txt
#
# Observations are numbered from 1 = 1959Q1; a regressor is NAME:LAG (lag -1 = one
# quarter back). Coefficients and residuals come from statsmodels OLS.
#
# The report's robust errors are not the textbook HAC estimators, so the script computes
# them from their own definition with numpy, in matrix form (nothing is summed the way
# the program sums it):
#   - Newey-West: V = (X'X)^-1 X'GX (X'X)^-1, G the n x n Toeplitz matrix with
#     G(t,s) = a_|t-s| for |t-s| <= L, 0 beyond; a_0 = g_0, a_m = (1 - m/(L+1)) g_m,
#     g_m = sum e_t e_t-m / (n - m) (mean of the lag-m products, no demeaning), and
#     L = min(16, n div 10).
#   - West: s2_W = RSS/(n-K) + sum_{j=1..LW} 2 (1 - j/(LW+1))/n sum_t e_t e_t-j with
#     LW = n div 5, and SE_i = sqrt(s2_W [(X'X)^-1]_ii); printed only for lists without
#     lags.
# Two cross-checks against statsmodels where the definitions meet, asserted here:
#   - With X a column of ones, X'GX = sum_t sum_s a_|t-s| = sum e^2 + 2 sum_m
#     (1 - m/(L+1)) sum_t e_t e_t-m, which is statsmodels' HAC middle matrix with the
#     Bartlett kernel, maxlags = L and use_correction=False (no n/(n-K) factor): the
#     Newey-West variance equals statsmodels' HAC variance exactly in that case.
#   - With n < 5 the West window is empty and the West errors are statsmodels' OLS
#     standard errors.
#   - West with X a column of ones: statsmodels' HAC variance with maxlags = LW starts
#     from RSS/n^2 where West starts from RSS/((n-K) n); adding RSS/n (1/(n-K) - 1/n)
#     to it gives the West variance. With L = 0 (n < 20) the Newey-West covariance is
#     g_0 (X'X)^-1 = (n-K)/n times statsmodels' non-robust covariance.
# The program forms W1 S and W2 W1 with a product that leaves out any term with a factor
# outside [1.0E-13, 1.0E16] in magnitude. In these cases such factors are rounding
# residue (off-diagonal elements of about 1e-17 where W1 S is a multiple of the
# identity); the script asserts that leaving them out changes V by less than 1e-12
# relative, so the plain matrix products serve as reference.
#
# Three-step correction: a first step y on CNST and x over its sample (coefficients c,
# residuals u, stored as a variable), a second step dy on CNST, dx and u(-1) (alpha =
# coefficient of u(-1), residuals e), then e regressed on z_j(t) = -alpha x_j(t-1) over
# the second sample: d = the third-step coefficients, ADJ = c + d, SE_j = sqrt(R
# [(Z'Z)^-1]_jj / (n - K1)) with R its residual sum of squares, T = ADJ / SE.
import numpy as np
import statsmodels.api as sm
from scipy.linalg import toeplitz

from regression_nw_macro import DATA, column, num


def product_leaving_out(A, B):
    keep = lambda m: np.where((np.abs(m) >= 1.0e-13) & (np.abs(m) <= 1.0e16), m, 0.0)
    return keep(A) @ keep(B)


def part_newey_west(X, e):
    n = len(e)
    L = min(16, n // 10)
    g = np.array([e[m:] @ e[:n - m] / (n - m) for m in range(L + 1)])
    a = np.array([g[0]] + [(1.0 - m / (L + 1)) * g[m] for m in range(1, L + 1)])
    G = toeplitz(np.concatenate([a, np.zeros(n - L - 1)]))
    XtXi = np.linalg.inv(X.T @ X)
    S = X.T @ G @ X
    V = XtXi @ S @ XtXi
    V_left_out = product_leaving_out(product_leaving_out(XtXi, S), XtXi)
    assert np.allclose(V, V_left_out, rtol=1e-12, atol=0)
    return L, V


def part_west(X, e, rss):
    n, k = X.shape
    LW = n // 5
    s2 = rss / (n - k)
    for j in range(1, LW + 1):
        s2 += 2.0 * (1.0 - j / (LW + 1)) / n * (e[j:] @ e[:n - j])
    return LW, s2, np.sqrt(s2 * np.diag(np.linalg.inv(X.T @ X)))


ROBUST_CASES = [
    # name, dependent, regressors, first, last
    ("n9", "TBILRATE", ["CNST:0", "INFL:0"], 10, 18),
    ("n4", "TBILRATE", ["CNST:0", "INFL:0"], 30, 33),
    ("n100", "TBILRATE", ["CNST:0", "INFL:0", "UNEMP:0"], 21, 120),
    ("n159", "TBILRATE", ["CNST:0", "INFL:0", "UNEMP:0"], 42, 200),
    ("n160", "TBILRATE", ["CNST:0", "INFL:0", "UNEMP:0"], 41, 200),
    ("lagged", "TBILRATE", ["CNST:0", "TBILRATE:-1", "INFL:0"], 21, 120),
    ("mean", "INFL", ["CNST:0"], 31, 200),
    # the equation of tests/fixtures/regression/golden_report.txt
    ("golden", "REALCONS", ["CNST:0", "REALCONS:-1", "REALDPI:0", "REALDPI:-1", "INFL:-2"], 5, 196),
]

for name, dep, regs, first, last in ROBUST_CASES:
    y = DATA[dep][first - 1:last]
    X = np.column_stack([column(r, first, last) for r in regs])
    res = sm.OLS(y, X).fit()
    n, k = X.shape
    e = res.resid
    L, V = part_newey_west(X, e)
    print("case", name, dep, first, last, " ".join(regs))
    print("coef", num(res.params))
    print("nw_lags", L)
    print("nw_se", num(np.sqrt(np.diag(V))))
    static = all(r.endswith(":0") for r in regs)
    if static:
        LW, s2w, west = part_west(X, e, res.ssr)
        print("west_lags", LW)
        print("west_se", num(west))
        if LW == 0:  # no autocovariance term: the OLS standard errors
            assert np.allclose(west, res.bse, rtol=1e-12, atol=0)
    if L == 0:
        cross = res.cov_params() * (n - k) / n
        assert np.allclose(V, cross, rtol=1e-10, atol=0)
    if k == 1:
        hac = sm.OLS(y, X).fit(cov_type="HAC", cov_kwds={"maxlags": L, "kernel": "bartlett",
                                                         "use_correction": False})
        assert np.allclose(V, hac.cov_params(), rtol=1e-10, atol=0)
        print("statsmodels_hac_se", num(hac.bse))
        hac_w = sm.OLS(y, X).fit(cov_type="HAC", cov_kwds={"maxlags": LW, "kernel": "bartlett",
                                                           "use_correction": False})
        west_var = hac_w.cov_params()[0, 0] + res.ssr / n * (1.0 / (n - k) - 1.0 / n)
        assert np.isclose(west_var, west[0] ** 2, rtol=1e-10, atol=0)
        print("statsmodels_west_se", num(np.sqrt(west_var)))
    print("end")

# The three-step correction.
FIRST = ("TBILRATE", ["CNST:0", "INFL:0"], 11, 200)
SECOND_FIRST = 12
dy_all = np.diff(DATA["TBILRATE"])  # dy_all[t - 2] = y(t) - y(t-1), t = 2..
dx_all = np.diff(DATA["INFL"])

dep, regs, f1, l1 = FIRST
X1 = np.column_stack([column(r, f1, l1) for r in regs])
step1 = sm.OLS(DATA[dep][f1 - 1:l1], X1).fit()
u = np.full(len(DATA[dep]), np.nan)
u[f1 - 1:l1] = step1.resid

t = np.arange(SECOND_FIRST, l1 + 1)
X2 = np.column_stack([np.ones(len(t)), dx_all[t - 2], u[t - 2]])
step2 = sm.OLS(dy_all[t - 2], X2).fit()
alpha = step2.params[-1]
e = step2.resid

Z = -alpha * np.column_stack([column(r, SECOND_FIRST - 1, l1 - 1) for r in regs])
step3 = sm.OLS(e, Z).fit()
n, k1 = Z.shape
R = step3.ssr
se = np.sqrt(R * np.diag(np.linalg.inv(Z.T @ Z)) / (n - k1))
adj = step1.params + step3.params
print("three_step", dep, f1, l1, "DTB", SECOND_FIRST, l1, " ".join(regs))
print("first_coef", num(step1.params))
print("second_coef", num(step2.params))
print("correction", num(step3.params))
print("adjusted", num(adj))
print("se", num(se))
print("t", num(adj / se))
print("end")
