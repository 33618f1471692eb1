# A second reference for the time-varying parameter regression with a constant design:
# R's KalmanLike (package stats) on the Nile local level model and on a local linear
# trend of REALCONS. Run once from this directory:
#     Rscript tvp_kalmanlike.R > tvp_kalmanlike.txt
#
# What makes the two comparable:
#   - observation NS carries the prior beta = 1, P = 1.0E6 I alone; the filter starts at
#     NS+1 from a = 1 and Pn = T 1e6 I T' + Q (KalmanLike transforms a by T and takes Pn
#     as the first predicted covariance);
#   - the likelihood starts at t1 = NS + NPAR + 3: a first KalmanLike over the NPAR + 2
#     burn-in observations with update = TRUE gives the filtered moments, from which a
#     second call over t1..NF starts (its Pn = T P T' + Q);
#   - KalmanLike concentrates the scale and returns Lik = 0.5 (log s2 + sum log F_t / n),
#     so the objective F = 0.5 (sum log F_t + n log s2) is n Lik;
#   - optima: F minimised over q (in magnitude): one q by optimize (Brent), two by
#     optim's BFGS, then Nelder-Mead.
read_sequential <- function(path, freq) {
  lines <- readLines(path)
  out <- list()
  i <- 1
  while (i <= length(lines)) {
    head <- lines[i]
    name <- trimws(substr(head, 6, 13))
    codes <- as.integer(strsplit(trimws(substr(head, 14, 40)), " +")[[1]])
    first <- codes[2]; last <- codes[3]
    n <- if (freq == 100) last - first + 1 else (last %/% 100 - first %/% 100) * freq + last %% 100 - first %% 100 + 1
    v <- c()
    i <- i + 1
    while (length(v) < n) {
      v <- c(v, as.numeric(strsplit(trimws(lines[i]), " +")[[1]]))
      i <- i + 1
    }
    out[[name]] <- v
  }
  out
}

nile <- read_sequential("../fixtures/tvp/nile.dat", 100)$NILE
macro <- read_sequential("../fixtures/regression/macro.dat", 4)

objective <- function(y, ns, nf, q, trend) {
  m <- length(q)
  T <- diag(m)
  if (trend) T[1, 2] <- 1
  Z <- if (trend) c(1, 0) else rep(1, m)
  V <- diag(abs(q), m)
  burn <- m + 2
  mod <- list(T = T, Z = Z, h = 1, V = V, a = rep(1, m), P = 1e6 * diag(m),
              Pn = T %*% (1e6 * diag(m)) %*% t(T) + V)
  r1 <- KalmanLike(y[(ns + 1):(ns + burn)], mod, nit = 0L, update = TRUE)
  m2 <- attr(r1, "mod")
  m2$Pn <- m2$T %*% m2$P %*% t(m2$T) + m2$V
  t1 <- ns + m + 3
  r2 <- KalmanLike(y[t1:nf], m2, nit = 0L)
  n <- nf - t1 + 1
  c(F = n * r2$Lik, s2 = r2$s2)
}

num <- function(v) formatC(v, digits = 17, format = "g")

show <- function(label, y, ns, nf, q, trend) {
  r <- objective(y, ns, nf, q, trend)
  cat("CASE", label, "\n")
  cat("PARAMS", num(abs(q)), "\n")
  cat("F", num(r[["F"]]), "\n")
  cat("S2", num(r[["s2"]]), "\n")
}

optimum <- function(label, y, ns, nf, q0, trend) {
  f <- function(q) objective(y, ns, nf, q, trend)[["F"]]
  if (length(q0) == 1) {
    par <- optimize(f, c(1e-4, 10), tol = 1e-12)$minimum
  } else {
    o <- optim(q0, f, method = "BFGS", control = list(reltol = 1e-14, maxit = 2000))
    par <- optim(o$par, f, method = "Nelder-Mead", control = list(reltol = 1e-15, maxit = 20000))$par
  }
  show(paste(label, "OPTIMUM"), y, ns, nf, par, trend)
}

show("nile FIXED", nile, 1, 100, 0.1, FALSE)
show("llt FIXED", macro$REALCONS, 1, 203, c(20, 4), TRUE)
optimum("nile", nile, 1, 100, 0.01, FALSE)
optimum("llt", macro$REALCONS, 1, 203, c(20, 4), TRUE)
