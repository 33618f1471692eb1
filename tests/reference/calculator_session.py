#!/usr/bin/python3
"""Expected output file of the scripted calculator session
tests/fixtures/matrix/calculator_session.txt, computed with numpy.

Run once from the repository root:
    /usr/bin/python3 tests/reference/calculator_session.py > tests/reference/calculator_session.out

The session types A (3x3, symmetric positive definite), B (3x2) and C (3x3, not
symmetric) by hand, then prints A, makes and prints AB = A.B, AINV = A**(-1), the
determinant of A, L with L L' = A (printed), the eigenvalues and eigenvectors of A and
the eigenvalues of C, and deletes AB. Every number below comes from numpy; the layout is
the report's, written here with this script's own Fortran G and free-format editing.

Adjustments that make the two comparable:
- Cholesky: the program factors A + delta I, delta = 1.5 (n+1) 2**-44 max(A_ii), about
  1e-12 here; invisible at the 5 significant digits printed.
- Symmetric eigenproblem: the program's Jacobi iteration returns the eigenvalues in the
  order of the diagonal elements they grew from, each rotation moving a pair of diagonal
  elements apart. A's diagonal (4, 3, 2) is strictly decreasing and the matrix is
  diagonally dominant, so that order is decreasing: numpy's ascending values are
  reversed. Jacobi starts from the identity and rotates by less than 45 degrees, so each
  eigenvector keeps a positive component on its own diagonal position; numpy's vectors
  get that sign.
- General eigenvalues: the program stores each root at the row where its Hessenberg QR
  iteration split it off. For C the real root splits off at the bottom row and the
  complex pair takes rows 1 and 2, negative imaginary part first; numpy's roots are put
  in that order.
- Products: the program leaves out terms with a factor below 1e-13 or above 1e16 in
  magnitude; no factor here is outside that range.
The eigenvectors are unit vectors printed with 15 significant digits; numpy and the
program each compute their components to about 1e-15, so the small components may differ
in their last digits. The test accepts, for every number, a difference of one unit in the
last printed place or of 1e-14, whichever is larger, and nothing more.
"""

import sys

import numpy as np

A = np.array([[4.0, 1.0, 0.5], [1.0, 3.0, 0.25], [0.5, 0.25, 2.0]])
B = np.array([[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]])
C = np.array([[1.0, 2.0, 0.0], [-2.0, 1.0, 1.0], [0.0, 1.0, 3.0]])


def g_edit(v, w, d, letter="E", exp_digits=0):
    """Fortran Gw.d (Gw.dEe when exp_digits > 0), rounding to nearest from the binary value."""
    n = 4 if exp_digits == 0 else exp_digits + 2
    if v == 0.0:
        return f"{0.0:{w - n}.{d - 1}f}" + " " * n
    mant, e10 = f"{abs(v):.{d - 1}e}".split("e")
    k = int(e10) + 1  # the exponent of the 0.ddd form, after rounding to d digits
    if 0 <= k <= d:
        text = f"{v:{w - n}.{d - k}f}" + " " * n
    else:
        sign = "-" if k < 0 else "+"
        if exp_digits == 0:
            exp = (letter + sign + f"{abs(k):02d}") if abs(k) <= 99 else sign + f"{abs(k):03d}"
        else:
            exp = letter + sign + f"{abs(k):0{exp_digits}d}"
        text = ("-" if v < 0 else "") + "0." + mant.replace(".", "") + exp
        text = text.rjust(w)
    assert len(text) == w, (v, w, d, text)
    return text


def free_records(values):
    """One free-format write of doubles: 25 columns each, records of at most 80 columns
    that begin with a blank."""
    records = [" "]
    for v in values:
        item = g_edit(v, 25, 15, "D", 3)
        if len(records[-1]) + len(item) > 80:
            records.append(" ")
        records[-1] += item
    return records


def g_records(values, per_record, w, d):
    return [" " + "".join(g_edit(v, w, d) for v in values[i:i + per_record])
            for i in range(0, len(values), per_record)]


def name8(name):
    return name.ljust(8)[:8]


def print_matrix(name, m):
    out = [" MATRIX " + name8(name)]
    for row in m:
        out += g_records(list(row), 6, 12, 5)
    return out


def main():
    lines = []
    lines += print_matrix("A", A)
    lines += print_matrix("AB", A @ B)
    lines += print_matrix("AINV", np.linalg.inv(A))
    lines.append(" THE DETERMINATE OF MATRIX " + name8("A") + " IS " + g_edit(np.linalg.det(A), 15, 5))
    lines += print_matrix("L", np.linalg.cholesky(A))

    values, vectors = np.linalg.eigh(A)
    values, vectors = values[::-1], vectors[:, ::-1]
    for j in range(3):
        if vectors[j, j] < 0:
            vectors[:, j] = -vectors[:, j]
    lines.append(" THE EIGENVALUES FOR MATRIX " + name8("A") + " ARE ")
    lines += g_records(list(values), 4, 20, 5)
    lines.append(" THE EIGENVECTORS FOR MATRIX " + name8("A") + " ARE (BY COLUMNS)")
    for row in vectors:
        lines += free_records(list(row))

    roots = np.linalg.eigvals(C)
    pair = sorted((r for r in roots if abs(r.imag) > 0), key=lambda r: r.imag)
    real = [r for r in roots if r.imag == 0]
    assert len(pair) == 2 and len(real) == 1
    lines.append(" THE EIGENVALUES FOR MATRIX " + name8("C") + " ARE ")
    lines.append(" " * 10 + "REAL PART " + " " * 5 + "IMAGINARY PART")
    for r in pair + real:
        lines.append(" " * 5 + g_edit(r.real, 15, 5) + " " * 5 + g_edit(r.imag, 15, 5))

    sys.stdout.buffer.write("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
