// The matrix calculator: the store and its rules, the operations with their refusals,
// the menus' Cancel, the reports' layouts and a report that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator_fixture.hpp"
#include "matrix/calculator.hpp"

namespace velta {
namespace {

using testing::algebra;
using testing::CalculatorFixture;
using testing::eigen;
using testing::enter;
using testing::first_op;
using testing::typed;

// Counts the non-overlapping matches of `what`, resuming after each one, so "aa" in "aaaa" counts
// 2.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

// Every element of the full MAT_MAX x MAT_MAX array is v, so any element read back after an append
// shows which matrix it came from.
Array2<double> filled(double v) { return Array2<double>(MAT_MAX, MAT_MAX, v); }

// ---- the store -------------------------------------------------------------------

TEST(MatrixStore, LookUpTakesTheLatestExactNameAndNeverABlankOne) {
    MatrixStore st;
    st.append("A", filled(1).view(), 1, 1);
    st.append("a", filled(2).view(), 1, 1);
    st.append("A", filled(3).view(), 1, 1);
    st.append("        ", filled(4).view(), 1, 1);  // a file may hold a blank name
    // Look-up gives the 1-based index of the latest exact match: "A" is held at 1 and 3, so 3. The
    // lower-case "a" is a distinct name at 2.
    EXPECT_EQ(st.find("A"), 3);
    EXPECT_EQ(st.find("a"), 2);
    EXPECT_EQ(st.find("A "), 3);  // names are 8 characters, blank-padded
    // A leading blank is not padding, so " A" matches no entry and gives 0.
    EXPECT_EQ(st.find(" A"), 0);
    EXPECT_EQ(st.find(""), 0);
    // Entry 4 holds a blank name, yet a blank look-up still gives 0, never 4.
    EXPECT_EQ(st.find("        "), 0);
}

TEST(MatrixStore, DeletingMovesTheLaterMatricesDownWithTheirSlices) {
    MatrixStore st;
    st.append("M1", filled(1).view(), 2, 3);
    st.append("M2", filled(2).view(), 4, 1);
    st.append("M3", filled(3).view(), 5, 5);
    // Removing entry 1 shifts entries 2 and 3 down to 1 and 2. Their names, row and column counts
    // and stored values all move together.
    st.remove(1);
    ASSERT_EQ(st.MAT_COUNT, 2);
    EXPECT_EQ(st.MAT_NAMES(1), "M2");
    EXPECT_EQ(st.MAT_NAMES(2), "M3");
    EXPECT_EQ(st.rows(1), 4);
    EXPECT_EQ(st.cols(2), 5);
    // The far corners of each moved slice, (4,1) of M2 and (5,5) of M3, hold the values they were
    // filled with, so each whole slice moved.
    EXPECT_EQ(st.MAT_STORE(1)(4, 1), 2.0);
    EXPECT_EQ(st.MAT_STORE(2)(5, 5), 3.0);
}

TEST(MatrixStore, SummaryListsFiveNamesToALine) {
    MatrixStore st;
    // An empty store gives only the two heading lines.
    EXPECT_EQ(store_summary(st),
              (std::vector<std::string>{"MAX NO. OF MATRICIES=15 MAX SIZE=15x15", "EXISTING MATRICIES ARE"}));
    // Six names, so five fill the third line and the sixth starts a fourth. Each name is padded to
    // 8 characters with one separating blank, and the last line has no trailing separator.
    for (const char* n : {"A", "BB", "CCC", "DDDD", "EEEEEEEE", "F"}) st.append(n, filled(0).view(), 1, 1);
    auto lines = store_summary(st);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "A        BB       CCC      DDDD     EEEEEEEE");
    EXPECT_EQ(lines[3], "F       ");
}

// ---- operations ----------------------------------------------------------------------

const std::string A23 = typed("A23", 2, 3, {"1 2 3", "4 5 6"});
// B32 is conformable with A23 for the product, C23 has A23's shape for the sum, and S22 is
// symmetric positive definite for the inverse and the decomposition.
const std::string B32 = typed("B32", 3, 2, {"1 0", "0 1", "2 -1"});
const std::string C23 = typed("C23", 2, 3, {"10 20 30", "40 50 60"});
const std::string D22 = typed("D22", 2, 2, {"4 1", "2 3"});  // eigenvalues 5 and 2
const std::string S22 = typed("S22", 2, 2, {"4 2", "2 3"});

TEST(MatrixCalculator, OperationsStoreTheirResultsUnderTheNewName) {
    CalculatorFixture f;
    // Algebra lines used here: 1 transpose, 2 product, 7 sum, 6 scalar multiple, 3 inverse and 5
    // lower-triangular decomposition. The last scalar question is answered with "!close".
    f.run(enter({A23, B32, C23, S22}) + algebra(1, {"A23", "T"}) + algebra(2, {"A23", "B32", "P"}) +
          algebra(7, {"A23", "C23", "SUM"}) + algebra(6, {"A23", "X", "2.5"}) + algebra(3, {"S22", "INV"}) +
          algebra(5, {"S22", "L"}) + algebra(6, {"A23", "Z", "!close"}));
    EXPECT_EQ(f.size_of("T"), (std::vector<int>{3, 2}));
    EXPECT_EQ(f.at("T", 3, 1), 3.0);
    EXPECT_EQ(f.at("T", 1, 2), 4.0);
    EXPECT_EQ(f.size_of("P"), (std::vector<int>{2, 2}));
    EXPECT_EQ(f.at("P", 1, 1), 7.0);   // 1 + 0 + 6
    EXPECT_EQ(f.at("P", 2, 2), -1.0);  // 0 + 5 - 6
    EXPECT_EQ(f.at("SUM", 2, 3), 66.0);
    // X is 2.5 times A23, so element (2,1) is 2.5 × 4 = 10.
    EXPECT_EQ(f.at("X", 2, 1), 10.0);
    // S22 = ((4, 2), (2, 3)): inverse ((3, -2), (-2, 4)) / 8; L = ((2, 0), (1, sqrt 2)).
    EXPECT_NEAR(f.at("INV", 1, 1), 0.375, 1e-15);
    EXPECT_NEAR(f.at("INV", 1, 2), -0.25, 1e-15);
    EXPECT_NEAR(f.at("L", 2, 1), 1.0, 1e-12);
    EXPECT_NEAR(f.at("L", 2, 2), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(f.at("L", 1, 2), 0.0);
    // A scalar question closed without OK gives 0: the zero matrix of A23's size.
    EXPECT_EQ(f.size_of("Z"), (std::vector<int>{2, 3}));
    EXPECT_EQ(f.at("Z", 2, 3), 0.0);
    // The operands are copies: the stored matrices are unchanged.
    EXPECT_EQ(f.at("A23", 2, 3), 6.0);
    EXPECT_EQ(f.at("S22", 1, 2), 2.0);
    // The four entered matrices plus seven results (T, P, SUM, X, INV, L, Z) make 11.
    EXPECT_EQ(f.store().MAT_COUNT, 11);
}

TEST(MatrixCalculator, GeneralEigenvaluesLeaveTheStoredMatrixAlone) {
    CalculatorFixture f;
    // R rotates by a right angle, so its eigenvalues are ±i. The report has four records: a
    // heading, the column heading, then one row of real and imaginary parts per root.
    f.run(enter({typed("R", 2, 2, {"0 -1", "1 0"})}) + eigen(2, {"R"}));
    // The general option works on a copy, so R(1,2) is still -1.
    EXPECT_EQ(f.at("R", 1, 2), -1.0);
    const auto out = f.output();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], "          0.0000             -1.0000    ");
    EXPECT_EQ(out[3], "          0.0000              1.0000    ");
}

