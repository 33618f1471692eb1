// Argument checks and failure reports shared by the matrix routines. Internal to
// src/matrix: the modules call the routines, never these.
#pragma once

#include <string>
#include <string_view>

#include "core/abandon.hpp"
#include "core/array.hpp"
#include "core/session.hpp"

namespace velta::matrix_detail {

// Abandons the command with a message window titled `title`.
[[noreturn]] void abandon(std::string_view title, std::string_view line);

// A size that is negative, beyond the leading dimension, or beyond the caller's array
// would read or write outside the caller's storage: the command is abandoned instead.
[[noreturn]] void bad_size(std::string_view routine);

// The rows x cols block of `arr` at leading dimension ld, after checking that it lies in
// the caller's array. `arr` is the view of the caller's whole array; ld must be its own.
template <class T>
Mat1<T> block(std::string_view routine, Mat1<T> arr, long rows, long cols, long ld) {
    if (rows < 0 || cols < 0 || rows > ld || ld != arr.ld() || rows > arr.rows() ||
        cols > arr.cols())
        bad_size(routine);
    return Mat1<T>(arr.data(), rows, cols, ld);
}

// The first n elements of v, after checking that v has them.
template <class T>
Vec1<T> head(std::string_view routine, Vec1<T> v, long n) {
    if (n < 0 || n > v.size()) bad_size(routine);
    return Vec1<T>(v.data(), n);
}

// " SINGULAR MATRIX", then the n x n matrix row by row, each row one free-format output.
// It goes to the results file; with no results file open, to the output file, so that it
// is not lost.
void write_singular_report(Session& s, Mat1<const double> a);

// LU_BACKSUB's substitution without its checks: a (n x n) and b (n entries) already
// checked, perm as a successful LU_DECOMP left it.
void lu_backsub(Mat1<const double> a, int n, Vec1<const int> perm, Vec1<double> b);

}  // namespace velta::matrix_detail
