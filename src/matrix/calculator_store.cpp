/*
 * Keeps the store packed at positions 1..MAT_COUNT: append fills the next free position, and
 * remove shifts the later matrices down.
 */
#include "matrix/calculator_store.hpp"

#include <cassert>
#include <utility>

namespace velta {

int MatrixStore::find(std::string_view name) const {
    const VarName wanted(name);
    if (wanted.blank()) return 0;
    // Scanning downward makes the most recently appended of several same-named matrices the match.
    for (int k = MAT_COUNT; k >= 1; --k)
        if (MAT_NAMES(k) == wanted) return k;
    return 0;
}

void MatrixStore::append(std::string_view name, Mat1<const double> a, int rows, int cols) {
    assert(!full() && storable_size(rows) && storable_size(cols));
    const int k = ++MAT_COUNT;
    Array2<double>& slice = MAT_STORE(k);
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= rows; ++i) slice(i, j) = a(i, j);
    MAT_NAMES(k) = name;
    MAT_DIMS(1, k) = rows;
    MAT_DIMS(2, k) = cols;
}

void MatrixStore::remove(int k) {
    assert(k >= 1 && k <= MAT_COUNT);
    for (int m = k; m < MAT_COUNT; ++m) {
        // Swapping moves whole slices without copying their elements: removing 2 of 4 moves 3 and
        // 4 down one place and leaves the removed slice at 4, beyond the new count.
        std::swap(MAT_STORE(m), MAT_STORE(m + 1));
        MAT_NAMES(m) = MAT_NAMES(m + 1);
        MAT_DIMS(1, m) = MAT_DIMS(1, m + 1);
        MAT_DIMS(2, m) = MAT_DIMS(2, m + 1);
    }
    --MAT_COUNT;
}

}  // namespace velta