TEST(MatrixCalculator, SymmetricWithinRoundingIsTakenByTheSymmetricOption) {
    CalculatorFixture f;
    // S's (2,1) element differs from (1,2) by 1e-12, which is within rounding, so the symmetric
    // option takes it. D22 goes to the general option.
    f.run(enter({typed("S", 2, 2, {"2 1", "1.000000000001 2"}), D22}) + eigen(1, {"S"}) + eigen(2, {"D22"}));
    EXPECT_EQ(count(f.out.str(), "NOT SYMMETRIC"), 0);
    EXPECT_EQ(count(f.out.str(), "ARE (BY COLUMNS)"), 1);  // the symmetric report, of S
    EXPECT_EQ(count(f.out.str(), "IMAGINARY"), 1);         // the general one, of D22
}

TEST(MatrixCalculator, RefusalsLeaveTheStoreAsItWas) {
    struct Case {
        std::string answers;
        std::string message;
        int new_name_questions;  // the new name is asked before the operands are tested
    } cases[] = {
        {algebra(2, {"A23", "C23", "N"}), "MATRICIES ARE NOT CONFORMABLE", 1},
        {algebra(7, {"A23", "B32", "N"}), "MATRICIES ARE NOT CONFORMABLE", 1},
        {algebra(3, {"A23", "N"}), " MATRIX IS NOT SQUARE", 1},
        {algebra(5, {"A23", "N"}), " MATRIX IS NOT SQUARE", 1},
        {algebra(4, {"A23"}), " MATRIX IS NOT SQUARE", 0},
        {eigen(1, {"A23"}), " MATRIX IS NOT SQUARE", 0},
        {eigen(2, {"A23"}), " MATRIX IS NOT SQUARE", 0},
        {eigen(1, {"D22"}), "MATRIX IS NOT SYMMETRIC; FOR ITS EIGENVALUES CHOOSE", 0},
        {algebra(1, {"NONE"}), "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED", 0},
        {algebra(1, {"a23"}), "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED", 0},  // case counts
        {algebra(1, {"!clear"}), "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED", 0},
        {algebra(2, {"A23", "NONE"}), "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED", 0},
        {first_op(3, {"NONE"}), "INVALID VARIABLE NAME; TRANSFORMATION ABANDONED", 0},
    };
    // Each case gets a fresh fixture with four matrices. A refusal must leave the count at 4, show
    // its message once on a line of its own, and write nothing to the output file.
    for (const auto& c : cases) {
        CalculatorFixture f;
        f.run(enter({A23, B32, C23, D22}) + c.answers);
        EXPECT_EQ(f.store().MAT_COUNT, 4) << c.answers;
        EXPECT_EQ(count(f.out.str(), "\n  " + c.message + "\n"), 1) << c.answers;
        // The new-name question is followed by its bracketed default. The determinant and
        // eigenvalue options never ask it, so they count 0.
        EXPECT_EQ(count(f.out.str(), "INPUT THE NAME OF THE NEW MATRIX\n  ["), c.new_name_questions) << c.answers;
        EXPECT_TRUE(f.output().empty()) << c.answers;
    }
}

