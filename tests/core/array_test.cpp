#include <gtest/gtest.h>

#include "core/array.hpp"
#include "core/paths.hpp"
#include "core/session.hpp"

namespace velta {
namespace {

TEST(Array, ColumnMajorOneBasedWithLeadingDimension) {
    Array2<double> a(4, 3);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) a(i, j) = 10 * i + j;
    EXPECT_EQ(a.data()[0], 11);
    EXPECT_EQ(a.data()[1], 21);  // down the column first
    EXPECT_EQ(a.data()[4], 12);
    // A 2x2 leading block viewed with the full leading dimension.
    Mat1<double> b(a.data(), 2, 2, a.ld());
    EXPECT_EQ(b(2, 2), 22);
    EXPECT_EQ(a.view().col(3)(4), 43);
    EXPECT_EQ(a.view().col(2).from(3)(1), 32);
}

}  // namespace
}  // namespace velta
