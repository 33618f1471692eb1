# Expected values of the Johansen analysis on the Danish money-demand data (Johansen
# and Juselius, 1990), computed with R's urca package: ca.jo(type = "trace",
# spec = "longrun"). Output: johansen_urca.txt, read by
# tests/regression/johansen_reference_test.cpp. Run from the repository root:
#   Rscript tests/reference/johansen_urca.R > tests/reference/johansen_urca.txt
#
# What makes the two comparable:
# - Data: docs/examples/denmark.dat itself (10 significant digits, as the program reads
#   it), not urca's own copy; the system is LRM LRY IBO IDE over 1974:1 to 1987:3.
# - Deterministic cases: ecdet = "none" (an unrestricted constant among the short-run
#   regressors) is case 2; ecdet = "const" (the constant restricted to the cointegrating
#   space, appended to the lagged levels) is case 3. ecdet = "trend" has no counterpart;
#   case 1 (no constant at all) has none in urca and is checked against statsmodels
#   (johansen_statsmodels.py).
# - Lag: urca's K is the order of the VAR in levels, the program's maximum lag k: K - 1
#   lagged differences, and with spec = "longrun" the levels at lag K, as the program's
#   R1. Both lose the first K observations: T = 55 - K.
# - season = 4 gives urca's centred quarterly dummies (1 - 1/4 in their quarter, -1/4
#   elsewhere, the first three quarters); the test builds the same three series and
#   gives them as exogenous variables. Where they enter the short-run list does not
#   change the residuals.
# - Trace statistics: urca prints the asymptotic -T sum ln(1 - lambda). The program's
#   small-sample column is that times (T - n k)/T, n the VAR variables without the
#   restricted constant; it is formed here from urca's statistic.
# - Cholesky shift: the program factors SKK + delta I (see run() below). Each system is
#   written twice: "variant urca", ca.jo's own results, which the program meets to a
#   few parts in a million, and "variant shifted", the same eigenproblem solved here
#   from urca's residuals with that shift, which it meets to rounding.
# - Vectors: urca's V is normalised to 1 in the first element, the program's to -1: the
#   program's normalised vector is -V. urca's Vorg is scaled so that Vorg' SKK Vorg = I,
#   as the program's raw vectors B; their signs are arbitrary. ALPHA is S0K Vorg with
#   S0K = R0' RK / T from urca's residuals (the program prints -S0K B: equal up to the
#   sign of each column). Wald: W(i) = T P(i,i) / (S00(i,i) - P(i,i)), P = alpha alpha',
#   for the r largest vectors.
library(urca)

read_sequential <- function(path) {
  lines <- readLines(path)
  header <- grepl("^ *[0-9]+[A-Za-z]", lines)
  names <- trimws(substr(lines[header], 6, 13))
  starts <- which(header)
  ends <- c(starts[-1] - 1, length(lines))
  series <- lapply(seq_along(starts), function(i) {
    as.numeric(unlist(strsplit(trimws(lines[(starts[i] + 1):ends[i]]), " +")))
  })
  setNames(as.data.frame(series), names)
}

data <- read_sequential("docs/examples/denmark.dat")
x <- as.matrix(data[, c("LRM", "LRY", "IBO", "IDE")])
n <- ncol(x)

line <- function(label, values) cat(label, sprintf("%.17g", values), "\n")

# One block of the output file: the statistics of one variant of one system.
emit <- function(variant, case, K, season, T, lambda, trace, normalised, alpha, S00) {
  nk <- length(lambda)
  cat("case", case, "k", K, "season", season, "T", T, "nk", nk, "variant", variant, "\n")
  line("lambda", lambda)
  line("trace", trace)
  line("small", trace * (T - n * K) / T)
  for (v in 1:nk) line(paste("normalised", v), normalised[, v])
  for (v in 1:nk) line(paste("alpha", v), alpha[, v])
  for (r in 1:n) {
    P <- alpha[, 1:r, drop = FALSE] %*% t(alpha[, 1:r, drop = FALSE])
    line(paste("wald", r), T * diag(P) / (diag(S00) - diag(P)))
  }
}

run <- function(case, ecdet, K, season) {
  fit <- if (season == 0) {
    ca.jo(x, type = "trace", ecdet = ecdet, K = K, spec = "longrun")
  } else {
    ca.jo(x, type = "trace", ecdet = ecdet, K = K, spec = "longrun", season = season)
  }
  T <- nrow(fit@Z0)
  S00 <- crossprod(fit@R0) / T
  S0K <- crossprod(fit@R0, fit@RK) / T
  SKK <- crossprod(fit@RK) / T
  emit("urca", case, K, season, T, fit@lambda, rev(as.vector(fit@teststat)), -fit@V, S0K %*% fit@Vorg, S00)

  # The same eigenproblem from urca's residuals with the Cholesky factor of
  # SKK + delta I, delta = 1.5 (nk + 1) 2^-44 max(0, max SKK(i,i)): the shift by which
  # the program factors SKK. It moves the results by up to a few parts in a million
  # where SKK is nearly singular (case 3: the levels against the constant); with it
  # the two agree to rounding.
  nk <- ncol(SKK)
  delta <- 1.5 * (nk + 1) * 2^-44 * max(0, diag(SKK))
  Cinv <- solve(t(chol(SKK + delta * diag(nk))))
  e <- eigen(Cinv %*% t(S0K) %*% solve(S00) %*% S0K %*% t(Cinv), symmetric = TRUE)
  Vorg <- t(Cinv) %*% e$vectors
  trace <- sapply(0:(n - 1), function(r) -T * sum(log(1 - e$values[(r + 1):nk])))
  emit("shifted", case, K, season, T, e$values, trace, -sweep(Vorg, 2, Vorg[1, ], "/"), S0K %*% Vorg, S00)
}

# The restriction B = H phi with H the first three columns of the identity (no IDE in
# the cointegrating vectors), solved from urca's residuals of case 2, K = 2, as the
# program does: the eigenproblem of H'SK0 S00^-1 S0K H against H'SKK H, with the shift.
restricted <- function() {
  fit <- ca.jo(x, type = "trace", ecdet = "none", K = 2, spec = "longrun")
  T <- nrow(fit@Z0)
  S00 <- crossprod(fit@R0) / T
  S0K <- crossprod(fit@R0, fit@RK) / T
  SKK <- crossprod(fit@RK) / T
  H <- diag(n)[, 1:3]
  SKKr <- t(H) %*% SKK %*% H
  s <- ncol(H)
  delta <- 1.5 * (s + 1) * 2^-44 * max(0, diag(SKKr))
  Cinv <- solve(t(chol(SKKr + delta * diag(s))))
  e <- eigen(Cinv %*% t(H) %*% t(S0K) %*% solve(S00) %*% S0K %*% H %*% t(Cinv), symmetric = TRUE)
  B <- H %*% t(Cinv) %*% e$vectors
  cat("case 2 k 2 season 0 T", T, "nk", n, "variant restricted", "\n")
  line("lambda", e$values)
  line("trace", sapply(0:(s - 1), function(r) -T * sum(log(1 - e$values[(r + 1):s]))))
  for (v in 1:s) line(paste("normalised", v), -B[, v] / B[1, v])
}

run(2, "none", 2, 0)
restricted()
run(3, "const", 2, 0)
run(2, "none", 3, 4)
run(3, "const", 2, 4)