TEST(MatrixCalculator, ADuplicateNewNameIsAskedAgainAndABlankOneAbandons) {
    CalculatorFixture f;
    // The first transpose is offered A23 and then B32 as new names, both existing, before T is
    // accepted. The second transpose gets a blank name and stores nothing, leaving A23, B32 and T.
    f.run(enter({A23, B32}) + algebra(1, {"A23", "B32", "A23", "T"}) + algebra(1, {"A23", "!clear"}));
    EXPECT_EQ(count(f.out.str(), "DUPLICATE VARIABLE NAME"), 2);
    EXPECT_EQ(f.store().MAT_COUNT, 3);
    EXPECT_EQ(f.size_of("T"), (std::vector<int>{3, 2}));
}

// A store of 15 matrices of 1 x 1, named M1..M15.
std::string fifteen() {
    std::string a = "1\n2\n";
    for (int k = 1; k <= 15; ++k) a += typed("M" + std::to_string(k), 1, 1, {std::to_string(k)});
    return a;  // the entry ends by itself at the full store
}

// With 15 matrices stored, every operation that makes a matrix is refused, as are the print, the
// determinant and a second entry by hand. The eigenvalue reports and the delete go ahead.
TEST(MatrixCalculator, AFullStoreRefusesWhatMakesOrPrintsButDeletesAndSolves) {
    struct Case {
        std::string answers;
        bool refused;
    } cases[] = {
        {algebra(1, {"M1"}), true},       {algebra(2, {"M1", "M2"}), true}, {algebra(3, {"M1"}), true},
        {algebra(4, {"M1"}), true},       {algebra(5, {"M1"}), true},       {algebra(6, {"M1"}), true},
        {algebra(7, {"M1", "M2"}), true}, {first_op(3, {"M1"}), true},      {"1\n2\n", true},
        {eigen(1, {"M1"}), false},        {eigen(2, {"M1"}), false},        {first_op(4, {"M1"}), false},
    };
    for (const auto& c : cases) {
        CalculatorFixture f;
        f.run(fifteen() + c.answers);
        // One message from the entry that filled the store, one more for each refusal.
        EXPECT_EQ(count(f.out.str(), "MAXIMUM NUMBER OF MATRICIES ALLREADY EXISTS"), c.refused ? 2 : 1) << c.answers;
        // The full-store refusal comes before any new name is asked.
        EXPECT_EQ(count(f.out.str(), "INPUT THE NAME OF THE NEW MATRIX\n  ["), 0) << c.answers;
    }
    // A delete from the full store frees a slot: M1 goes and M2 becomes the first entry.
    CalculatorFixture f;
    f.run(fifteen() + first_op(4, {"M1"}));
    EXPECT_EQ(f.store().MAT_COUNT, 14);
    EXPECT_EQ(f.store().MAT_NAMES(1), "M2");
}

