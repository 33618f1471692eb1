// LU decomposition, substitution, inverse and determinant: the edge cases of the
// routines and what each module's variant does with an all-zero row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "matrix/variants.hpp"
#include "matrix_fixture.hpp"

namespace velta {
namespace {

using matrix_test::Inf;
using matrix_test::mat;
using matrix_test::MatrixSession;
using matrix_test::NaN;
using matrix_test::same_bits;

// One row of the LU table: the input matrix, the pivot row expected at each elimination step
// (1-based), the expected parity, and the expected factors.
struct LuCase {
    const char* name;
    Array2<double> a;
    std::vector<int> perm;
    double parity;
    // The factors LU_DECOMP leaves in the array it was given, compared bit for bit, so floored
    // pivots and NaNs must match exactly.
    Array2<double> factors;
};

TEST(MatrixLu, FactorsPermutationAndParity) {
    // The expected factors below put F wherever elimination leaves a zero pivot on the diagonal.
    const double F = PIVOT_FLOOR;
    const LuCase cases[] = {
        // Ties go to the later row; the zero last pivot becomes the floor.
        {"all ones", mat({{1, 1}, {1, 1}}), {2, 2}, -1.0, mat({{1, 1}, {1, F}})},
        {"identity", mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), {1, 2, 3}, 1.0,
         mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})},
        // Every t is 0 in column 1: the pivot row is the last, and the zero pivot floored.
        {"zero first column", mat({{0, 1}, {0, 1}}), {2, 2}, -1.0, mat({{F, 1}, {0, 1}})},
        {"one by one", mat({{5}}), {1}, 1.0, mat({{5}})},
        // Equal scaled candidates 2/4 and 1/2: the later row wins.
        {"scaled tie", mat({{2, 4}, {1, 2}}), {2, 2}, -1.0, mat({{1, 2}, {2, F}})},
        // A NaN never selects a pivot row and a NaN pivot counts as zero.
        {"NaN column", mat({{NaN, 1}, {NaN, 1}}), {1, 2}, 1.0, mat({{F, 1}, {NaN, F}})},
    };
    // Each case runs in its own MatrixSession, so nothing one case writes to the results or output
    // can reach another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        Array2<double> a = c.a;
        const int n = static_cast<int>(a.rows());
        // Filled with -7, a value no step can choose, so an entry LU_DECOMP fails to write shows
        // up as a mismatch.
        Array1<int> perm(n, -7);
        // Starting at 0, which is neither +1 nor -1, proves the routine wrote the parity.
        double parity = 0.0;
        // The calculator variant reports success by its return value; none of these matrices has
        // an all-zero row, so each call must return true.
        EXPECT_TRUE(calculator_matrix::LU_DECOMP(f.s, a.view(), n, n, perm.view(), parity));
        EXPECT_EQ(parity, c.parity);
        // perm is indexed from 1 and c.perm from 0, hence j - 1; for "all ones", perm(1) and
        // perm(2) must both be 2.
        for (int j = 1; j <= n; ++j) EXPECT_EQ(perm(j), c.perm[static_cast<std::size_t>(j - 1)]);
        // same_bits is used instead of == so that the NaN entries of the NaN case can match.
        EXPECT_TRUE(same_bits(a, c.factors));
    }
}

