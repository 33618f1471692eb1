# GARCH(1,1) with a mean, fitted by R's fGarch to the DEM/GBP returns that the package
# ships (dem2gbp, 1974 observations). Writes the data as a sequential data file
# tests/fixtures/garch/dem2gbp.dat (variable DEM2GBP, monthly from 1900M1 so that every
# date code is six digits) and the estimates and one-step variances fit@h.t to
# garch_m_fgarch.txt. Run once from tests/reference:  Rscript garch_m_fgarch.R
#
# Comparable case: the GARCH-M filter with DELTA = 0, the standard model and the
# constant alone is this model, with c0 = omega, c1 = beta1, c2 = alpha1 and the mean
# coefficient mu; its prediction-error variances F(t) are fGarch's h.t. The two start
# the recursion differently (fGarch from the sample variance of the errors), so they
# agree only once the start has died away (beta1^t below rounding).
suppressMessages(library(fGarch))
data(dem2gbp)
y <- as.numeric(dem2gbp[, 1])
n <- length(y)

date_code <- function(t) { k <- t - 1; (1900 + k %/% 12) * 100 + k %% 12 + 1 }
fix <- file("../fixtures/garch/dem2gbp.dat", "wb")
writeLines(sprintf("%5d%-8s%3d%7d%7d", 1L, "DEM2GBP", 0L, date_code(1), date_code(n)), fix, sep = "\n")
for (i in seq(1, n, by = 3)) {
  v <- y[i:min(i + 2, n)]
  writeLines(paste0(sprintf("%25s", sprintf("%.17g", v)), collapse = ""), fix, sep = "\n")
}
close(fix)

fit <- garchFit(~ garch(1, 1), data = y, include.mean = TRUE, cond.dist = "norm", trace = FALSE)
cf <- coef(fit)
out <- file("garch_m_fgarch.txt", "wb")
writeLines(sprintf("COEF %.17g %.17g %.17g %.17g", cf["mu"], cf["omega"], cf["alpha1"], cf["beta1"]), out, sep = "\n")
writeLines(sprintf("H %d %.17g", seq_len(n), fit@h.t), out, sep = "\n")
close(out)