TEST(MatrixCalculator, AFailedInverseOrDecompositionStoresNothing) {
    // BIG is 13 x 13 with 2 on the diagonal, so it is positive definite and is refused only for
    // its size.
    const std::string big = [] {
        std::vector<std::string> rows;
        std::string a = "BIG\n13\n13\n";
        for (int i = 1; i <= 13; ++i) {
            std::string r;
            for (int j = 1; j <= 13; ++j) r += (i == j ? "2 " : "0 ");
            a += r + "\n";
        }
        return a;
    }();
    struct Case {
        std::string matrix, op, message;
    } cases[] = {
        {typed("Z", 2, 2, {"1 2", "0 0"}), algebra(3, {"Z", "N"}), "MATRIX HAS A ROW OF ZEROS; NO INVERSE STORED"},
        {typed("Z", 2, 2, {"1 2", "2 1"}), algebra(5, {"Z", "N"}), "MATRIX IS NOT POSITIVE DEFINITE; NOTHING STORED"},
        {big, algebra(5, {"BIG", "N"}), "DECOMPOSITION TAKES AT MOST 12x12; NOTHING STORED"},
    };
    for (const auto& c : cases) {
        CalculatorFixture f;
        // The transpose first leaves a result that a failed operation must not store again.
        f.run(enter({S22, c.matrix}) + algebra(1, {"S22", "T"}) + c.op);
        EXPECT_EQ(count(f.out.str(), c.message), 1) << c.op;
        EXPECT_EQ(f.store().find("N"), 0) << c.op;
        // Three entries remain: S22, the failing matrix and T.
        EXPECT_EQ(f.store().MAT_COUNT, 3) << c.op;
    }
}

TEST(MatrixCalculator, CancelInTheMenus) {
    struct Case {
        std::string answers;  // after the entry of S22
        int reports;          // eigenvalue reports written
        bool leaves;          // the calculator is left here: what follows is not read
    } cases[] = {
        {"!cancel\n", 0, true},
        {"1\n!cancel\n", 0, true},
        {"2\n!cancel\n", 0, true},
        {"3\n!cancel\nS22\n", 1, false},  // the eigenvalue menu's Cancel is its first line
        {"3\n\nS22\n", 1, false},         // so is OK with nothing chosen
    };
    for (const auto& c : cases) {
        CalculatorFixture f;
        // Leaving cases get no closing "4", so the EOF check proves nothing after the leaving
        // answer is needed. The other cases close through the added "4".
        f.answer(enter({S22}) + c.answers + (c.leaves ? "" : "4\n"));
        MATRIX_MAIN(f.s);
        EXPECT_EQ(count(f.out.str(), "THE EIGENVECTORS FOR MATRIX S22"), c.reports) << c.answers;
        EXPECT_EQ(f.store().MAT_COUNT, 1);
        EXPECT_EQ(f.in.peek(), EOF) << c.answers;
    }
    // Each entry starts with an empty store; the names typed last are offered again.
    CalculatorFixture f;
    f.run(enter({S22}) + first_op(3, {"S22"}));
    f.run("");
    EXPECT_EQ(f.store().MAT_COUNT, 0);
    f.run(first_op(3, {""}));
    EXPECT_NE(f.out.str().find("INPUT THE NAME OF MATRIX1\n  [S22]"), std::string::npos);
    EXPECT_NE(f.out.str().find("INVALID VARIABLE NAME"), std::string::npos);
}

TEST(MatrixCalculator, ALookUpTakesTheNewerOfTwoMatricesOfOneName) {
    CalculatorFixture f;
    // The newer A holds 2, and the print report is a heading plus that value in G12.5.
    f.run(enter({typed("A", 1, 1, {"1"}), typed("A", 1, 1, {"2"})}) + first_op(3, {"A"}));
    const auto out = f.output();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "   2.0000    ");
}

// ---- reports -------------------------------------------------------------------------

