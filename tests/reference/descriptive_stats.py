#!/usr/bin/python3
# Reference values for the single-variable and bivariate analyses (tests/descriptive/
# reference_test.cpp), computed with numpy, scipy and statsmodels. Run once from this
# directory:
#     /usr/bin/python3 descriptive_stats.py > descriptive_stats.txt
#
# Data: the quarterly series of tests/fixtures/regression/macro.dat (read from that
# file, so both sides see the same binary values), observations numbered from
# 1 = 1959Q1; and two synthetic series of 2000 observations made from integers only,
# so that both sides build them to the same bits:
#     SYN1(t) = ((t * 7919) mod 2003) / 2003,   SYN2(t) = ((t * 104729) mod 2011) / 2011 + 0.01
#
# Each line: kind, the case (series first last [series first last]), ':', values.
#
# Adjustments that make the two comparable:
#   - Autocorrelations: statsmodels acf(x, adjusted=True, fft=False), i.e. the
#     autocovariance at lag k with divisor N - k over the variance with divisor N, both
#     about the mean of the whole period. Box-Pierce is N times the cumulative sum of
#     r_k^2, recomputed from those r_k (statsmodels' own Box-Pierce uses the unadjusted
#     acf); Ljung-Box is statsmodels q_stat of the same r_k.
#   - The standard error is the standard deviation with divisor N - 1 (numpy ddof=1).
#   - Skewness and kurtosis are scipy's biased estimators (bias=True; kurtosis with
#     fisher=False, so 3 for a normal series); Bera-Jarque is scipy's jarque_bera.
#   - Spectrum: scipy.signal.welch over the first 5M observations (M = N // 5) with the
#     window w(j) = 1 - |(j - (M - 0.5)) / (M + 0.5)|, j = 0..2M-1, segments of 2M,
#     overlap M (four segments), no detrending, one-sided; the first M ordinates
#     (frequencies 0 .. (M-1)/(2M); the Nyquist one is not estimated) divided by their
#     mean. The same ordinates are computed a second way from numpy's FFT of each
#     windowed segment, and the script stops if the two disagree.
#   - t tests: scipy ttest_ind (equal_var True: pooled; False: Welch) and ttest_rel, two
#     sided. F test: the larger sample variance over the smaller, numerator degrees of
#     freedom those of the larger (the second sample's when they are equal), probability
#     2 min(f.sf, f.cdf).
#   - Kolmogorov-Smirnov: D of ks_2samp (which passes every copy of a tied value in
#     both samples before it compares); probability kstwobign.sf(sqrt(n1 n2 / (n1 + n2)) D),
#     the asymptotic distribution without ks_2samp's finite-sample refinements.
#   - Pearson: scipy pearsonr r and p; Fisher's z = arctanh(r).
#   - Spearman: scipy spearmanr rho and p (t with N - 2 degrees of freedom; ties take mean
#     ranks, rho is the correlation of the rank columns). D is the sum of squared
#     differences of scipy rankdata's mean ranks; its expectation and variance with the
#     tie corrections (sf, sg = sum t^3 - t) are E = (n^3 - n)/6 - (sf + sg)/12,
#     V = (n - 1) n^2 (n + 1)^2 / 36 (1 - sf/(n^3 - n)) (1 - sg/(n^3 - n)); zd = (D - E)/sqrt(V)
#     and its two-tailed normal probability 2 norm.sf(|zd|).
#   - Kendall: scipy kendalltau (tau-b) on tie-free pairs only, where tau-b is tau-a and
#     the asymptotic p uses the variance n(n-1)(2n+5)/18 of the score, so
#     z = 3 tau sqrt(n (n - 1)) / sqrt(2 (2n + 5)), p = 2 norm.sf(|z|).
#   - Unit-root lines of the single-variable report (the tests themselves belong to the
#     regression routines): statsmodels adfuller(x, maxlag=P, regression='c',
#     autolag=None) t statistics for P = 0 (the Dickey-Fuller line) and the P the report
#     runs: 1, 2, 4, then 8 when N > 20 and 12 when N > 30.
#   - Probability functions: scipy.special erfc, gammaln and betainc at the arguments
#     listed.
import numpy as np
from scipy import signal, special, stats
from statsmodels.tsa.stattools import acf, adfuller, q_stat


from regression_nw_macro import DATA as MACRO