TEST(MatrixLu, BacksubSkipsLeadingZerosAndNaNs) {
    MatrixSession f;
    // (5) with b = (1) gives 0.2.
    {
        Array2<double> a = mat({{5}});
        Array1<int> perm(1, 1);
        Array1<double> b(1, 1.0);
        LU_BACKSUB(f.s, a.view(), 1, 1, perm.view(), b.view());
        EXPECT_EQ(b(1), 0.2);
    }
    // Identity factors, b = (0, 0, 1): the solution is b.
    {
        Array2<double> a = mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        Array1<int> perm(3);
        for (int i = 1; i <= 3; ++i) perm(i) = i;
        Array1<double> b(3, 0.0);
        b(3) = 1.0;
        LU_BACKSUB(f.s, a.view(), 3, 3, perm.view(), b.view());
        EXPECT_EQ(b(1), 0.0);
        EXPECT_EQ(b(2), 0.0);
        EXPECT_EQ(b(3), 1.0);
    }
    // A NaN first sum counts as zero: the forward sums start at row 2 and never read it.
    {
        // Unit lower factor (1 0; 5 1) and b = (NaN, 2): b(2) must stay exactly 2.0, so the 5
        // below the diagonal must never combine with the NaN in b(1), and only b(1) carries the
        // NaN.
        Array2<double> a = mat({{1, 0}, {5, 1}});
        Array1<int> perm(2);
        perm(1) = 1;
        perm(2) = 2;
        Array1<double> b(2);
        b(1) = NaN;
        b(2) = 2.0;
        LU_BACKSUB(f.s, a.view(), 2, 2, perm.view(), b.view());
        EXPECT_TRUE(std::isnan(b(1)));
        EXPECT_EQ(b(2), 2.0);
    }
    // A column of a larger matrix serves as the right-hand side.
    {
        Array2<double> a = mat({{2, 0}, {0, 4}});
        Array1<int> perm(2);
        perm(1) = 1;
        perm(2) = 2;
        // mat places the 2 x 2 values in a 5 x 3 array whose other entries are -1, so column 2 is
        // (8, 6, -1, -1, -1); with order 2 only its first two entries are solved: 8 / 2 = 4 and 6
        // / 4 = 1.5.
        Array2<double> rhs = mat({{9, 8}, {7, 6}}, 5, 3, -1.0);
        LU_BACKSUB(f.s, a.view(), 2, 2, perm.view(), rhs.col(2));
        EXPECT_EQ(rhs(1, 2), 4.0);
        EXPECT_EQ(rhs(2, 2), 1.5);
        // Row 3 of the column lies beyond the order, and column 1 is another column, so both keep
        // their values.
        EXPECT_EQ(rhs(3, 2), -1.0);
        EXPECT_EQ(rhs(1, 1), 9.0);
    }
}

// The 4 x 4 matrix of the all-zero-row cases: its row 3 is zero.
Array2<double> zero_row_matrix() {
    // Only row 3 is zero, and each other row has a nonzero entry.
    return mat({{1, 2, 3, 4}, {0.5, -1, 0.25, 8}, {0, 0, 0, 0}, {1e-3, 7, -2, 1}});
}

// Parses the values of free-format records ("D" exponents allowed).
std::vector<double> free_format_values(const std::vector<std::string>& recs) {
    // Values come back in record order: for the report, that is row 1's four values, then row 2's,
    // and so on.
    std::vector<double> v;
    // Each record is taken by value, so the D-to-E rewrite below leaves the caller's records
    // unchanged.
    for (std::string r : recs) {
        // strtod does not read D exponents, so each D becomes E first: 0.5D+001 then reads as 5.
        for (char& ch : r)
            if (ch == 'D') ch = 'E';
        const char* p = r.c_str();
        char* end = nullptr;
        // strtod skips leading blanks; when it can read no number, end equals p and the record is
        // done, so trailing blanks or text end it quietly.
        for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
            v.push_back(x);
            p = end;
        }
    }
    return v;
}

// The report: " SINGULAR MATRIX", then each of the 4 rows as two records (3 + 1 values).
void expect_singular_report(const std::vector<std::string>& recs, const Array2<double>& a) {
    // One title record plus two records for each of the 4 rows gives 9.
    ASSERT_EQ(recs.size(), 9u);
    EXPECT_EQ(recs[0], " SINGULAR MATRIX");
    for (std::size_t r = 1; r < recs.size(); ++r) {
        // Every data record starts with a blank, and none runs past 80 characters.
        EXPECT_EQ(recs[r][0], ' ');
        EXPECT_LE(recs[r].size(), 80u);
    }
    // The records after the title are parsed together, so the 16 values must come out row by row,
    // 3 + 1 per row.
    const auto values = free_format_values({recs.begin() + 1, recs.end()});
    ASSERT_EQ(values.size(), 16u);
    // Value (i, j) sits at index (i - 1) * 4 + j - 1, so a(2, 3) is at 6; EXPECT_DOUBLE_EQ allows
    // the few units of rounding that printing to text leaves.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>((i - 1) * 4 + j - 1)], a(i, j));
}

