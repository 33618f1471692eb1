# Reference values for the Phillips and Dickey-Fuller unit-root tests
# (tests/regression/unit_root_reference_test.cpp), on series of the quarterly data set
# tests/fixtures/regression/macro.dat (observation 1 = 1959Q1), with urca and by hand.
# Run once from this directory:
#     Rscript unit_root.R > unit_root_R.txt
#
# The tested series y(NS..NF) is a data column over the sample with its last value
# replaced by the mean of y(NS+1..NF-1) (printed as "last", %.17g, so the test can set
# the same value). Why: the Phillips sums take Syy over y(NS+1)..y(NF-1) about the mean
# of y(NS+1)..y(NF); urca sums over y(NS+1)..y(NF) about the same mean. With the last
# value at that mean the missing term is zero and the two agree.
#
# What is compared, T = NF - NS differences, lag window L = T %/% 10, Bartlett weights
# 1 - j/(L+1), autocovariances divided by T:
#   - urca_z_alpha: ur.pp(y, type="Z-alpha", model="constant", use.lag=T %/% 10): the
#     regression of y(t) on a constant and y(t-1) has the residuals of the regression of
#     the differences, and alpha - 1 = b; its Z-alpha is the report's Z(ALPHA HAT).
#   - urca_df_t: ur.df(y, type="drift", lags=P)@teststat[1], the t ratio of the lagged
#     level in the regression of the differences on a constant, the lagged level and P
#     lagged differences over the last T - P observations (P = 0: the Dickey-Fuller t).
#   - hand: the four Z statistics as the report defines them, written out here:
#       s0 = sum e^2 / T, sL = s0 + 2/T sum_j w_j sum_t e(t) e(t-j),
#       Syy = sum over t = NS+2..NF of (y(t-1) - ybar)^2, Sm = Syy / T^2,
#       Z(alpha) = T b - (sL - s0) / (2 Sm),
#       Z(t) = sqrt(Syy) b / sqrt(sL) - (sL - s0) / (2 sqrt(Sm) sqrt(sL)),
#     with e the demeaned differences for Z(alpha), Z(t) and the residuals of the
#     Dickey-Fuller regression for Z(alpha hat), Z(t hat). No reference defines Z(t) so:
#     urca's Z-tau uses the regression's t ratio (sqrt(s0/sL) t) in the first term.
suppressPackageStartupMessages(library(urca))

read_sequential <- function(path) {
  lines <- readLines(path)
  series <- list()
  i <- 1
  while (i <= length(lines)) {
    head <- lines[i]
    name <- trimws(substr(head, 6, 13))
    dates <- as.integer(strsplit(trimws(substr(head, 14, 40)), " +")[[1]])
    first <- dates[2]; last <- dates[3]
    n <- (last %/% 100 - first %/% 100) * 4 + last %% 100 - first %% 100 + 1
    values <- numeric(0)
    i <- i + 1
    while (length(values) < n) {
      values <- c(values, as.numeric(strsplit(trimws(lines[i]), " +")[[1]]))
      i <- i + 1
    }
    series[[name]] <- values
  }
  series
}

DATA <- read_sequential("../fixtures/regression/macro.dat")

num <- function(v) paste(sprintf("%.17g", v), collapse = " ")

long_run <- function(e, L) {
  T <- length(e)
  s0 <- sum(e^2) / T
  sL <- s0
  for (j in seq_len(L)) sL <- sL + 2 / T * (1 - j / (L + 1)) * sum(e[(j + 1):T] * e[1:(T - j)])
  c(s0, sL)
}

by_hand <- function(y) {
  T <- length(y) - 1
  L <- T %/% 10
  dy <- diff(y)
  lag <- y[1:T]
  fit <- lm(dy ~ lag)
  a <- unname(coef(fit)[1]); b <- unname(coef(fit)[2])
  df_t <- summary(fit)$coefficients[2, 3]
  ybar <- mean(y[2:(T + 1)])
  Syy <- sum((y[2:T] - ybar)^2)
  Sm <- Syy / T^2
  z <- function(v) c(T * b - (v[2] - v[1]) / (2 * Sm),
                     sqrt(Syy) * b / sqrt(v[2]) - (v[2] - v[1]) / (2 * sqrt(Sm) * sqrt(v[2])))
  first <- z(long_run(dy - mean(dy), L))
  second <- z(long_run(dy - b * lag - a, L))
  c(first, second, df_t)
}

# name, column, NS, NF (observations)
CASES <- list(
  list("tbill", "TBILRATE", 11, 180),
  list("short", "INFL", 40, 53),
  list("window29", "UNEMP", 1, 30),
  list("window30", "UNEMP", 1, 31)
)

for (c in CASES) {
  ns <- c[[3]]; nf <- c[[4]]
  y <- DATA[[c[[2]]]][ns:nf]
  T <- length(y) - 1
  y[T + 1] <- mean(y[2:T])
  cat("case", c[[1]], c[[2]], ns, nf, "\n")
  cat("last", num(y[T + 1]), "\n")
  cat("hand", num(by_hand(y)), "\n")
  cat("urca_z_alpha", num(ur.pp(y, type = "Z-alpha", model = "constant", use.lag = T %/% 10)@teststat), "\n")
  for (p in c(0, 1, 2, 4)) {
    if (T - p > p + 2) cat(sprintf("urca_df_t%d", p), num(ur.df(y, type = "drift", lags = p)@teststat[1]), "\n")
  }
  cat("end\n")
}
