#!/usr/bin/python3
# Reference system matrices of a state-space model (tests/statespace/loaders_test.cpp),
# built with numpy from the set-up files and data of tests/fixtures/statespace/system/.
# Run once from this directory:
#     /usr/bin/python3 statespace_system.py > statespace_system.txt
#
# The model, read here with a parser of its own:
#   y(t) = Z(t) a(t) + D x(t) + e(t),  a(t) = T a(t-1) + R x(t) + u(t)
# Each matrix file holds its rows (values separated by blanks or commas; a row may
# span lines, and the rest of the line where a row ends is ignored), a header whose
# columns 1-4 give the count of elements to be maximized, one "row col" line each, and
# for Z and X a second header and lines of row (cols 1-4), col (5-8), variable (9-16).
# Free parameters are numbered over the files in the order D, T, R, Q, W, Z, X and
# within a file in list order; a variable element takes the data of period t, after
# the parameters (so an element in both lists ends with the data).
#
# Two parameter vectors are applied: P1(i) = 0.1 i + 0.05 and P2(i) = -0.3 i + 1.0,
# i = 1..NPAR. Output, one line each:
#   npar N
#   par i NAME start          (NAME as "T. 1x 1", with '_' for blanks)
#   p k i value               (vector k = 1, 2)
#   mat k t LETTER rows cols values...   (row by row)
import os
import re

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DIR = os.path.join(HERE, "..", "fixtures", "statespace", "system")
ORDER = ["D", "T", "R", "Q", "W", "Z", "X"]
PERIODS = [1, 3, 7, 12]


def lines_of(name, directory):
    with open(os.path.join(directory, name)) as f:
        return [line.rstrip("\r\n") for line in f]


def tokens(line):
    return [t for t in re.split(r"[ ,\t]+", line) if t]


def read_numbers(lines, pos, count):
    """count numbers starting at line pos, spanning lines; returns (values, next line).
    A row of no values (NX = 0) is one line."""
    if count == 0:
        return [], pos + 1
    values = []
    while len(values) < count:
        values += [float(t) for t in tokens(lines[pos])]
        pos += 1
    return values[:count], pos


def dims(letter, n, m, nx):
    return {"Z": (n, m), "D": (n, nx), "T": (m, m), "R": (m, nx),
            "Q": (m, m), "W": (n, n), "X": (nx, 1)}[letter]


def read_matrix(letter, n, m, nx, directory):
    lines = lines_of(letter + ".KAL", directory)
    rows, cols = dims(letter, n, m, nx)
    mat = np.zeros((rows, cols))
    pos = 0
    for i in range(rows):
        vals, pos = read_numbers(lines, pos, cols)
        mat[i, :] = vals
    count = int(lines[pos][:4]); pos += 1
    maxed = []
    for _ in range(count):
        r, c = (int(v) for v in tokens(lines[pos])[:2]); pos += 1
        maxed.append((r, c))
    variables = []
    if letter in "ZX":
        count = int(lines[pos][:4]); pos += 1
        for _ in range(count):
            line = lines[pos].ljust(16); pos += 1
            variables.append((int(line[0:4]), int(line[4:8]), line[8:16].rstrip()))
    return mat, maxed, variables


def read_setup(directory, names):
    """The set-up of `directory` and its data.txt (observation, then the variables
    `names`): the observed series' names, the matrix files by letter (read_matrix) and
    the data by period, CNST included."""
    set_lines = lines_of("SET.KAL", directory)
    n, m, nx = (int(v) for v in tokens(set_lines[1])[:3])
    data = {}
    with open(os.path.join(directory, "data.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            t, *vals = line.split()
            data[int(t)] = dict(zip(names, (float(v) for v in vals)))
    for t in data:
        data[t]["CNST"] = 1.0
    observed = [set_lines[2 + i][:8].rstrip() for i in range(n)]
    files = {L: read_matrix(L, n, m, nx, directory) for L in ORDER}
    return observed, files, data


def free_elements(files):
    """(LETTER, row, col, start value) of each free parameter, in their numbering."""
    return [(L, r, c, files[L][0][r - 1, c - 1]) for L in ORDER for r, c in files[L][1]]


def matrices_at(files, P, values):
    """The matrices of one period by letter, in ORDER: the free elements from P, then the
    variable elements from the period's data `values`."""
    out, idx = {}, 0
    for L in ORDER:
        mat, maxed, variables = files[L]
        mat = mat.copy()
        for r, c in maxed:
            mat[r - 1, c - 1] = P[idx]
            idx += 1
        for r, c, name in variables:
            mat[r - 1, c - 1] = values[name]
        out[L] = mat
    return out


def main():
    observed, files, data = read_setup(DIR, ["Y1", "Y2", "ZV", "XV"])
    params = free_elements(files)
    print("npar", len(params))
    for i, (L, r, c, v) in enumerate(params, 1):
        print("par", i, f"{L}.{r:2d}x{c:2d}".replace(" ", "_"), repr(float(v)))

    vectors = [[0.1 * i + 0.05 for i in range(1, len(params) + 1)],
               [-0.3 * i + 1.0 for i in range(1, len(params) + 1)]]
    for k, P in enumerate(vectors, 1):
        for i, v in enumerate(P, 1):
            print("p", k, i, repr(v))
        for t in PERIODS:
            for L, mat in matrices_at(files, P, data[t]).items():
                print("mat", k, t, L, mat.shape[0], mat.shape[1],
                      " ".join(repr(float(v)) for v in mat.reshape(-1)))
            y = np.array([[data[t][name]] for name in observed])
            print("mat", k, t, "Y", y.shape[0], 1, " ".join(repr(float(v)) for v in y.reshape(-1)))


if __name__ == "__main__":
    main()