// The same zero-row matrix goes through three variants, each in its own session, so the results
// and output can be checked per variant.
TEST(MatrixLu, AllZeroRowByVariant) {
    const Array2<double> original = zero_row_matrix();
    // Calculator: nothing written, nothing changed, parity +1.
    {
        MatrixSession f;
        Array2<double> a = original;
        Array1<int> perm(4, -7);
        double parity = 0.0;
        EXPECT_FALSE(calculator_matrix::LU_DECOMP(f.s, a.view(), 4, 4, perm.view(), parity));
        // Parity was 0 before the call, so this +1 was written even though the decomposition
        // failed.
        EXPECT_EQ(parity, 1.0);
        EXPECT_TRUE(same_bits(a, original));
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(perm(j), -7);
        // The calculator variant writes no report to either stream.
        EXPECT_TRUE(f.results().empty());
        EXPECT_TRUE(f.output().empty());
    }
    // State space: the report in the results file, flag 1, matrix unchanged.
    {
        MatrixSession f;
        Array2<double> a = original;
        Array1<int> perm(4, -7);
        double parity = 0.0;
        // Starting at -1 proves ierr is written; the state-space variant reports failure through
        // ierr, not through a return value.
        int ierr = -1;
        state_space_matrix::LU_DECOMP(f.s, a.view(), 4, 4, perm.view(), parity, ierr);
        EXPECT_EQ(ierr, 1);
        EXPECT_EQ(parity, 1.0);
        EXPECT_TRUE(same_bits(a, original));
        // The printed report holds the unchanged input matrix as its 16 values.
        expect_singular_report(f.results(), original);
        EXPECT_TRUE(f.output().empty());
    }
    // Regression set-up (and every stopping variant): the report, then the command is
    // abandoned with the message; the matrix is as it was passed.
    {
        MatrixSession f;
        Array2<double> a = original;
        Array1<int> perm(4, -7);
        double parity = 0.0;
        // The exception is kept outside the try block so that its title and lines can be checked
        // after the call.
        std::optional<CommandAbandoned> caught;
        try {
            regression_matrix::LU_DECOMP(f.s, a.view(), 4, 4, perm.view(), parity);
        } catch (const CommandAbandoned& e) {
            caught = e;
        }
        ASSERT_TRUE(caught);
        EXPECT_EQ(caught->title, "REGRESSION");
        ASSERT_FALSE(caught->lines.empty());
        EXPECT_EQ(caught->lines[0], "SINGULAR MATRIX");
        // Although the command is abandoned, the array holds the input, not partial factors.
        EXPECT_TRUE(same_bits(a, original));
        // The report reaches the results file before the exception leaves LU_DECOMP.
        expect_singular_report(f.results(), original);
    }
}

// Row 2 holds 0 and a NaN; the test expects it to fail as an all-zero row would, in line with the
// LU table, where a NaN never selects a pivot.
TEST(MatrixLu, ZeroAndNaNRowCountsAsAllZero) {
    MatrixSession f;
    Array2<double> a = mat({{1, 2}, {0, NaN}});
    Array1<int> perm(2, 0);
    double parity = 0.0;
    EXPECT_FALSE(calculator_matrix::LU_DECOMP(f.s, a.view(), 2, 2, perm.view(), parity));
}

TEST(MatrixLu, ReportGoesToOutputWhenNoResultsFileIsOpen) {
    MatrixSession f;
    // With the results file closed, the report goes to the output stream instead.
    f.s.results.close();
    Array2<double> a = zero_row_matrix();
    Array1<int> perm(4, 0);
    double parity = 0.0;
    // The GARCH variant returns false on the zero row rather than abandoning the command.
    EXPECT_FALSE(garch_matrix::LU_DECOMP(f.s, a.view(), 4, 4, perm.view(), parity));
    expect_singular_report(f.output(), zero_row_matrix());
}

