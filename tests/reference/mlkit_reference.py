#!/usr/bin/python3
# Reference values for the maximum-likelihood kit (tests/mlkit/reference_test.cpp),
# computed with numpy, scipy and statsmodels. Run once from this directory:
#     /usr/bin/python3 mlkit_reference.py > mlkit_reference.txt
#
# Each line: kind, case name, ':', values (repr of the doubles).
#
#   bracket NAME : xa xb xc fa fb fc funcalls
#       scipy.optimize.bracket(f, xa=0, xb=1, grow_limit=100). The kit's bracketing is
#       the same downhill search with golden steps and parabolic extrapolation; its
#       golden ratio is the single-precision 1.618034 widened (scipy: 1.618034), its
#       TINY 1.0E-20 (scipy: 1.0E-21), so abscissae agree to about 1e-8.
#   brent NAME : xmin fmin
#       scipy.optimize.brent(f, brack=(xa, xb, xc), tol=1e-4) on that bracket. scipy's
#       absolute floor is 1e-11 (the kit's ZEPS 1.0E-10) and it stops on < where the kit
#       stops on <=, so the two minima agree to the tolerance, not to the bit.
#   bfgs NAME : x... fun
#       scipy.optimize.minimize(method="BFGS") with its own gradient by differences and
#       default tolerances; its minimum, not its iterates, is compared.
#   hess3 NAME : x... then the Hessian row by row, then its inverse row by row
#       statsmodels.tools.numdiff.approx_hess3 at x (its own steps), inverted by numpy.
#   acf NAME : n r_1..r_16
#   boxpierce NAME : BP_1..BP_16
#   ljungbox NAME : LB_1..LB_16
#       statsmodels acf(x, adjusted=True, fft=False, qstat=True, nlags=16): r_k is the
#       autocovariance with divisor n - k over the variance with divisor n, both about
#       the mean of the stretch, which is the kit's r_k. Ljung-Box is statsmodels'
#       qstat; Box-Pierce is n times the cumulative sum of r_k^2 of the same r_k.
#   moments NAME DIVISOR : mean sdev skew curt bj sum
#       DIVISOR "n" or "n-1" is the divisor of the variance. With d = 0 or 1,
#       sdev = numpy std(ddof=d); the kit's SKEW = S3 / (n sdev^3) is scipy's biased
#       skewness times ((n - d) / n)^1.5, and its CURT = S4 / (n var^2) - 3 is scipy's
#       biased Pearson kurtosis times ((n - d) / n)^2, minus 3; BJ = n (SKEW^2/6 +
#       CURT^2/24).
#
# Series of the acf and moments lines: built by the same IEEE double operations on both
# sides (integers, one division, an AR(1) recursion), so both see the same values:
#     e(t) = ((t * 7919) mod 2003) / 2003 - 0.5,  t = 1..400
#     AR(t) = 0.6 AR(t-1) + e(t), AR(0) = 0
# The stretch is observations FIRST..LAST of that array (1-based), as in the case name.
import numpy as np
from scipy import optimize, stats
from statsmodels.tools.numdiff import approx_hess3
from statsmodels.tsa.stattools import acf


def num(values):
    return " ".join(repr(float(v)) for v in values)


def line(kind, name, values):
    print(kind, name, ":", num(values))


# ---- line search ------------------------------------------------------------------

LINE_FUNCTIONS = {
    "parabola": lambda x: (x - 1.0) * (x - 1.0),
    "reversed": lambda x: (x + 1.0) * (x + 1.0),
    "asymmetric": lambda x: np.exp(0.5 * x) - 4.0 * x,
    "narrow_valley": lambda x: -1.0 / ((x - 3.0) * (x - 3.0) + 0.01),
    "far": lambda x: (x - 40.0) * (x - 40.0),
}

for name, f in LINE_FUNCTIONS.items():
    xa, xb, xc, fa, fb, fc, calls = optimize.bracket(f, xa=0.0, xb=1.0, grow_limit=100.0)
    line("bracket", name, [xa, xb, xc, fa, fb, fc, calls])
    xmin, fmin, _, _ = optimize.brent(f, brack=(xa, xb, xc), tol=1e-4, full_output=True)
    line("brent", name, [xmin, fmin])

# ---- minimiser --------------------------------------------------------------------


def rosenbrock(x):
    return sum(100.0 * (x[i + 1] - x[i] ** 2) ** 2 + (1.0 - x[i]) ** 2 for i in range(len(x) - 1))


A = np.array([[4.0, 1.0, 0.0], [1.0, 3.0, 1.0], [0.0, 1.0, 2.0]])


def quadratic(x):
    return 0.5 * x @ A @ x


for name, f, x0 in [
    ("rosenbrock2", rosenbrock, [-1.2, 1.0]),
    ("rosenbrock4", rosenbrock, [-1.2, 1.0, -1.2, 1.0]),
    ("quadratic", quadratic, [1.0, -2.0, 3.0]),
]:
    r = optimize.minimize(f, np.array(x0), method="BFGS")
    assert r.success, name
    line("bfgs", name, list(r.x) + [r.fun])

# ---- Hessian ----------------------------------------------------------------------


def smooth3(p):
    a, b, c = p
    return np.exp(0.3 * a) + a * a * b * b + np.sin(c) * b + c ** 4 / 12.0 + np.log(1.0 + b * b)


x = np.array([0.7, -1.2, 2.5])
H = approx_hess3(x, smooth3)
line("hess3", "smooth3", list(x) + list(H.ravel()) + list(np.linalg.inv(H).ravel()))

# ---- residual summaries -------------------------------------------------------------

e = np.array([((t * 7919) % 2003) / 2003.0 - 0.5 for t in range(1, 401)])
ar = np.zeros(400)
prev = 0.0
for t in range(400):
    prev = 0.6 * prev + e[t]
    ar[t] = prev
SERIES = {"E": e, "AR": ar}

for sname, first, last in [("AR", 101, 300), ("E", 1, 400), ("AR", 7, 23)]:
    x = SERIES[sname][first - 1:last]
    n = len(x)
    name = f"{sname}_{first}_{last}"
    r, q, _ = acf(x, adjusted=True, fft=False, qstat=True, nlags=16)
    line("acf", name, [n] + list(r[1:]))
    line("boxpierce", name, n * np.cumsum(r[1:] ** 2))
    line("ljungbox", name, q)
    for divisor, d in [("n", 0), ("n-1", 1)]:
        sdev = np.std(x, ddof=d)
        skew = stats.skew(x, bias=True) * ((n - d) / n) ** 1.5
        curt = stats.kurtosis(x, fisher=False, bias=True) * ((n - d) / n) ** 2 - 3.0
        bj = n * (skew * skew / 6.0 + curt * curt / 24.0)
        print("moments", name, divisor, ":", num([np.mean(x), sdev, skew, curt, bj, np.sum(x)]))