DATA = dict(MACRO)
T = np.arange(1, 2001)
DATA["SYN1"] = ((T * 7919) % 2003) / 2003.0
DATA["SYN2"] = ((T * 104729) % 2011) / 2011.0 + 0.01


def values(name, first, last):
    return DATA[name][first - 1:last]


def out(kind, case, vals):
    print(kind, " ".join(str(c) for c in case), ":", " ".join(repr(float(v)) for v in vals))


# ---- single-variable analysis ----------------------------------------------------

SINGLE = [
    ("REALGDP", 1, 203),   # N = 203, M = 40: transforms of 80 points
    ("INFL", 5, 128),      # N = 124, M = 24: 48 points
    ("UNEMP", 1, 17),      # N = 17, M = 3: 6 points
    ("TBILRATE", 21, 100),  # N = 80, M = 16: 32 points, a power of two
    ("CPI", 101, 184),     # N = 84, M = 16: the last four observations unused
    ("REALINV", 11, 203),  # N = 193, M = 38: 76 points
    ("REALINV", 100, 119),  # N = 20, M = 4: 8 points; augmented tests up to P = 4
    ("CPI", 1, 21),        # N = 21, M = 4: up to P = 8
    ("TBILRATE", 1, 31),   # N = 31, M = 6: 12 points; up to P = 12
    ("SYN1", 1, 2000),     # N = 2000, M = 400: 800 points
    ("SYN2", 1, 1999),     # N = 1999, M = 399: 798 points
]


def window(M):
    j = np.arange(2 * M)
    return 1.0 - np.abs((j - (M - 0.5)) / (M + 0.5))


def spectrum_welch(x):
    M = len(x) // 5
    _, p = signal.welch(x[:5 * M], fs=1.0, window=window(M), nperseg=2 * M, noverlap=M, detrend=False,
                        return_onesided=True, scaling="density", average="mean")
    p = p[:M]
    return p / p.mean()


def spectrum_fft(x):
    M = len(x) // 5
    w = window(M)
    acc = np.zeros(M)
    for a in range(4):
        z = np.fft.fft(w * x[a * M:a * M + 2 * M])
        per = np.abs(z[:M]) ** 2
        per[1:] *= 2.0
        acc += per
    return acc / acc.mean()


for name, first, last in SINGLE:
    x = values(name, first, last)
    n = len(x)
    case = (name, first, last)
    out("summary", case, [n, x.sum(), x.mean(), x.std(ddof=1)])
    r = acf(x, adjusted=True, fft=False, nlags=16)[1:]
    out("acf", case, r)
    out("boxpierce", case, n * np.cumsum(r ** 2))
    out("ljungbox", case, q_stat(r, n)[0])
    jb = stats.jarque_bera(x)
    out("moments", case, [stats.skew(x, bias=True), stats.kurtosis(x, fisher=False, bias=True), jb.statistic])
    pw, pf = spectrum_welch(x), spectrum_fft(x)
    assert np.allclose(pw, pf, rtol=1e-12, atol=1e-14), name
    out("spectrum", case, pw)
    lags = [0, 1, 2, 4] + ([8] if n > 20 else []) + ([12] if n > 30 else [])
    out("adf", case, [adfuller(x, maxlag=p, regression="c", autolag=None)[0] for p in lags])

# Fewer than 16 observations: the summary block only.
for name, first, last in [("UNEMP", 1, 15)]:
    x = values(name, first, last)
    out("summary", (name, first, last), [len(x), x.sum(), x.mean(), x.std(ddof=1)])

# ---- tests of equal distribution --------------------------------------------------

EQUAL = [
    (("INFL", 5, 104), ("INFL", 105, 203)),          # 100 and 99 observations, ties
    (("TBILRATE", 5, 84), ("INFL", 5, 84)),          # 80 pairs
    (("REALGDP", 1, 203), ("REALDPI", 1, 203)),      # tie-free, paired
    (("UNEMP", 1, 100), ("UNEMP", 101, 203)),        # many ties
    (("REALINV", 1, 3), ("REALINV", 4, 120)),        # F: 2 over 116 degrees of freedom
    (("CPI", 150, 152), ("REALINV", 4, 120)),        # F with the numerator 116 over 2
    (("REALGDP", 199, 201), ("REALINV", 4, 120)),    # F = 1.13 with 116 over 2: twice the
                                                     # upper tail would be 1.17
    (("SYN1", 1, 2000), ("SYN2", 1, 1999)),          # 3997 degrees of freedom
    (("SYN1", 1, 2000), ("SYN2", 1, 2000)),          # paired, 1999 degrees of freedom
]