TEST(MatrixInverse, DiagonalAndAllOnes) {
    MatrixSession f;
    Array2<double> d = mat({{2, 0}, {0, 3}});
    // Y starts at 9 in every entry, so the bit comparison below shows that every entry of the
    // inverse was written.
    Array2<double> y(2, 2, 9.0);
    EXPECT_TRUE(calculator_matrix::MATINV(f.s, d.view(), y.view(), 2, 2));
    EXPECT_TRUE(same_bits(y, mat({{0.5, 0}, {0, 1.0 / 3.0}})));

    // Order 1 (the GARCH-M smoother's 1 x 1 variances): exactly 1 / A(1,1).
    Array2<double> p = mat({{0.3}});
    Array2<double> g(1, 1, 0.0);
    EXPECT_TRUE(garch_matrix::MATINV(f.s, p.view(), g.view(), 1, 1));
    // For order 1 the result must equal 1.0 / 0.3 to the bit, not merely to rounding.
    EXPECT_EQ(g(1, 1), 1.0 / 0.3);

    // Singular without an all-zero row: no variant complains, elements about 1E20.
    const double big = 1.0 / PIVOT_FLOOR;
    // Every policy gets the same singular matrix; here MATINV takes the policy as an argument
    // rather than through a variant's namespace.
    for (const MatrixPolicy* p : {&matrix_policy::regression_setup, &matrix_policy::tvp,
                                  &matrix_policy::garch, &matrix_policy::state_space,
                                  &matrix_policy::calculator}) {
        SCOPED_TRACE(p->module);
        MatrixSession g;
        Array2<double> ones = mat({{1, 1}, {1, 1}});
        Array2<double> inv(2, 2, 0.0);
        EXPECT_TRUE(MATINV(g.s, *p, ones.view(), inv.view(), 2, 2));
        EXPECT_EQ(inv(1, 1), -big);
        EXPECT_EQ(inv(2, 1), big);
        // Unlike the other three entries, inv(1, 2) is checked to a relative 1e-15 of big rather
        // than bit for bit.
        EXPECT_NEAR(inv(1, 2), big, big * 1e-15);
        EXPECT_EQ(inv(2, 2), -big);
        // A floored pivot is not a failure, so nothing is reported.
        EXPECT_TRUE(g.results().empty());
    }
}

TEST(MatrixInverse, TouchesOnlyItsBlockAndRestoresA) {
    MatrixSession f;
    // With leading dimension 20 and order 3, everything outside the top-left block is NaN, or
    // negative zero at (20, 20), and an == check would miss changes to either.
    Array2<double> a(20, 20, NaN);  // NaN outside the block: must come back bit for bit
    // The block mixes a negative zero, 1e-300 and 1e300, so any scaling or rounding left behind in
    // A would change its bits.
    const double block[3][3] = {{4, -0.0, 1e-300}, {2, 0.1, 7}, {-3, 5, 1e300}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) a(i, j) = block[i - 1][j - 1];
    a(20, 20) = -0.0;
    const Array2<double> a0 = a;
    Array2<double> y(20, 20, 123.25);
    // Leading dimension 20, order 3: MATINV may read and write only the 3 x 3 block.
    EXPECT_TRUE(calculator_matrix::MATINV(f.s, a.view(), y.view(), 20, 3));
    // MATINV must leave A as it found it, bit for bit, including the NaNs and the negative zero.
    EXPECT_TRUE(same_bits(a, a0));
    // Every entry of Y outside the block keeps the 123.25 it started with.
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 20; ++i)
            if (i > 3 || j > 3) {
                EXPECT_EQ(y(i, j), 123.25) << i << "," << j;
            }
    // The block is an inverse: A Y = I to rounding.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            // The product is summed in long double so that the check's own rounding stays well
            // below the 1e-12 tolerance.
            long double sum = 0;
            for (int k = 1; k <= 3; ++k) sum += static_cast<long double>(a(i, k)) * y(k, j);
            EXPECT_NEAR(static_cast<double>(sum), i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
}