TEST(MatrixReports, Layouts) {
    Array2<double> a(MAT_MAX, MAT_MAX, 0.0);
    for (int j = 1; j <= 8; ++j) a(1, j) = j;
    a(2, 1) = -1.5e-7;
    a(2, 8) = 123456.0;
    // Six G12.5 fields to a record, a long row going on in a further record.
    EXPECT_EQ(print_report("P", a.view(), 2, 8),
              (std::vector<std::string>{
                  " MATRIX P       ",
                  "   1.0000      2.0000      3.0000      4.0000      5.0000      6.0000    ",
                  "   7.0000      8.0000    ",
                  " -0.15000E-06  0.0000      0.0000      0.0000      0.0000      0.0000    ",
                  "   0.0000     0.12346E+06",
              }));
    // The name is cut to 8 characters, so DETNAME99 shows as DETNAME9.
    EXPECT_EQ(determinant_report("DETNAME99", -0.5),
              (std::vector<std::string>{" THE DETERMINATE OF MATRIX DETNAME9 IS    -0.50000    "}));
    // A diagonal matrix: its diagonal in diagonal order, four G20.5 to a record, and the
    // identity as eigenvectors, three free-format values to a line.
    Array1<double> d(MAT_MAX, 0.0);
    Array2<double> v(MAT_MAX, MAT_MAX, 0.0);
    for (int i = 1; i <= 5; ++i) {
        d(i) = 6 - i;
        v(i, i) = 1.0;
    }
    // There are 14 lines: a heading, two lines of 5 eigenvalues, a heading, and 5 eigenvectors of
    // two lines each (3 values, then 2).
    const auto sym = symmetric_eigen_report("D", d.view(), v.view(), 5);
    ASSERT_EQ(sym.size(), 14u);
    EXPECT_EQ(sym[0], " THE EIGENVALUES FOR MATRIX D        ARE ");
    EXPECT_EQ(sym[1], "           5.0000              4.0000              3.0000              2.0000    ");
    EXPECT_EQ(sym[2], "           1.0000    ");
    EXPECT_EQ(sym[3], " THE EIGENVECTORS FOR MATRIX D        ARE (BY COLUMNS)");
    EXPECT_EQ(sym[4], "     1.00000000000000         0.00000000000000         0.00000000000000     ");
    EXPECT_EQ(sym[5], "     0.00000000000000         0.00000000000000     ");
    // Column 1 of the identity is passed as the imaginary parts, so the single root reads 5 and 1.
    const auto gen = general_eigen_report("G", d.view(), v.view().col(1), 1);
    EXPECT_EQ(gen, (std::vector<std::string>{" THE EIGENVALUES FOR MATRIX G        ARE ",
                                             "          REAL PART      IMAGINARY PART",
                                             "          5.0000              1.0000    "}));
}

// The Jacobi option leaves a diagonal matrix's roots in diagonal order, 2, 7, -1, unsorted. Seven
// records: heading, values, heading, three vector lines and the determinant.
TEST(MatrixReports, TheJacobiOrderOfADiagonalMatrixAndTheDeterminantOfAZeroRow) {
    CalculatorFixture f;
    f.run(enter({typed("D", 3, 3, {"2 0 0", "0 7 0", "0 0 -1"}), typed("Z", 2, 2, {"5 6", "0 0"})}) +
          eigen(1, {"D"}) + algebra(4, {"Z"}));
    const auto out = f.output();
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[1], "           2.0000              7.0000             -1.0000    ");
    EXPECT_EQ(out[3], "     1.00000000000000         0.00000000000000         0.00000000000000     ");
    EXPECT_EQ(out[6], " THE DETERMINATE OF MATRIX Z        IS      0.0000    ");
}

TEST(MatrixReports, AReportThatCannotBeWrittenShowsAMessageInsteadOfTheWindow) {
    CalculatorFixture f;
    // /dev/full opens but every write fails, so the determinant report cannot be written.
    ASSERT_TRUE(f.s.output.open("/dev/full", RecordFile::Mode::write));
    f.run(enter({S22}) + algebra(4, {"S22"}) + algebra(1, {"S22", "T"}));
    EXPECT_EQ(count(f.out.str(), "ERROR IN CALCULATION\n  OPERATION ABANDONED"), 1);
    EXPECT_EQ(count(f.out.str(), "=== window \"MATRIX\" ==="), 0);  // no results window
    EXPECT_FALSE(f.s.results.is_open());
    // After the failed report the transpose still stores T, giving S22 and T.
    EXPECT_EQ(f.store().MAT_COUNT, 2);  // the calculator goes on
}

}  // namespace
}  // namespace velta
