// Shifted Cholesky factorisation and the cyclic Jacobi eigenproblem.
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/variants.hpp"
#include "matrix_fixture.hpp"

namespace velta {
namespace {

using matrix_test::mat;
using matrix_test::MatrixSession;
using matrix_test::NaN;
using matrix_test::same_bits;

// A hexadecimal literal for 2 to the power -44; the expected Cholesky diagonal shifts below are
// written in multiples of it.
constexpr double ETA = 0x1p-44;

TEST(MatrixCholesky, ShiftedFactor) {
    MatrixSession f;
    // (4): sqrt(4 (1 + 3 eta)), a hair above 2.
    {
        Array2<double> a = mat({{4}}, 15, 15);
        Array2<double> l(15, 15, -1.0);
        EXPECT_TRUE(calculator_matrix::CHOLESKY(f.s, a.view(), 1, 15, l.view()));
        EXPECT_EQ(l(1, 1), std::sqrt(4.0 + 12.0 * ETA));
        EXPECT_GT(l(1, 1), 2.0);
        // Only the n x n block of L is written.
        EXPECT_EQ(l(2, 1), -1.0);
        EXPECT_EQ(l(1, 2), -1.0);
    }
    // The singular all-ones 2 x 2 factors: the shift 4.5 eta leaves a last pivot of 9 eta.
    {
        Array2<double> a = mat({{1, 1}, {1, 1}}, 15, 15);
        Array2<double> l(15, 15, -1.0);
        EXPECT_TRUE(johansen_matrix::CHOLESKY(f.s, a.view(), 2, 15, l.view()));
        // L(2,1) = 1 / L(1,1), so the last pivot is (1 + 4.5 eta) - 1 / (1 + 4.5 eta), which is
        // about 9 eta. That subtraction cancels almost all digits, hence the relative tolerance of
        // 1e-3.
        EXPECT_EQ(l(1, 1), std::sqrt(1.0 + 4.5 * ETA));
        EXPECT_EQ(l(2, 1), 1.0 / l(1, 1));
        // Within the block, the part of L above the diagonal is set to 0.
        EXPECT_EQ(l(1, 2), 0.0);
        EXPECT_NEAR(l(2, 2) * l(2, 2), 9.0 * ETA, 9.0 * ETA * 1e-3);
        EXPECT_EQ(l(3, 3), -1.0);
    }
    // The factor of a positive definite matrix multiplies back to it (plus the shift).
    {
        Array2<double> a = mat({{4, 2, -2}, {2, 10, 2}, {-2, 2, 6}}, 15, 15);
        Array2<double> l(15, 15, 0.0);
        EXPECT_TRUE(calculator_matrix::CHOLESKY(f.s, a.view(), 3, 15, l.view()));
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                double sum = 0.0;
                for (int k = 1; k <= 3; ++k) sum += l(i, k) * l(j, k);
                // L L' matches A to 1e-11, which takes in the small shift added to the diagonal.
                EXPECT_NEAR(sum, a(i, j), 1e-11);
            }
    }
}

// Each refusal returns false and leaves every element of L bit for bit as it was: indefinite, a
// non-positive diagonal, order 13 (refused although the 15 x 15 array would hold it), order 0, and
// NP below N.
TEST(MatrixCholesky, RefusalsAndFailuresLeaveLAlone) {
    struct Case {
        const char* name;
        Array2<double> a;
        int n, np;
    };
    Array2<double> id13(15, 15, 0.0);
    for (int i = 1; i <= 15; ++i) id13(i, i) = 1.0;
    const Case cases[] = {
        {"indefinite", mat({{1, 2}, {2, 1}}, 15, 15), 2, 15},
        {"diagonal not positive", mat({{0, 1}, {1, -1}}, 15, 15), 2, 15},
        {"order 13", id13, 13, 15},
        {"order 0", id13, 0, 15},
        {"NP below N", mat({{1, 0}, {0, 1}}, 15, 15), 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        Array2<double> l(15, 15, 0.0);
        for (int i = 1; i <= 15; ++i)
            for (int j = 1; j <= 15; ++j) l(i, j) = i * 100 + j;
        const Array2<double> l0 = l;
        EXPECT_FALSE(calculator_matrix::CHOLESKY(f.s, c.a.view(), c.n, c.np, l.view()));
        EXPECT_TRUE(same_bits(l, l0));
    }
}

// Changing entries below the diagonal, even to 1e6 or NaN, leaves L unchanged.
TEST(MatrixCholesky, ReadsOnlyTheUpperTriangle) {
    MatrixSession f;
    Array2<double> a = mat({{4, 1, 0.5}, {1, 3, 0.25}, {0.5, 0.25, 2}}, 15, 15);
    Array2<double> l1(15, 15, 0.0), l2(15, 15, 0.0);
    EXPECT_TRUE(calculator_matrix::CHOLESKY(f.s, a.view(), 3, 15, l1.view()));
    a(2, 1) = 1e6;
    a(3, 2) = NaN;
    EXPECT_TRUE(calculator_matrix::CHOLESKY(f.s, a.view(), 3, 15, l2.view()));
    EXPECT_TRUE(same_bits(l1, l2));
}

TEST(MatrixJacobi, DiagonalAndTwoByTwo) {
    MatrixSession f;
    {
        Array2<double> a = mat({{3, 0, 0}, {0, -1, 0}, {0, 0, 2}}, 15, 15);
        Array1<double> d(15, 0.0);
        Array2<double> v(15, 15, -1.0);
        int nrot = -1;
        EXPECT_TRUE(calculator_matrix::JACOBI_EIGEN(f.s, a.view(), 3, 15, d.view(), v.view(), nrot));
        // A matrix that is already diagonal needs no rotation. d keeps the diagonal in its
        // original order and V is the identity; V(4,4) keeps -1.
        EXPECT_EQ(nrot, 0);
        EXPECT_EQ(d(1), 3.0);
        EXPECT_EQ(d(2), -1.0);
        EXPECT_EQ(d(3), 2.0);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(v(i, j), i == j ? 1.0 : 0.0);
        EXPECT_EQ(v(4, 4), -1.0);
    }
    {
        Array2<double> a = mat({{2, 1}, {1, 2}}, 15, 15);
        Array1<double> d(15, 0.0);
        Array2<double> v(15, 15, -1.0);
        int nrot = -1;
        EXPECT_TRUE(johansen_matrix::JACOBI_EIGEN(f.s, a.view(), 2, 15, d.view(), v.view(), nrot));
        // One rotation suffices for 2 x 2. The eigenvalues come out as 1 then 3, with eigenvectors
        // (h, -h) and (h, h), where h = sqrt(0.5).
        EXPECT_EQ(nrot, 1);
        EXPECT_DOUBLE_EQ(d(1), 1.0);
        EXPECT_DOUBLE_EQ(d(2), 3.0);
        const double h = std::sqrt(0.5);
        EXPECT_NEAR(v(1, 1), h, 1e-15);
        EXPECT_NEAR(v(2, 1), -h, 1e-15);
        EXPECT_NEAR(v(1, 2), h, 1e-15);
        EXPECT_NEAR(v(2, 2), h, 1e-15);
        EXPECT_EQ(a(1, 2), 0.0);  // the upper triangle is consumed
        EXPECT_EQ(a(2, 1), 1.0);  // the lower triangle and diagonal are not touched
        EXPECT_EQ(a(1, 1), 2.0);
        EXPECT_TRUE(f.output().empty());
    }
}

// The strictly lower triangle of odd differs from sym, including a NaN, yet d, V and the rotation
// count are the same bit for bit. The loop below checks that the lower triangle and diagonal of
// the input are not written.
TEST(MatrixJacobi, ReadsOnlyTheUpperTriangle) {
    MatrixSession f;
    Array2<double> sym = mat({{4, 1, -2}, {1, 3, 0.5}, {-2, 0.5, 1}}, 15, 15);
    Array2<double> odd = sym;
    odd(2, 1) = 77;
    odd(3, 1) = NaN;
    odd(3, 2) = -5;
    const Array2<double> odd0 = odd;
    Array1<double> d1(15, 0.0), d2(15, 0.0);
    Array2<double> v1(15, 15, 0.0), v2(15, 15, 0.0);
    int r1 = 0, r2 = 0;
    calculator_matrix::JACOBI_EIGEN(f.s, sym.view(), 3, 15, d1.view(), v1.view(), r1);
    calculator_matrix::JACOBI_EIGEN(f.s, odd.view(), 3, 15, d2.view(), v2.view(), r2);
    EXPECT_TRUE(d1 == d2);
    EXPECT_TRUE(same_bits(v1, v2));
    EXPECT_EQ(r1, r2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= i; ++j) EXPECT_TRUE(same_bits(odd(i, j), odd0(i, j)));
}

TEST(MatrixJacobi, GivingUpAfterFiftySweeps) {
    // A NaN above the diagonal never sums to 0, so the sweeps run out.
    struct Case {
        const MatrixPolicy* policy;
        std::vector<std::string> output;
    };
    const Case cases[] = {
        {&matrix_policy::johansen, {" 50 iterations should never happen"}},
        {&matrix_policy::calculator, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy->module);
        MatrixSession f;
        Array2<double> a = mat({{1, NaN}, {NaN, 2}}, 15, 15);
        Array1<double> d(15, 0.0);
        Array2<double> v(15, 15, 0.0);
        int nrot = -1;
        // Both policies return false and leave nrot at 0. Only the johansen policy writes its
        // record to the output file; neither writes to the results file.
        EXPECT_FALSE(JACOBI_EIGEN(f.s, *c.policy, a.view(), 2, 15, d.view(), v.view(), nrot));
        EXPECT_EQ(nrot, 0);
        EXPECT_EQ(f.output(), c.output);
        EXPECT_TRUE(f.results().empty());
    }
}

}  // namespace
}  // namespace velta