TEST(MatrixInverse, AllZeroRowByVariant) {
    // For each variant: whether it abandons the command, whether it writes the report, and what it
    // leaves in Y, either all NaN or the identity.
    struct Case {
        const MatrixPolicy* policy;
        bool abandons;
        bool reports;
        bool nan_block;  // else identity
    };
    const Case cases[] = {
        {&matrix_policy::regression_setup, true, true, false},
        {&matrix_policy::tvp, true, true, false},
        {&matrix_policy::garch, false, true, true},
        {&matrix_policy::state_space, false, true, false},
        {&matrix_policy::calculator, false, false, true},
    };
    const Array2<double> original = zero_row_matrix();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy->module);
        MatrixSession f;
        Array2<double> a = original;
        // Y starts at 5, which is neither NaN, 0 nor 1, so either expected outcome proves that Y
        // was written.
        Array2<double> y(4, 4, 5.0);
        // result starts true, so a false below must come from MATINV.
        bool result = true, abandoned = false;
        try {
            result = MATINV(f.s, *c.policy, a.view(), y.view(), 4, 4);
        } catch (const CommandAbandoned& e) {
            abandoned = true;
            // at(0) throws if the exception carries no lines, which fails the test instead of
            // reading out of range.
            EXPECT_EQ(e.lines.at(0), "SINGULAR MATRIX");
        }
        EXPECT_EQ(abandoned, c.abandons);
        EXPECT_TRUE(same_bits(a, original));
        if (c.reports) {
            expect_singular_report(f.results(), original);
        } else {
            EXPECT_TRUE(f.results().empty());
        }
        // An abandoning variant returns no result and is not expected to fill Y, so there is
        // nothing more to check.
        if (c.abandons) continue;
        EXPECT_FALSE(result);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) {
                if (c.nan_block) {
                    EXPECT_TRUE(std::isnan(y(i, j)));
                } else {
                    EXPECT_EQ(y(i, j), i == j ? 1.0 : 0.0);
                }
            }
    }
}

TEST(MatrixInverse, StateSpaceFlagAndParityInTss) {
    // The expected flag, and the parity that the state-space MATINV leaves in TSS.
    struct Case {
        Array2<double> a;
        int ierr;
        double tss;
    };
    const Case cases[] = {
        {mat({{1, 0}, {0, 1}}), 0, 1.0},
        {mat({{0, 1}, {1, 0}}), 0, -1.0},
        {mat({{0, 0}, {1, 0}}), 1, 1.0},  // failure: the parity was set to +1 first
    };
    // The swap matrix inverts with parity -1; the matrix whose row 1 is zero fails with ierr 1 and
    // TSS 1.0.
    for (const auto& c : cases) {
        MatrixSession f;
        // 42 is neither parity, so each expected TSS shows a write.
        f.s.TSS = 42.0;
        Array2<double> a = c.a;
        Array2<double> y(2, 2, 0.0);
        int ierr = -1;
        state_space_matrix::MATINV(f.s, a.view(), y.view(), 2, 2, ierr);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_EQ(f.s.TSS, c.tss);
    }
    // Other modules leave TSS alone.
    MatrixSession f;
    f.s.TSS = 42.0;
    Array2<double> a = mat({{0, 1}, {1, 0}});
    Array2<double> y(2, 2, 0.0);
    // The same swap matrix through two other variants must leave TSS at 42.
    garch_matrix::MATINV(f.s, a.view(), y.view(), 2, 2);
    tvp_matrix::MATINV(f.s, a.view(), y.view(), 2, 2);
    EXPECT_EQ(f.s.TSS, 42.0);
}

