# A second reference for the state-space filter where the model is univariate: R's
# KalmanLike (package stats) on the Nile local level model (Z = T = W = 1, Q = q).
# Run once from this directory:
#     Rscript statespace_kalmanlike.R > statespace_kalmanlike.txt
#
# What makes the two comparable:
#   - the filter starts from a(NS-1) = 1 with covariance 1.0E6: KalmanLike transforms a
#     by T and takes Pn = T 1.0E6 T' + Q as the first predicted covariance;
#   - the likelihood counts t0 = NS + M + 4 .. NF: a first KalmanLike over the M + 4
#     burn-in observations with update = TRUE gives the filtered moments, from which a
#     second call over t0..NF starts (its Pn = T P T' + Q);
#   - KalmanLike concentrates the scale and returns Lik = 0.5 (log s2 + sum log F_t / n),
#     so the objective F = 1/2 sum log F_t + (n / 2)(1 + log s2) is n Lik + n / 2;
#   - the optimum: F minimised over q by optimize (Brent).
lines <- readLines("../fixtures/tvp/nile.dat")
nile <- as.numeric(unlist(strsplit(trimws(lines[-1]), " +")))

objective <- function(y, q) {
  T <- matrix(1); V <- matrix(q)
  mod <- list(T = T, Z = 1, h = 1, V = V, a = 1, P = matrix(1e6), Pn = T %*% matrix(1e6) %*% t(T) + V)
  burn <- 1 + 4
  r1 <- KalmanLike(y[1:burn], mod, nit = 0L, update = TRUE)
  m2 <- attr(r1, "mod")
  m2$Pn <- m2$T %*% m2$P %*% t(m2$T) + m2$V
  r2 <- KalmanLike(y[(burn + 1):length(y)], m2, nit = 0L)
  n <- length(y) - burn
  c(F = n * r2$Lik + n / 2, s2 = r2$s2)
}

num <- function(v) formatC(v, digits = 17, format = "g")
r <- objective(nile, 0.5)
cat("fixed 0.5", num(r["F"]), num(r["s2"]), "\n")
o <- optimize(function(q) objective(nile, q)["F"], c(1e-4, 10), tol = 1e-12)
r <- objective(nile, o$minimum)
cat("optimum", num(o$minimum), num(r["F"]), num(r["s2"]), "\n")
