# Reference values for the recursive estimation (tests/regression/recursive_reference_test.cpp),
# computed with R's strucchange on the quarterly data set of
# tests/fixtures/regression/macro.dat (read from that file, so both sides see the same
# binary values). Run once from this directory:
#     Rscript regression_recursive_strucchange.R > regression_recursive_strucchange.txt
#
# Observations are numbered from 1 = 1959Q1. Each case names its regressors as NAME:LAG
# (lag -1 = the value one quarter back), the estimation sample NS..T1 and the first end
# period T0 of the recursion.
#
# What each line holds, and the adjustments that make it comparable:
#   period T b_1..b_K se_1..se_K rss
#       lm() over NS..T, refitted on each growing sample. The standard errors are lm's,
#       with T - NS + 1 - K degrees of freedom; only periods with at least one degree of
#       freedom are written (at T = NS + K - 1 the fit is exact and lm has no standard
#       error, where the program divides by 1).
#   resid t w cusum cusumsq share chow df
#       w: strucchange::recresid() over NS..T1 with start = T0 - NS + 2 (the first
#          residual is that of T0 + 1).
#       cusum: the program scales the running sum of w by sigma, sigma^2 = the sum of
#          (w - mean w)^2 over n_w - 1 - K (n_w residuals, K regressors: the divisor as
#          defined, kept although the usual one is n_w - 1). strucchange's Rec-CUSUM
#          process (efp, written for T0 = NS + K - 1) is cumsum(w) / (sd(w) sqrt(n_w)),
#          so cusum = process * sqrt(n_w) * sd(w) / sigma; for a later start, where efp
#          does not apply, the same running sum over sigma is formed from w directly.
#       cusumsq: the running sum of w^2 (the table's column); share: that sum over the
#          sum of all w^2 (the CUSUM of squares as graphed, ending at 1).
#       chow: the one-step Chow statistic w(t)^2 / (RSS(t-1) / df), RSS(t-1) the residual
#          sum of squares of lm() over NS..t-1, with the defined degrees of freedom
#          df = (t - NS + 1) - K, kept although the conventional denominator degrees of
#          freedom of that test are (t - 1 - NS + 1) - K. The first residual after
#          T0 = NS + K - 1 has RSS(t-1) = 0 in exact arithmetic: its statistic is written
#          as Inf and not compared.
#
# The instrumental-variable case ("iv", with its endogenous and instrument lists) is
# two-stage least squares refitted on each growing sample with lm.fit(): each
# endogenous regressor on the instruments, then y on the regressors with the fitted
# values in their place. It starts where the first stages have as many observations as
# instruments, T0 = NS + 4 - 1. Its adjustments:
#   - the residuals, their sum of squares RSS(T) and the recursive residuals use the
#     actual regressors with the second-stage coefficients; the standard errors are
#     sqrt(RSS(T) [(Xhat'Xhat)^-1]_ii / (T - NS + 1 - K)), Xhat the second-stage
#     regressors (the structural residual variance with the second stage's inverse);
#   - the recursive residual of t is (y(t) - x(t)'b(t-1)) / sqrt(1 + x(t)'(X'X)^-1 x(t)),
#     X the actual regressors over NS..t-1 (strucchange has no instrumental-variable
#     form of recresid);
#   - the Chow denominators accumulate from RSS(T0) by the squared recursive residuals,
#     as defined (for two-stage least squares that sum is not RSS(t-1)); cusum, cusumsq
#     and share as above.
library(strucchange)

read_sequential <- function(path) {
  lines <- readLines(path)
  series <- list()
  i <- 1
  while (i <= length(lines)) {
    head <- lines[i]
    name <- trimws(substr(head, 6, 13))
    fields <- scan(text = substr(head, 14, 40), quiet = TRUE)
    first <- fields[2]; last <- fields[3]
    n <- (last %/% 100 - first %/% 100) * 4 + (last %% 100) - (first %% 100) + 1
    values <- numeric(0)
    i <- i + 1
    while (length(values) < n) {
      values <- c(values, scan(text = lines[i], quiet = TRUE))
      i <- i + 1
    }
    series[[name]] <- values
  }
  series
}

DATA <- read_sequential("../fixtures/regression/macro.dat")

CASES <- list(
  # name, dependent, regressors, NS, T1, T0
  list("static", "REALCONS", c("CNST:0", "REALDPI:0", "TBILRATE:0"), 101, 200, 103),
  list("dynamic", "REALINV", c("CNST:0", "REALINV:-1", "REALGDP:0", "TBILRATE:-1"), 21, 110, 24),
  list("later", "UNEMP", c("CNST:0", "UNEMP:-1", "INFL:0"), 41, 130, 61)
)

column <- function(entry, first, last) {
  parts <- strsplit(entry, ":")[[1]]
  lag <- as.integer(parts[2])
  t <- first:last
  if (parts[1] == "CNST") return(rep(1, length(t)))
  DATA[[parts[1]]][t + lag]
}

num <- function(v) paste(sprintf("%.17g", v), collapse = " ")

