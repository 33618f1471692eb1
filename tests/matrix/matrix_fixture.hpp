// A session for the matrix routine tests, with its output and results files open in a
// fresh temporary directory, and small helpers to build and compare matrices.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/records.hpp"
#include "core/session.hpp"
#include "platform/console/console_kit.hpp"

namespace velta::matrix_test {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct MatrixSession {
    std::istringstream in;
    std::ostringstream out, err;
    ConsoleKit kit{in, out, err, false};
    Session s{kit};
    std::filesystem::path dir;

    MatrixSession() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velta-matrix-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        s.output.open(dir / "velta.out", RecordFile::Mode::write);
        s.results.open(dir / "temp.tmp", RecordFile::Mode::write);
    }
    ~MatrixSession() {
        s.output.close();
        s.results.close();
        std::filesystem::remove_all(dir);
    }
    std::vector<std::string> records(RecordFile& f, const char* name) {
        f.flush();
        return *read_all_records(dir / name);
    }
    std::vector<std::string> output() { return records(s.output, "velta.out"); }
    std::vector<std::string> results() { return records(s.results, "temp.tmp"); }
};

// An ld x cols array filled with `fill`, whose leading block takes the given rows.
inline Array2<double> mat(std::initializer_list<std::initializer_list<double>> rows, long ld = 0,
                          long cols = 0, double fill = 0.0) {
    const long r = static_cast<long>(rows.size());
    const long c = r ? static_cast<long>(rows.begin()->size()) : 0;
    Array2<double> a(ld ? ld : r, cols ? cols : (ld ? ld : c), fill);
    long i = 1;
    for (const auto& row : rows) {
        long j = 1;
        for (double v : row) a(i, j++) = v;
        ++i;
    }
    return a;
}

inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every element of two arrays of one shape is the same bit pattern.
inline bool same_bits(const Array2<double>& a, const Array2<double>& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
    for (long j = 1; j <= a.cols(); ++j)
        for (long i = 1; i <= a.rows(); ++i)
            if (!same_bits(a(i, j), b(i, j))) return false;
    return true;
}

}  // namespace velta::matrix_test