for a, b in EQUAL:
    x1, x2 = values(*a), values(*b)
    case = a + b
    t = stats.ttest_ind(x1, x2, equal_var=True)
    out("ttest_pooled", case, [t.statistic, t.pvalue])
    t = stats.ttest_ind(x1, x2, equal_var=False)
    out("ttest_welch", case, [t.statistic, t.pvalue])
    if len(x1) == len(x2):
        t = stats.ttest_rel(x1, x2)
        out("ttest_paired", case, [t.statistic, t.pvalue])
    v1, v2 = x1.var(ddof=1), x2.var(ddof=1)
    if v1 <= v2:
        F, d1, d2 = v2 / v1, len(x2) - 1, len(x1) - 1
    else:
        F, d1, d2 = v1 / v2, len(x1) - 1, len(x2) - 1
    out("ftest", case, [F, 2 * min(stats.f.sf(F, d1, d2), stats.f.cdf(F, d1, d2))])
    D = stats.ks_2samp(x1, x2).statistic
    n1, n2 = len(x1), len(x2)
    out("ks", case, [D, stats.kstwobign.sf(np.sqrt(n1 * n2 / (n1 + n2)) * D)])

# ---- tests of association ---------------------------------------------------------

ASSOC = [
    (("REALGDP", 1, 203), ("REALINV", 1, 203), True),
    (("REALDPI", 41, 140), ("CPI", 41, 140), True),
    (("REALINV", 1, 203), ("CPI", 1, 203), True),
    (("TBILRATE", 1, 203), ("UNEMP", 1, 203), False),   # ties in both
    (("INFL", 5, 203), ("TBILRATE", 5, 203), False),
    (("SYN1", 1, 2000), ("SYN2", 1, 2000), True),
]


def tie_sum(x):
    _, counts = np.unique(x, return_counts=True)
    return float(np.sum(counts.astype(float) ** 3 - counts))


for a, b, tie_free in ASSOC:
    x, y = values(*a), values(*b)
    n = len(x)
    case = a + b
    r, p = stats.pearsonr(x, y)
    out("pearson", case, [r, p, np.arctanh(r)])
    rx, ry = stats.rankdata(x), stats.rankdata(y)
    D = float(np.sum((rx - ry) ** 2))
    sf, sg = tie_sum(x), tie_sum(y)
    en3n = float(n) ** 3 - n
    E = en3n / 6 - (sf + sg) / 12
    V = (n - 1) * n ** 2 * (n + 1) ** 2 / 36 * (1 - sf / en3n) * (1 - sg / en3n)
    zd = (D - E) / np.sqrt(V)
    rho, prho = stats.spearmanr(x, y)
    out("spearman", case, [D, zd, 2 * stats.norm.sf(abs(zd)), rho, prho])
    if tie_free:
        tau, ptau = stats.kendalltau(x, y, variant="b", method="asymptotic")
        z = 3 * tau * np.sqrt(n * (n - 1)) / np.sqrt(2 * (2 * n + 5))
        assert abs(2 * stats.norm.sf(abs(z)) - ptau) <= 1e-12 + 1e-9 * ptau, (a, b)
        out("kendall", case, [tau, z, ptau])

# ---- probability functions --------------------------------------------------------

for x in [0.0, 0.1, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0, -0.5, -1.0, -2.5]:
    out("erfc", (x,), [special.erfc(x)])
for x in [0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 25.0, 50.5, 100.0, 1000.0]:
    out("gammaln", (x,), [special.gammaln(x)])
for a, b, x in [(1.0, 0.5, 0.3), (2.5, 0.5, 0.8), (10.0, 0.5, 0.95), (50.0, 0.5, 0.99), (0.5, 0.5, 0.5),
                (3.0, 7.0, 0.2), (7.0, 3.0, 0.9), (40.0, 1.5, 0.97), (1.5, 40.0, 0.02), (100.0, 0.5, 0.98),
                (58.0, 1.0, 0.9)]:
    out("betainc", (a, b, x), [special.betainc(a, b, x)])
