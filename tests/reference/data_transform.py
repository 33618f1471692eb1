#!/usr/bin/python3
"""Expected values of the arithmetic transformations over a small fixture, computed
with numpy, independently of VELTA. Run: /usr/bin/python3 data_transform.py > data_transform.txt

Fixture (six observations):
  V1 = 2.5, 0, -3, missing, 1.0E-15, 1.0E-16
  V2 = 0.5, -2, 1.0E-16, 7, missing, 4
The rules written out here, as the program defines them:
  - TINY is 1.0E-15 in single precision widened to double (1.0000000036274937E-15);
  - ADD and SUBTRACT add CONST only when |CONST| > TINY; MULTIPLY and DIVIDE use 1 in
    place of a CONST with |CONST| <= TINY; DIVIDE gives 0.0 where |V2| <= TINY;
  - LOG is missing where V1 < TINY; every result is missing where an input is missing;
  - DIFFERENCE is missing at observation 1, LAG k at observations 1..k.
The operations are evaluated left to right in double precision, as written:
  V1 + V2 + c, V1 - V2 + c, V1 * V2 * c, V1 * c / V2.
Output: one line per case, a label, then six values (repr) or M for missing.
"""
import numpy as np

TINY = float(np.float32(1.0e-15))
M = None
V1 = [2.5, 0.0, -3.0, M, 1.0e-15, 1.0e-16]
V2 = [0.5, -2.0, 1.0e-16, 7.0, M, 4.0]


def const(c, zero_like):
    return c if abs(c) > TINY else zero_like


def binary(f, a, b):
    return [M if x is M or y is M else f(x, y) for x, y in zip(a, b)]


def show(label, values):
    print(label, " ".join("M" if v is M else repr(float(v)) for v in values))


def add(c):
    k = const(c, 0.0)
    return binary(lambda x, y: x + y + k, V1, V2)


def sub(c):
    k = const(c, 0.0)
    return binary(lambda x, y: x - y + k, V1, V2)


def mul(c):
    k = const(c, 1.0)
    return binary(lambda x, y: x * y * k, V1, V2)


def div(c):
    k = const(c, 1.0)
    return binary(lambda x, y: x * k / y if abs(y) > TINY else 0.0, V1, V2)


show("ADD_1.5", add(1.5))
show("ADD_1E-16", add(1.0e-16))
show("ADD_1E-15", add(1.0e-15))
show("SUB_-2", sub(-2.0))
show("MUL_0", mul(0.0))
show("MUL_2.5", mul(2.5))
show("DIV_0", div(0.0))
show("DIV_3", div(3.0))
show("LOG", [M if x is M or x < TINY else np.log(np.float64(x)) for x in V1])
show("EXP", [M if x is M else np.exp(np.float64(x)) for x in V1])
show("DIFF", [M] + [M if a is M or b is M else a - b for a, b in zip(V1[1:], V1[:-1])])
show("LAG_1", [M] + V1[:-1])
show("LAG_2", [M, M] + V1[:-2])