TEST(MatrixInverse, OrderLimits) {
    // For each policy, the highest order accepted and the first refused: 15 for the calculator, 20
    // for regression set-up and 40 for state space; TVP and GARCH refuse 21.
    struct Case {
        const MatrixPolicy* policy;
        int n;
        bool accepted;
    };
    const Case cases[] = {
        {&matrix_policy::calculator, 15, true},       {&matrix_policy::calculator, 16, false},
        {&matrix_policy::regression_setup, 20, true}, {&matrix_policy::regression_setup, 21, false},
        {&matrix_policy::tvp, 21, false},             {&matrix_policy::garch, 21, false},
        {&matrix_policy::state_space, 40, true},      {&matrix_policy::state_space, 41, false},
        {&matrix_policy::calculator, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.policy->module) + " " + std::to_string(c.n));
        MatrixSession f;
        // 45 x 45 arrays with a diagonal of 2 fit every order tried, so only the policy's limit
        // decides; the inverse's diagonal is 0.5.
        Array2<double> a(45, 45, 0.0), y(45, 45, 0.0);
        for (int i = 1; i <= 45; ++i) a(i, i) = 2.0;
        bool abandoned = false;
        try {
            MATINV(f.s, *c.policy, a.view(), y.view(), 45, c.n);
        } catch (const CommandAbandoned& e) {
            abandoned = true;
            EXPECT_EQ(e.lines.at(0), "MATRIX SIZE OUT OF RANGE IN MATINV");
        }
        EXPECT_EQ(abandoned, !c.accepted);
        if (c.accepted) {
            // The last diagonal entry is 0.5 only if the whole order was inverted.
            EXPECT_EQ(y(c.n, c.n), 0.5);
        }
    }
    // An order beyond the leading dimension or the caller's array is refused too.
    MatrixSession f;
    Array2<double> a(3, 3, 1.0), y(3, 3, 0.0);
    // Order 4 exceeds the leading dimension 3.
    EXPECT_THROW(calculator_matrix::MATINV(f.s, a.view(), y.view(), 3, 4), CommandAbandoned);
    // Leading dimension 4 exceeds the 3 rows of the arrays; both calls are refused with
    // CommandAbandoned.
    EXPECT_THROW(calculator_matrix::MATINV(f.s, a.view(), y.view(), 4, 3), CommandAbandoned);
    // Order 0 does nothing.
    EXPECT_TRUE(calculator_matrix::MATINV(f.s, a.view(), y.view(), 3, 0));
    EXPECT_TRUE(same_bits(y, Array2<double>(3, 3, 0.0)));
}

TEST(MatrixInverse, RegressionResultsVariantUsesCallersWorkArrays) {
    MatrixSession f;
    const int ld = 60, n = 25;  // beyond the internal variants' 20: bounded by ld only
    Array2<double> a(ld, ld, 0.0), y(ld, ld, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = i == j ? n + 1.0 : 1.0 / (i + j);
    // Both work arrays are filled with -1, so any entry the routine writes can be told from one it
    // leaves.
    Array1<double> copy(12000, -1.0), scale(2000, -1.0);
    Array1<int> perm(n, 0);
    regression_results_matrix::MATINV(f.s, a.view(), y.view(), ld, n,
                                      Mat1<double>(copy.data(), ld, ld, ld), scale.view(),
                                      perm.view());
    // The copy holds A's block at the caller's leading dimension; nothing beyond it.
    EXPECT_EQ(copy(1), a(1, 1));
    // Column-major at leading dimension 60, element (2, 3) is at 2 + 2 * 60 = 122.
    EXPECT_EQ(copy(2 + (3 - 1) * ld), a(2, 3));
    // copy(26) is row 26 of column 1 and copy(1501) is the first entry of column 26; both lie
    // beyond the 25 x 25 block, so both stay -1.
    EXPECT_EQ(copy(n + 1), -1.0);
    EXPECT_EQ(copy(ld * n + 1), -1.0);
    // The scale vector is written for rows 1 to 25 and no further.
    EXPECT_GT(scale(1), 0.0);
    EXPECT_EQ(scale(n + 1), -1.0);
    for (int i = 1; i <= n; ++i) {
        long double sum = 0;
        // Row i of A times column i of Y: only the diagonal of A Y is checked.
        for (int k = 1; k <= n; ++k) sum += static_cast<long double>(a(i, k)) * y(k, i);
        EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-13);
    }
    // A too small scaling vector is refused rather than overrun.
    Array1<double> short_scale(n - 1, 0.0);
    EXPECT_THROW(regression_results_matrix::MATINV(f.s, a.view(), y.view(), ld, n,
                                                   Mat1<double>(copy.data(), ld, ld, ld),
                                                   short_scale.view(), perm.view()),
                 CommandAbandoned);
}

