# Writes series as a sequential data file of the program, for the example generators
# beside it: per series a header record (number I5, name A8, flag I3 = 0, first and
# last date code I7), then the values five to a record, each rounded to six decimals,
# so that every reader of the file sees the same numbers.


def date_code(t, first_year, frequency):
    """The date code (YYYYPP) of observation t = 1, 2, ... from the first period of
    first_year, with `frequency` periods a year."""
    k = t - 1
    return (first_year + k // frequency) * 100 + k % frequency + 1


def write(name, series, first_year, frequency):
    with open(name, "w", newline="\n") as f:
        for k, (var, values) in enumerate(series.items(), start=1):
            last = date_code(len(values), first_year, frequency)
            f.write("%5d%-8s%3d%7d%7d\n" % (k, var, 0, date_code(1, first_year, frequency), last))
            for i in range(0, len(values), 5):
                f.write("".join("%14.6f" % v for v in values[i:i + 5]) + "\n")
