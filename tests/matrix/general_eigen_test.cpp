// Eigenvalues of a general matrix: balancing, Hessenberg reduction and the bounded
// double-shift QR iteration.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "matrix/variants.hpp"
#include "matrix_fixture.hpp"

namespace velta {
namespace {

using matrix_test::Inf;
using matrix_test::mat;
using matrix_test::MatrixSession;
using matrix_test::NaN;
using matrix_test::same_bits;

// The calculator's call sequence on a copy in a 15 x 15 array.
struct Eigen {
    bool found;
    Array1<double> wr, wi;
};
Eigen eigenvalues(MatrixSession& f, Array2<double> a, int n) {
    Eigen e{false, Array1<double>(15, -9.0), Array1<double>(15, -9.0)};
    calculator_matrix::BALANCE_MATRIX(f.s, a.view(), n, 15);
    calculator_matrix::HESSENBERG_REDUCE(f.s, a.view(), n, 15);
    e.found = calculator_matrix::HESSENBERG_QR_EIGEN(f.s, a.view(), n, 15, e.wr.view(), e.wi.view());
    return e;
}

TEST(MatrixGeneralEigen, EdgeCases) {
    struct Case {
        const char* name;
        Array2<double> a;
        std::vector<double> wr, wi;
        double tol;  // 0: exact
    };
    const double third = 2.0 * M_PI / 3.0;
    const Case cases[] = {
        {"1 x 1", mat({{-2.5}}, 15, 15), {-2.5}, {0}, 0},
        {"symmetric 2 x 2", mat({{2, 1}, {1, 2}}, 15, 15), {3, 1}, {0, 0}, 0},
        {"rotation", mat({{0, -1}, {1, 0}}, 15, 15), {0, 0}, {-1, 1}, 0},
        {"upper triangular", mat({{1, 5, -2, 3}, {0, -4, 7, 1}, {0, 0, 9, 2}, {0, 0, 0, 0.5}}, 15, 15),
         {1, -4, 9, 0.5}, {0, 0, 0, 0}, 0},
        // The cyclic permutation: the cube roots of unity, reached through the
        // exceptional shifts.
        {"cyclic permutation", mat({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, 15, 15),
         {std::cos(third), std::cos(third), 1}, {-std::sin(third), std::sin(third), 0}, 1e-14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        const int n = static_cast<int>(c.wr.size());
        Eigen e = eigenvalues(f, c.a, n);
        EXPECT_TRUE(e.found);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(e.wr(i), c.wr[static_cast<std::size_t>(i - 1)], c.tol) << i;
            EXPECT_NEAR(e.wi(i), c.wi[static_cast<std::size_t>(i - 1)], c.tol) << i;
        }
        EXPECT_EQ(e.wr(n + 1), -9.0);
    }
}

TEST(MatrixGeneralEigen, BalancingScalesByPowersOfTwoOnly) {
    MatrixSession f;
    // Row 1 (or column 1) has no off-diagonal element: row and column 1 are left alone;
    // the other rows are balanced already.
    for (const auto& m : {mat({{1, 1, 0}, {0, 2, 1}, {0, 1, 3}}, 15, 15),
                          mat({{1, 0, 0}, {1, 2, 1}, {0, 1, 3}}, 15, 15)}) {
        Array2<double> a = m;
        calculator_matrix::BALANCE_MATRIX(f.s, a.view(), 3, 15);
        EXPECT_TRUE(same_bits(a, m));
    }
    // An unbalanced pair: row 1 scaled by 1/128 and column 1 by 128, diagonal kept.
    {
        Array2<double> a = mat({{1, 100}, {0.01, 1}}, 15, 15);
        calculator_matrix::BALANCE_MATRIX(f.s, a.view(), 2, 15);
        EXPECT_EQ(a(1, 2), 100.0 / 128.0);
        EXPECT_EQ(a(2, 1), 0.01 * 128.0);
        EXPECT_EQ(a(1, 1), 1.0);
        EXPECT_EQ(a(2, 2), 1.0);
    }
}

TEST(MatrixGeneralEigen, HessenbergReduction) {
    MatrixSession f;
    // N = 2 is already Hessenberg: unchanged.
    {
        Array2<double> a = mat({{1, 2}, {3, 4}}, 15, 15);
        const Array2<double> a0 = a;
        calculator_matrix::HESSENBERG_REDUCE(f.s, a.view(), 2, 15);
        EXPECT_TRUE(same_bits(a, a0));
    }
    // The largest element of the column pivots (row 3 here) and the trace is kept.
    {
        Array2<double> a = mat({{1, 2, 3}, {1, 5, 6}, {4, 8, 9}}, 15, 15);
        calculator_matrix::HESSENBERG_REDUCE(f.s, a.view(), 3, 15);
        EXPECT_EQ(a(2, 1), 4.0);
        EXPECT_EQ(a(3, 1), 0.25);  // the multiplier stays below the subdiagonal
        EXPECT_NEAR(a(1, 1) + a(2, 2) + a(3, 3), 15.0, 1e-13);
    }
}

TEST(MatrixGeneralEigen, NonFiniteInputEndsAndMarksTheRootsNotFound) {
    struct Case {
        const char* name;
        Array2<double> a;
        bool found;
    };
    const Case cases[] = {
        {"NaN", mat({{1, 2, 3, 4}, {5, NaN, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}, 15, 15), false},
        // An infinite diagonal element splits off as an infinite root.
        {"infinity on the diagonal", mat({{1, 2, 3, 4}, {5, Inf, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}, 15, 15),
         true},
        // An infinite column sum would keep the balancing halving for ever.
        {"infinity in a column", mat({{1, 2, 3, 4}, {Inf, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}, 15, 15),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        const auto start = std::chrono::steady_clock::now();
        Eigen e = eigenvalues(f, c.a, 4);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(e.found, c.found);
        if (!e.found) {
            for (int i = 1; i <= 4; ++i) {
                EXPECT_TRUE(std::isnan(e.wr(i)) && std::isnan(e.wi(i))) << i;
            }
        }
        EXPECT_EQ(e.wr(5), -9.0);
    }
    // A NaN that keeps every block from splitting: the search gives up.
    MatrixSession f;
    Array2<double> h(15, 15, NaN);
    Array1<double> wr(15, -9.0), wi(15, -9.0);
    EXPECT_FALSE(calculator_matrix::HESSENBERG_QR_EIGEN(f.s, h.view(), 5, 15, wr.view(), wi.view()));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::isnan(wr(i)) && std::isnan(wi(i)));
}

}  // namespace
}  // namespace velta