// The expected determinant per case: for all ones, the parity -1 times the diagonal 1 and F of the
// factors in the LU table; for the zero row with an infinity, 0 * Inf, a NaN, which is checked
// with isnan.
TEST(MatrixDeterminant, Values) {
    struct Case {
        const char* name;
        Array2<double> a;
        double det;
    };
    const Case cases[] = {
        {"diag(2,3)", mat({{2, 0}, {0, 3}}), 6.0},
        {"all ones", mat({{1, 1}, {1, 1}}), -9.999999682655225E-21},
        {"all-zero row, calculator", zero_row_matrix(), 0.0},
        {"zero row with an infinity elsewhere", mat({{Inf, 1}, {0, 0}}), 0.0 * Inf},
        {"order 0", Array2<double>(1, 1, 3.0), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixSession f;
        Array2<double> a = c.a;
        // The "order 0" case passes n = 0 on a 1 x 1 array, so its determinant is the empty
        // product 1; the other cases use the array's row count.
        const int n = std::string(c.name) == "order 0" ? 0 : static_cast<int>(a.rows());
        double det = 99.0;
        calculator_matrix::MATDET(f.s, a.view(), static_cast<int>(a.ld()), n, det);
        if (std::isnan(c.det)) {
            EXPECT_TRUE(std::isnan(det));
        } else {
            EXPECT_EQ(det, c.det);
        }
        // No case writes a report, not even the all-zero row.
        EXPECT_TRUE(f.results().empty());
    }
}

TEST(MatrixDeterminant, LeavesFactorsForTheNextCall) {
    MatrixSession f;
    Array2<double> a = mat({{1, 2}, {3, 4}});
    double first = 0.0, second = 0.0, of_factors = 0.0;
    // MATDET overwrites a with its factors: this first call gives -2 to within 1e-15, and a second
    // call on those factors gives a different value.
    calculator_matrix::MATDET(f.s, a.view(), 2, 2, first);
    EXPECT_NEAR(first, -2.0, 1e-15);
    // A copy of the factors the first call left in a.
    Array2<double> factors = a;
    calculator_matrix::MATDET(f.s, a.view(), 2, 2, second);
    calculator_matrix::MATDET(f.s, factors.view(), 2, 2, of_factors);
    // A second call on a and a call on a fresh copy of the same factors must agree bit for bit.
    EXPECT_EQ(second, of_factors);
    EXPECT_NE(second, first);
}

TEST(MatrixDeterminant, StateSpaceFlag) {
    // An all-zero row: the report, IERR 1, DET as the caller had it.
    {
        MatrixSession f;
        Array2<double> a = zero_row_matrix();
        double det = 7.5;
        int ierr = -1;
        // The zero row leaves det at 7.5, sets ierr to 1 and writes the report.
        state_space_matrix::MATDET(f.s, a.view(), 4, 4, det, ierr);
        EXPECT_EQ(det, 7.5);
        EXPECT_EQ(ierr, 1);
        expect_singular_report(f.results(), zero_row_matrix());
    }
    // N = 0 writes neither.
    {
        MatrixSession f;
        Array2<double> a(2, 2, 1.0);
        double det = 7.5;
        int ierr = -1;
        // With n = 0 neither det nor ierr is written, so both keep their starting values.
        state_space_matrix::MATDET(f.s, a.view(), 2, 0, det, ierr);
        EXPECT_EQ(det, 7.5);
        EXPECT_EQ(ierr, -1);
    }
    // Success: parity times the diagonal, and a flag of 0. It does not write TSS.
    {
        MatrixSession f;
        f.s.TSS = 42.0;
        // mat places the 2 x 2 values in a 40 x 40 array, matching the ld of 40 passed below.
        Array2<double> a = mat({{0, 2}, {3, 0}}, 40, 40);
        double det = 0.0;
        int ierr = -1;
        state_space_matrix::MATDET(f.s, a.view(), 40, 2, det, ierr);
        // One row swap: parity -1 times the diagonal 3 and 2 gives -6.
        EXPECT_EQ(det, -6.0);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(f.s.TSS, 42.0);
    }
}

// One factorisation for both results: det, inverse, TSS and the reports as MATDET then
// MATINV give them, bit for bit.
TEST(MatrixDeterminant, StateSpaceDeterminantAndInverse) {
    // 40 is the highest order the state-space policy accepts; here it is the leading dimension of
    // every array.
    constexpr int LD = 40;
    struct Case {
        Array2<double> a;
        int n;
    };
    const Case cases[] = {
        {mat({{4, 1, 0.5}, {1, 3, 0.25}, {0.5, 0.25, 2}}, LD, LD), 3},
        {mat({{1e-3, 7, 2}, {5, 1e-9, 3}, {2, 3, -8}}, LD, LD), 3},       // row interchanges
        {mat({{0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, {1, -1, 2}}, LD, LD), 3},  // singular, floored pivot
        {mat({{2, 1}, {1, 2}}, LD, LD), 2},
    };
    // Each case's matrix is padded to 40 x 40, and n is its order.
    for (const auto& [c, n] : cases) {
        MatrixSession f1, f2;
        // a1 goes to MATDET, copy to MATINV and a2 to MATDET_INV; MATINV gets a copy because
        // MATDET overwrites a1 with its factors.
        Array2<double> a1 = c, a2 = c, copy = c;
        Array2<double> y1(LD, LD, 0.0), y2(LD, LD, 0.0);
        double det1 = 0.0, det2 = 0.0;
        int ierr1 = -1, ierr2 = -1, ierr3 = -1;
        // The reference result: MATDET, then MATINV, as separate calls in session f1.
        state_space_matrix::MATDET(f1.s, a1.view(), LD, n, det1, ierr1);
        state_space_matrix::MATINV(f1.s, copy.view(), y1.view(), LD, n, ierr3);
        // Work arrays of length LD owned by the caller.
        std::array<double, LD> scale{};
        std::array<int, LD> perm{};
        state_space_matrix::MATDET_INV(f2.s, a2.view(), y2.view(), LD, n, det2, ierr2, true,
                                       Vec1<double>(scale.data(), LD), Vec1<int>(perm.data(), LD));
        // Even the case with a floored pivot has no all-zero row, so ierr2 is 0.
        EXPECT_EQ(ierr2, 0);
        EXPECT_EQ(det2, det1);
        // The TSS set by the combined routine must equal what the two separate calls leave.
        EXPECT_EQ(f2.s.TSS, f1.s.TSS);
        for (int i = 1; i <= LD; ++i)
            for (int j = 1; j <= LD; ++j) {
                EXPECT_EQ(y2(i, j), y1(i, j)) << i << "," << j;
                // After the call, a2 holds the factors, the same as MATDET left in a1.
                EXPECT_EQ(a2(i, j), a1(i, j)) << i << "," << j;  // the factors
            }
    }
    // An all-zero row: det kept, IERR 1, and one report per routine that ran; the
    // inversion leaves the identity and a parity of +1 only when it runs.
    for (const bool invert : {true, false}) {
        MatrixSession f;
        // 42 shows whether the inversion step wrote TSS.
        f.s.TSS = 42.0;
        Array2<double> a = zero_row_matrix();
        Array2<double> y(4, 4, 5.0);
        double det = 7.5;
        int ierr = -1;
        std::array<double, 4> scale{};
        std::array<int, 4> perm{};
        state_space_matrix::MATDET_INV(f.s, a.view(), y.view(), 4, 4, det, ierr, invert,
                                       Vec1<double>(scale.data(), 4), Vec1<int>(perm.data(), 4));
        EXPECT_EQ(det, 7.5);
        EXPECT_EQ(ierr, 1);
        const auto recs = f.results();
        if (invert) {
            // Two reports of 9 records each: one from the determinant step and one from the
            // inversion step.
            ASSERT_EQ(recs.size(), 18u);
            expect_singular_report({recs.begin(), recs.begin() + 9}, zero_row_matrix());
            expect_singular_report({recs.begin() + 9, recs.end()}, zero_row_matrix());
            // The failed inversion still sets TSS to +1 and Y to the identity.
            EXPECT_EQ(f.s.TSS, 1.0);
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 4; ++j) EXPECT_EQ(y(i, j), i == j ? 1.0 : 0.0);
        } else {
            expect_singular_report(recs, zero_row_matrix());
            EXPECT_EQ(f.s.TSS, 42.0);
            // Without the inversion step, Y keeps its 5 and TSS its 42.
            EXPECT_EQ(y(1, 1), 5.0);
        }
    }
}

}  // namespace
}  // namespace velta
