// The matrix calculator's store: up to 15 named matrices of up to 15 x 15, kept in
// creation order at positions 1..MAT_COUNT without gaps. The calculator, the matrix file
// reader and the entry by hand fill it; nothing else in the program reads it.
#pragma once

#include <string_view>

#include "core/array.hpp"
#include "core/session.hpp"

namespace velta {

// Matrices in the store, and rows and columns of each.
inline constexpr int MAT_MAX = 15;

struct MatrixStore {
    // Slice k: element (i, j) of stored matrix k, leading dimension MAT_MAX. Only
    // (1..rows, 1..columns) belongs to the matrix; the rest is never shown.
    Array1<Array2<double>> MAT_STORE{MAT_MAX, Array2<double>(MAT_MAX, MAT_MAX, 0.0)};
    Array1<VarName> MAT_NAMES{MAT_MAX};
    Array2<int> MAT_DIMS{2, MAT_MAX, 0};  // (1, k) rows, (2, k) columns
    int MAT_COUNT = 0;

    int rows(int k) const { return MAT_DIMS(1, k); }
    int cols(int k) const { return MAT_DIMS(2, k); }
    bool full() const { return MAT_COUNT >= MAT_MAX; }

    // The position of the matrix named `name` (8 characters, case and blanks count),
    // the highest when several share it; 0 when none does. A blank name matches nothing.
    int find(std::string_view name) const;

    // Appends elements (1..rows, 1..cols) of `a` as matrix MAT_COUNT + 1. The caller has
    // checked that the store has room and that the size lies in 1..MAT_MAX.
    void append(std::string_view name, Mat1<const double> a, int rows, int cols);

    // Removes matrix k; those after it move down one position with their whole slices.
    void remove(int k);
};

// Rows or columns of a matrix that the store can hold.
inline bool storable_size(int n) { return n >= 1 && n <= MAT_MAX; }

}  // namespace velta
