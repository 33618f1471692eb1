// Products and transposes: MPROD's term skipping at its thresholds, the keep-everything
// MPROD_LD, the non-conformable cases by variant, and the blocks each routine touches.
#include <gtest/gtest.h>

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

// The thresholds are checked for exact equality with these double values, not with the nearby
// decimals 1E-13 and 1E16.
TEST(MatrixProduct, ThresholdsOfMprodAndMprodLd) {
    EXPECT_EQ(MPROD_LO, 9.9999998245167E-14);
    EXPECT_EQ(MPROD_HI, 1.0000000272564224E16);
    // (a1, a2) times (b1, b2)': what MPROD and MPROD_LD give.
    struct Case {
        const char* name;
        double a1, a2, b1, b2;
        double mprod;
        double mprod_ld;  // NaN: expect NaN
    };
    // From these cases, MPROD leaves out a term when either factor is NaN, infinite, the missing
    // value, zero, or has magnitude below MPROD_LO or above MPROD_HI. MPROD_LD keeps every term.
    // For "9.9E-14 is left out", MPROD gives 1.0 and MPROD_LD gives 9.9e-14*3 + 1. With "every
    // term left out", MPROD gives 0.0.
    const Case cases[] = {
        {"missing value", 1.0, MISSING_VALUE, 2.0, 3.0, 2.0, 2.0 + MISSING_VALUE * 3.0},
        {"1E-13 is kept", 1e-13, 1.0, 3.0, 1.0, 1e-13 * 3.0 + 1.0, 1e-13 * 3.0 + 1.0},
        {"9.9E-14 is left out", 9.9e-14, 1.0, 3.0, 1.0, 1.0, 9.9e-14 * 3.0 + 1.0},
        {"-9.9E-14 is left out", -9.9e-14, 1.0, 3.0, 1.0, 1.0, -9.9e-14 * 3.0 + 1.0},
        {"equal to the lower threshold", MPROD_LO, 1.0, 3.0, 1.0, MPROD_LO * 3.0 + 1.0,
         MPROD_LO * 3.0 + 1.0},
        {"small factor in B", 2.0, 1.0, 1e-14, 1.0, 1.0, 2.0 * 1e-14 + 1.0},
        {"1E16 is kept", 1e16, 1.0, 0.5, 1.0, 1e16 * 0.5 + 1.0, 1e16 * 0.5 + 1.0},
        {"equal to the upper threshold", MPROD_HI, 1.0, 0.5, 1.0, MPROD_HI * 0.5 + 1.0,
         MPROD_HI * 0.5 + 1.0},
        {"2E16 is left out", 2e16, 1.0, 0.5, 1.0, 1.0, 2e16 * 0.5 + 1.0},
        {"infinity", Inf, 1.0, 2.0, 4.0, 4.0, Inf},
        {"minus infinity", 1.0, 2.0, 3.0, -Inf, 3.0, -Inf},
        {"NaN", NaN, 1.0, 2.0, 4.0, 4.0, NaN},
        {"every term left out", 0.0, NaN, 5.0, 5.0, 0.0, NaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        Array2<double> a = mat({{c.a1, c.a2}}, 3, 3);
        Array2<double> b = mat({{c.b1}, {c.b2}}, 3, 3);
        // C is filled with -1 so a write anywhere outside C(1,1) shows up.
        Array2<double> prod(3, 3, -1.0);
        calculator_matrix::MPROD(f.s, a.view(), 1, 2, b.view(), 2, 1, prod.view(), 3);
        EXPECT_EQ(prod(1, 1), c.mprod);
        EXPECT_EQ(prod(2, 1), -1.0);
        EXPECT_EQ(prod(1, 2), -1.0);

        Array2<double> a1 = mat({{c.a1, c.a2}});
        // The last three arguments of MPROD_LD match the row counts of the A, B and C arrays here
        // (1, 4 and 5).
        Array2<double> b1 = mat({{c.b1}, {c.b2}}, 4, 1);
        Array2<double> full(5, 1, -1.0);
        garch_matrix::MPROD_LD(f.s, a1.view(), 1, 2, b1.view(), 2, 1, full.view(), 1, 4, 5);
        // NaN never compares equal, so it needs its own check.
        if (std::isnan(c.mprod_ld)) {
            EXPECT_TRUE(std::isnan(full(1, 1)));
        } else {
            EXPECT_EQ(full(1, 1), c.mprod_ld);
        }
        EXPECT_EQ(full(2, 1), -1.0);
    }
}

TEST(MatrixProduct, OrderOfTermsAndShape) {
    MatrixSession f;
    // 2 x 3 times 3 x 2 within leading dimension 4.
    Array2<double> a = mat({{1, 2, 3}, {4, 5, 6}}, 4, 4);
    Array2<double> b = mat({{7, 8}, {9, 10}, {11, 12}}, 4, 4);
    Array2<double> c(4, 4, -1.0);
    // C(1,1) = 1*7 + 2*9 + 3*11 = 58 and C(2,2) = 4*8 + 5*10 + 6*12 = 154. Rows 3 to 4 and columns
    // 3 to 4 keep -1.
    regression_matrix::MPROD(f.s, a.view(), 2, 3, b.view(), 3, 2, c.view(), 4);
    EXPECT_TRUE(same_bits(c, mat({{58, 64, -1, -1}, {139, 154, -1, -1}, {-1, -1, -1, -1},
                                  {-1, -1, -1, -1}})));
}

TEST(MatrixProduct, NotConformableByVariant) {
    // The record in the output file starts with a space; the exception's first line is the same
    // text without it (record + 1).
    const char* record = " MATRICIES ARE NOT CONFORMABLE FAILURE IN MPROD";
    Array2<double> a(4, 4, 1.0), b(4, 4, 1.0);
    const Array2<double> c0(4, 4, -3.0);
    // The estimating modules' MPROD: the record in the output file, then abandoned.
    for (const MatrixPolicy* p : {&matrix_policy::regression_setup, &matrix_policy::regression_results,
                                  &matrix_policy::tvp, &matrix_policy::garch}) {
        SCOPED_TRACE(p->module);
        MatrixSession f;
        Array2<double> c = c0;
        bool abandoned = false;
        try {
            // A is 2 x 3 and B is 2 x 2, so the inner dimensions 3 and 2 differ.
            MPROD(f.s, *p, a.view(), 2, 3, b.view(), 2, 2, c.view(), 4);
        } catch (const CommandAbandoned& e) {
            abandoned = true;
            EXPECT_EQ(e.lines.at(0), record + 1);
        }
        EXPECT_TRUE(abandoned);
        // Exactly one record goes to the output file, none to the results file, and C is not
        // touched.
        EXPECT_EQ(f.output(), std::vector<std::string>{record});
        EXPECT_TRUE(f.results().empty());
        EXPECT_TRUE(same_bits(c, c0));
    }
    // The calculator's: C as it was, nothing written, and it goes on.
    {
        MatrixSession f;
        Array2<double> c = c0;
        // The calculator variant reports the mismatch by returning false instead of throwing.
        EXPECT_FALSE(calculator_matrix::MPROD(f.s, a.view(), 2, 3, b.view(), 2, 2, c.view(), 4));
        EXPECT_TRUE(same_bits(c, c0));
        EXPECT_TRUE(f.output().empty());
    }
    // MPROD_LD: abandoned; the message is shown, not written to a file.
    {
        MatrixSession f;
        Array2<double> c = c0;
        EXPECT_THROW(state_space_matrix::MPROD_LD(f.s, a.view(), 2, 3, b.view(), 2, 2, c.view(), 4, 4, 4),
                     CommandAbandoned);
        EXPECT_TRUE(same_bits(c, c0));
        EXPECT_TRUE(f.output().empty());
    }
}

// Sizes beyond what the arrays hold are a separate case: 4 rows in a 3-row A, ld 4 for a 3-row C,
// and 3 columns in a 3 x 2 B. Each throws CommandAbandoned, even from the calculator variant,
// which only returns false for non-conformable shapes. MTRANS into the 3 x 2 array throws as well.
TEST(MatrixProduct, SizesOutsideTheArraysAreRefused) {
    MatrixSession f;
    Array2<double> a(3, 3, 1.0), b(3, 3, 1.0), c(3, 3, 0.0);
    Array2<double> wide(3, 2, 1.0);
    EXPECT_THROW(calculator_matrix::MPROD(f.s, a.view(), 4, 3, b.view(), 3, 3, c.view(), 3),
                 CommandAbandoned);
    EXPECT_THROW(calculator_matrix::MPROD(f.s, a.view(), 3, 3, b.view(), 3, 3, c.view(), 4),
                 CommandAbandoned);
    EXPECT_THROW(calculator_matrix::MPROD(f.s, a.view(), 3, 3, wide.view(), 3, 3, c.view(), 3),
                 CommandAbandoned);
    EXPECT_THROW(garch_matrix::MTRANS(f.s, a.view(), wide.view(), 3, 3, 3, 3), CommandAbandoned);
}

TEST(MatrixProduct, MomentsAndAbt) {
    MatrixSession f;
    // One row (1, 2, 3) with itself over t = 3: 14 / 3, divided, not multiplied.
    Array2<double> r = mat({{1, 2, 3}}, 15, 3);
    Array2<double> s(15, 15, -1.0);
    // S(1,1) is (1 + 4 + 9) / 3, and it must equal 14.0 / 3.0 bit for bit. Cells outside the 1 x 1
    // result keep -1.
    johansen_matrix::MOMENT_ABT(f.s, r.view(), r.view(), 1, 1, 3, s.view(), 15);
    EXPECT_EQ(s(1, 1), 14.0 / 3.0);
    EXPECT_EQ(s(1, 2), -1.0);
    EXPECT_EQ(s(2, 1), -1.0);
    // A divisor t of 0 is refused by abandoning the command.
    EXPECT_THROW(johansen_matrix::MOMENT_ABT(f.s, r.view(), r.view(), 1, 1, 0, s.view(), 15),
                 CommandAbandoned);

    // m x n blocks of A B' / t with different row counts.
    Array2<double> a = mat({{1, 2}, {3, 4}, {5, 6}}, 15, 2);
    Array2<double> b = mat({{1, -1}, {2, 0}}, 15, 2);
    johansen_matrix::MOMENT_ABT(f.s, a.view(), b.view(), 3, 2, 2, s.view(), 15);
    // S(1,1) = (1*1 + 2*(-1)) / 2 = -0.5 and S(3,2) = (5*2 + 6*0) / 2 = 5. B has only 2 rows, so
    // column 3 keeps -1.
    EXPECT_EQ(s(1, 1), -0.5);
    EXPECT_EQ(s(3, 2), 5.0);
    EXPECT_EQ(s(1, 3), -1.0);

    Array2<double> x = mat({{1, 2}, {3, 4}}, 60, 2000);
    Array2<double> c(60, 60, -1.0);
    // MPROD_ABT gives A A' with no division: (1,2)·(1,2) = 5, (1,2)·(3,4) = 11 and (3,4)·(3,4) =
    // 25. C(3,3) keeps -1.
    regression_results_matrix::MPROD_ABT(f.s, x.view(), x.view(), 2, 2, c.view(), 60);
    EXPECT_EQ(c(1, 1), 5.0);
    EXPECT_EQ(c(1, 2), 11.0);
    EXPECT_EQ(c(2, 1), 11.0);
    EXPECT_EQ(c(2, 2), 25.0);
    EXPECT_EQ(c(3, 3), -1.0);
}

TEST(MatrixTranspose, SquareAndRectangular) {
    MatrixSession f;
    // Square form, ld 15 and n 2: only B(1..2, 1..2) changes.
    Array2<double> a(15, 15, 0.0);
    a(1, 1) = 1;
    a(1, 2) = 2;
    a(2, 1) = 3;
    a(2, 2) = 4;
    // a(3,1) lies outside the 2 x 2 block, so 99 must not reach b(1,3).
    a(3, 1) = 99;
    Array2<double> b(15, 15, -1.0);
    calculator_matrix::MTRANS(f.s, a.view(), b.view(), 15, 2);
    Array2<double> expect(15, 15, -1.0);
    expect(1, 1) = 1;
    expect(1, 2) = 3;
    expect(2, 1) = 2;
    expect(2, 2) = 4;
    EXPECT_TRUE(same_bits(b, expect));

    // Rectangular form: a 2 x 3 matrix (lda 4) into a 3 x 2 one (ldb 5).
    Array2<double> r = mat({{1, 2, 3}, {4, 5, 6}}, 4, 3);
    Array2<double> t(5, 2, -1.0);
    // The rectangular form takes rows, columns, lda and ldb. Rows 4 and 5 of T keep -1, and T(j,i)
    // equals R(i,j).
    state_space_matrix::MTRANS(f.s, r.view(), t.view(), 2, 3, 4, 5);
    EXPECT_TRUE(same_bits(t, mat({{1, 4}, {2, 5}, {3, 6}, {-1, -1}, {-1, -1}})));
    EXPECT_EQ(t(3, 1), r(1, 3));
}

}  // namespace
}  // namespace velta
