# Reference values for the matrix routines' peer comparison (tests/matrix/peer_test.cpp).
# Run once from this directory:  Rscript matrix_peer.R > matrix_peer.txt
# The matrices are built from closed formulas, written here to 17 significant digits, and
# read back by the test, so both sides see the same binary values.
#   solve(A, b)       -> LU_DECOMP + LU_BACKSUB, and MATINV times b
#   det(A)            -> MATDET
#   eigen(A)$values   -> JACOBI_EIGEN (symmetric cases) and BALANCE_MATRIX,
#                        HESSENBERG_REDUCE, HESSENBERG_QR_EIGEN (every case); sorted by
#                        real part, then imaginary part, on both sides
#   t(chol(A))        -> CHOLESKY (positive definite cases); ours factors A + delta I with
#                        delta about 1e-12 of the largest diagonal element, well inside
#                        the test's tolerance.
# Adjustments: none; R's results are unsorted or differently ordered only in eigen(),
# which both sides sort.

num <- function(v) paste(sprintf("%.17g", v), collapse = " ")

emit <- function(name, A, spd) {
  n <- nrow(A)
  b <- cos(seq_len(n))
  cat("case", name, n, "\n")
  cat("A\n")
  for (i in seq_len(n)) cat(num(A[i, ]), "\n")
  cat("b\n", num(b), "\n")
  cat("x\n", num(solve(A, b)), "\n")
  cat("det\n", num(det(A)), "\n")
  ev <- eigen(A, only.values = TRUE)$values
  re <- Re(ev); im <- if (is.complex(ev)) Im(ev) else rep(0, n)
  o <- order(re, im)
  cat("eigen_re\n", num(re[o]), "\n")
  cat("eigen_im\n", num(im[o]), "\n")
  if (spd) {
    L <- t(chol(A))
    cat("chol\n")
    for (i in seq_len(n)) cat(num(L[i, ]), "\n")
  }
  cat("end\n")
  # Conditioning, for the reader of this file; the test ignores comment lines.
  cat("# kappa", format(kappa(A, exact = TRUE), digits = 4), "\n")
}

# A symmetric positive definite matrix: M M' / n + I, M a smooth pattern of sines.
spd <- function(n, a, c) {
  M <- outer(seq_len(n), seq_len(n), function(i, j) sin(a * i * j + c * j * j))
  A <- M %*% t(M) / n + diag(n)
  (A + t(A)) / 2
}

# A general matrix with complex eigenvalue pairs: a rotation-like pattern plus a diagonal.
general <- function(n, a, c) {
  M <- outer(seq_len(n), seq_len(n), function(i, j) cos(a * i * j + c * (i - j)))
  M + diag(seq_len(n) / 2)
}

emit("spd3", spd(3, 0.7, 0.3), TRUE)
emit("gen3", general(3, 0.9, 1.3), FALSE)
emit("gen4", general(4, 0.5, 2.1), FALSE)
emit("spd6", spd(6, 1.1, 0.45), TRUE)
emit("gen7", general(7, 0.37, 1.7), FALSE)
emit("spd9", spd(9, 0.83, 0.21), TRUE)
emit("gen10", general(10, 0.29, 2.3), FALSE)
emit("spd12", spd(12, 0.61, 0.17), TRUE)
emit("gen12", general(12, 0.41, 1.9), FALSE)