IV_CASES <- list(
  # name, dependent, regressors, NS, T1, T0, endogenous, instruments
  list("iv", "REALCONS", c("CNST:0", "REALDPI:0", "TBILRATE:0"), 101, 200, 104, c("REALDPI"),
       c("CNST", "TBILRATE", "REALGDP", "REALINV"))
)

for (cs in CASES) {
  name <- cs[[1]]; dep <- cs[[2]]; regs <- cs[[3]]; NS <- cs[[4]]; T1 <- cs[[5]]; T0 <- cs[[6]]
  X <- sapply(regs, column, first = NS, last = T1)
  y <- DATA[[dep]][NS:T1]
  K <- ncol(X)
  cat(paste("case", name, dep, NS, T1, T0, paste(regs, collapse = " ")), "\n", sep = "")

  rss_of <- function(T) {
    m <- seq_len(T - NS + 1)
    sum(lm.fit(X[m, , drop = FALSE], y[m])$residuals^2)
  }
  for (T in T0:T1) {
    m <- seq_len(T - NS + 1)
    if (length(m) - K < 1) next
    fit <- lm(y[m] ~ X[m, , drop = FALSE] - 1)
    se <- summary(fit)$coefficients[, 2]
    cat(paste("period", T, num(coef(fit)), num(se), num(sum(residuals(fit)^2))), "\n", sep = "")
  }

  w <- recresid(X, y, start = T0 - NS + 2)
  n_w <- length(w)
  sigma <- sqrt(sum((w - mean(w))^2) / (n_w - 1 - K))
  if (T0 == NS + K - 1) {
    process <- efp(y ~ X - 1, type = "Rec-CUSUM")$process
    cusum <- as.vector(process)[-1] * sqrt(n_w) * sd(w) / sigma
  } else {
    cusum <- cumsum(w) / sigma
  }
  csq <- cumsum(w^2)
  for (k in seq_len(n_w)) {
    t <- T0 + k
    df <- (t - NS + 1) - K
    prev <- rss_of(t - 1)
    chow <- if (t - 1 == NS + K - 1) Inf else w[k]^2 / (prev / df)
    cat(paste("resid", t, num(c(w[k], cusum[k], csq[k], csq[k] / sum(w^2), chow)), df), "\n", sep = "")
  }
  cat("end\n")
}

for (cs in IV_CASES) {
  name <- cs[[1]]; dep <- cs[[2]]; regs <- cs[[3]]; NS <- cs[[4]]; T1 <- cs[[5]]; T0 <- cs[[6]]
  endog <- cs[[7]]; instr <- cs[[8]]
  X <- sapply(regs, column, first = NS, last = T1)
  Z <- sapply(paste0(instr, ":0"), column, first = NS, last = T1)
  y <- DATA[[dep]][NS:T1]
  K <- ncol(X)
  cat(paste("case", name, dep, NS, T1, T0, paste(regs, collapse = " ")), "\n", sep = "")
  cat(paste("endog", paste(endog, collapse = " ")), "\n", sep = "")
  cat(paste("instr", paste(instr, collapse = " ")), "\n", sep = "")

  two_stage <- function(T) {
    m <- seq_len(T - NS + 1)
    Xhat <- X[m, , drop = FALSE]
    for (e in endog) {
      col <- which(regs == paste0(e, ":0"))
      Xhat[, col] <- lm.fit(Z[m, , drop = FALSE], X[m, col])$fitted.values
    }
    b <- lm.fit(Xhat, y[m])$coefficients
    e <- y[m] - X[m, , drop = FALSE] %*% b
    list(b = b, rss = sum(e^2), inv = solve(crossprod(Xhat)))
  }
  w <- numeric(0)
  for (T in T0:T1) {
    fit <- two_stage(T)
    if (T == T0) rss_start <- fit$rss
    df <- T - NS + 1 - K
    if (df >= 1)
      cat(paste("period", T, num(fit$b), num(sqrt(fit$rss * diag(fit$inv) / df)), num(fit$rss)), "\n", sep = "")
    if (T < T1) {
      m <- seq_len(T - NS + 1)
      x <- X[T - NS + 2, ]
      f <- 1 + as.numeric(t(x) %*% solve(crossprod(X[m, , drop = FALSE])) %*% x)
      w <- c(w, (y[T - NS + 2] - sum(x * fit$b)) / sqrt(f))
    }
  }
  n_w <- length(w)
  sigma <- sqrt(sum((w - mean(w))^2) / (n_w - 1 - K))
  cusum <- cumsum(w) / sigma
  csq <- cumsum(w^2)
  R <- rss_start + c(0, csq[-n_w])
  for (k in seq_len(n_w)) {
    t <- T0 + k
    df <- (t - NS + 1) - K
    chow <- if (t - 1 == NS + K - 1) Inf else w[k]^2 / (R[k] / df)
    cat(paste("resid", t, num(c(w[k], cusum[k], csq[k], csq[k] / sum(w^2), chow)), df), "\n", sep = "")
  }
  cat("end\n")
}
