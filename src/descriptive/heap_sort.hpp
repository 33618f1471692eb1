// The in-place ascending heapsort of the bivariate tests, once for both of its forms:
// HEAP_SORT (one array) and HEAP_SORT_PAIRED (a second array carried along).
#pragma once

#include "core/array.hpp"

namespace velta {

// Sorts KEY(1..N) ascending; swap(i, j) exchanges positions i and j of the key and of
// anything carried with it. Fewer than two elements are left as they are.
template <class Swap>
void heap_sort_by(Vec1<const double> key, int N, Swap swap) {
    // Moves the element at `root` down the heap KEY(1..end), always towards the larger
    // child, while it is smaller than that child.
    auto sift_down = [&](int root, int end) {
        for (int child; (child = 2 * root) <= end; root = child) {
            if (child < end && key(child) < key(child + 1)) ++child;
            if (!(key(root) < key(child))) return;
            swap(root, child);
        }
    };
    for (int root = N / 2; root >= 1; --root) sift_down(root, N);
    for (int end = N; end > 1; --end) {
        swap(1, end);  // the largest left goes to the end
        sift_down(1, end - 1);
    }
}

}  // namespace velta
