// The matrix-file reader over the input as a file's records, into a store that already
// holds two matrices. Invariants: no crash or sanitizer report; the matrices held
// before are untouched; the store never holds more than 15 matrices, each of 1..15 rows
// and columns; the count grows by exactly the matrices the reading reports; a reading
// that stops names a record of the file (or one past its end).
#include <cstdint>

#include "fuzz_support.hpp"
#include "matrix/matrix_files.hpp"

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = fuzz::records_of(fuzz::bytes(data, size));
    MatrixStore store;
    Array2<double> a(MAT_MAX, MAT_MAX, 0.0);
    for (int i = 1; i <= MAT_MAX; ++i)
        for (int j = 1; j <= MAT_MAX; ++j) a(i, j) = i * 100.0 + j;
    store.append("KEEP1", a.view(), 3, 2);
    store.append("KEEP2", a.view(), MAT_MAX, MAT_MAX);

    const MatrixFileReading r = read_matrix_records(records, store);

    VELTA_FUZZ_CHECK(store.MAT_COUNT == 2 + r.added);
    VELTA_FUZZ_CHECK(store.MAT_COUNT <= MAT_MAX);
    VELTA_FUZZ_CHECK(store.MAT_NAMES(1) == "KEEP1" && store.MAT_NAMES(2) == "KEEP2");
    VELTA_FUZZ_CHECK(store.rows(1) == 3 && store.cols(1) == 2);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= store.rows(k); ++i)
            for (int j = 1; j <= store.cols(k); ++j) VELTA_FUZZ_CHECK(store.MAT_STORE(k)(i, j) == a(i, j));
    for (int k = 1; k <= store.MAT_COUNT; ++k) {
        VELTA_FUZZ_CHECK(storable_size(store.rows(k)));
        VELTA_FUZZ_CHECK(storable_size(store.cols(k)));
    }
    if (r.end == MatrixFileReading::End::unreadable) {
        VELTA_FUZZ_CHECK(r.record >= 1);
        VELTA_FUZZ_CHECK(r.record <= static_cast<long>(records.size()) + 1);
    }
    return 0;
}
