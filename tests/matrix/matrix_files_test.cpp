// Matrix files: the written layout byte for byte, reading back, reading rules and limits,
// the file choosers; and matrices typed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calculator_fixture.hpp"
#include "matrix/matrix_files.hpp"
#include "../support/hostile_files.hpp"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::CalculatorFixture;
using testing::slurp;
using testing::typed;
using End = MatrixFileReading::End;

// The directory of test data, given to the build as VELTA_TEST_DIR; the truncated-matrix fixture
// below is read from it.
const std::string TEST_DIR = VELTA_TEST_DIR;

// Counts non-overlapping occurrences of what in text, since each match moves the search past its
// whole length.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

// A 4 x 5 matrix whose values take every form of a free-format double.
Array2<double> golden_values() {
    // Only the top-left 4 x 5 of a MAT_MAX x MAT_MAX array is filled; the rest is zero.
    const double v[4][5] = {
        {1.0, -2.5, 0.1, 1.0e-5, 0.0},
        {123456789012345.0, 1.0e15, -3.25e-100, 1.5e200, 0.5},
        {1.0 / 3.0, -2.0 / 3.0, 99999.5, 1234.5678, -7.0},
        {1.0e-300, -42.0, 3.0e-2, 7.0e14, 0.25},
    };
    Array2<double> a(MAT_MAX, MAT_MAX, 0.0);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 5; ++j) a(i, j) = v[i - 1][j - 1];
    return a;
}

TEST(MatrixFile, GoldenBytesOfAFourByFiveMatrix) {
    MatrixStore st;
    st.append("A", golden_values().view(), 4, 5);
    CalculatorFixture f;
    const fs::path path = f.dir / "MATRIX.DAT";
    RecordFile out;
    ASSERT_TRUE(write_matrix_file(f.s, out, path, st));
    // Header: name in columns 1-8, rows in 9-14, columns in 15-20. Each row: a blank,
    // then 25 columns a value, three to a line (F20.d and five blanks, or 0.d D+eee).
    const std::string expected =
        "A       " "     4" "     5" "\r\n"
        " " "    1.00000000000000     " "   -2.50000000000000     " "   0.100000000000000     " "\r\n"
        " " "   0.100000000000000D-004" "    0.00000000000000     " "\r\n"
        " " "    123456789012345.     " "   0.100000000000000D+016" "  -0.325000000000000D-099" "\r\n"
        " " "   0.150000000000000D+201" "   0.500000000000000     " "\r\n"
        " " "   0.333333333333333     " "  -0.666666666666667     " "    99999.5000000000     " "\r\n"
        " " "    1234.56780000000     " "   -7.00000000000000     " "\r\n"
        " " "   0.100000000000000D-299" "   -42.0000000000000     " "   0.300000000000000D-001" "\r\n"
        " " "    700000000000000.     " "   0.250000000000000     " "\r\n";
    // Each row of 5 values takes two lines, 3 then 2; 0 and magnitudes from 0.1 up to 7.0e14 print
    // in fixed form, while 0.03, 1e-5, 1e15 and beyond take a D exponent, so 0.03 becomes
    // 0.300000000000000D-001.
    EXPECT_EQ(slurp(path), expected);
}

TEST(MatrixFile, AnEmptyStoreGivesAnEmptyFile) {
    CalculatorFixture f;
    RecordFile out;
    // An empty store writes a file of zero bytes rather than no file.
    ASSERT_TRUE(write_matrix_file(f.s, out, f.dir / "E.DAT", MatrixStore{}));
    EXPECT_EQ(slurp(f.dir / "E.DAT"), "");
    // A path under missing directories fails to open: the call returns false and records not_found
    // as the reason.
    EXPECT_FALSE(write_matrix_file(f.s, out, f.dir / "no" / "such" / "E.DAT", MatrixStore{}));
    EXPECT_EQ(out.open_error(), RecordFile::OpenError::not_found);
}

TEST(MatrixFile, ReadingBackAppendsACopyEqualTo15Digits) {
    MatrixStore st;
    st.append("A", golden_values().view(), 4, 5);
    Array2<double> b(MAT_MAX, MAT_MAX, 0.0);
    // b is 2 x 15 with signs alternating by column and sizes spread by powers of ten: b(1, 1) =
    // -sqrt(3) * 100.
    for (int j = 1; j <= 15; ++j)
        for (int i = 1; i <= 2; ++i) b(i, j) = std::sqrt(2.0 * j + i) * std::pow(10.0, 3 * i - j) * (j % 2 ? -1 : 1);
    // A name with a blank and lower-case letters must survive the round trip.
    st.append("Bee b", b.view(), 2, 15);
    CalculatorFixture f;
    const fs::path path = f.dir / "M.DAT";
    RecordFile out;
    ASSERT_TRUE(write_matrix_file(f.s, out, path, st));

    // The file is read back into the same store, so the two copies follow the two originals.
    const auto r = read_matrix_records(*read_all_records(path), st);
    EXPECT_EQ(r.end, End::complete);
    EXPECT_EQ(r.added, 2);
    ASSERT_EQ(st.MAT_COUNT, 4);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(st.MAT_NAMES(k + 2), st.MAT_NAMES(k));
        ASSERT_EQ(st.rows(k + 2), st.rows(k));
        ASSERT_EQ(st.cols(k + 2), st.cols(k));
        for (int i = 1; i <= st.rows(k); ++i)
            for (int j = 1; j <= st.cols(k); ++j) {
                const double x = st.MAT_STORE(k)(i, j), y = st.MAT_STORE(k + 2)(i, j);
                // Values are written with 15 significant digits, so each comes back within 5e-15
                // of its size, not bit for bit.
                EXPECT_LE(std::fabs(x - y), 5e-15 * std::fabs(x)) << k << " " << i << " " << j;
            }
    }
}

// Records of a header, written out by hand: name (8), rows (6), columns (6).
TEST(MatrixFile, ReadingRules) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        int added;
        End end;
    } cases[] = {
        {"D and E exponents, commas, a row going on in the next line, LF or CR LF",
         {"X       " "     2" "     2", " 1.5D+00, 2", " 3E-1 4\r", "Y       " "     1" "     4", " 1 2 3", " 4"},
         2, End::complete},
        {"the second matrix cut short",
         {"X       " "     1" "     1", " 1", "Y       " "     2" "     2", " 5 6", " 7"}, 1, End::unreadable},
        {"a short row takes the next line, then meets a header: reading ends",
         {"X       " "     2" "     3", " 1 2", " 3 4 5", "Y       " "     1" "     1", " 9"}, 0,
         End::unreadable},
        {"an unreadable header", {"X       " "     x" "     2", " 1 2"}, 0, End::unreadable},
        {"an unreadable value", {"X       " "     1" "     2", " 1 2x"}, 0, End::unreadable},
        {"more rows than the store holds",
         {"X       " "     1" "     1", " 1", "BIG     " "    16" "     1", " 1"}, 1, End::bad_size},
        {"no columns", {"E       " "     2" "     0", " ", " "}, 0, End::bad_size},
        {"negative rows", {"E       " "    -1" "     1"}, 0, End::bad_size},
        {"blank records around matrices", {"", "X       " "     1" "     1", " 1", "   ", ""}, 1, End::complete},
        {"an empty file", {}, 0, End::complete},
    };
    // Each case gets an empty store, so MAT_COUNT must equal added: a matrix that fails partway is
    // not stored.
    for (const auto& c : cases) {
        MatrixStore st;
        // In the short-row case, X's row 1 takes the 3 from the next record, row 2 then finds only
        // 4 and 5, and the Y header cannot supply the last value, so neither matrix is kept.
        const auto r = read_matrix_records(c.records, st);
        EXPECT_EQ(r.added, c.added) << c.what;
        EXPECT_EQ(st.MAT_COUNT, c.added) << c.what;
        EXPECT_EQ(r.end, c.end) << c.what;
    }
    // The first case is read again to check values: X(2, 1) is 0.3 despite the CR, and Y's row of
    // 4 takes " 1 2 3" and then " 4".
    MatrixStore st;
    read_matrix_records(cases[0].records, st);
    EXPECT_EQ(st.MAT_STORE(1)(1, 1), 1.5);
    EXPECT_EQ(st.MAT_STORE(1)(2, 1), 0.3);
    EXPECT_EQ(st.MAT_STORE(2)(1, 4), 4.0);
    // The stored name drops the blanks of the 8-column name field.
    EXPECT_EQ(st.MAT_NAMES(2), "Y");
}

TEST(MatrixFile, AValueTheFileLeavesOutIsZeroNotWhatTheSliceHeld) {
    MatrixStore st;
    // Every slice is filled with 99, as if earlier, deleted matrices had left it.
    for (auto& slice : st.MAT_STORE) slice.fill(99.0);  // left by earlier, deleted matrices
    // ",," leaves the second value out, and it must read as 0, not 99.
    read_matrix_records({"N       " "     1" "     3", " 1,,3"}, st);
    // The slash ends the record's values, so the 3 after it is never read and entries 2 and 3
    // become 0.
    read_matrix_records({"S       " "     1" "     3", " 1 / 3"}, st);
    EXPECT_EQ(st.MAT_STORE(1)(1, 2), 0.0);
    EXPECT_EQ(st.MAT_STORE(2)(1, 2), 0.0);
    EXPECT_EQ(st.MAT_STORE(2)(1, 3), 0.0);
}

TEST(MatrixFile, TheStoreLimitIsCheckedBeforeAMatrixIsRead) {
    const std::vector<std::string> two = {"P       " "     1" "     1", " 1", "Q       " "     1" "     1", " 2"};
    // Starting from 13, 14 or 15 matrices, the two-matrix file fills the store exactly, overfills
    // it by one, or adds nothing.
    for (int before : {13, 14, 15}) {
        MatrixStore st;
        for (int k = 1; k <= before; ++k) st.append("M", golden_values().view(), 1, 1);
        const auto r = read_matrix_records(two, st);
        // The count stops at MAT_MAX, so all three starts end at 15.
        EXPECT_EQ(st.MAT_COUNT, std::min(before + 2, MAT_MAX)) << before;
        // Full exactly at the end of the file is no fault.
        EXPECT_EQ(r.end, before == 13 ? End::complete : End::store_full) << before;
        if (before == 14) {
            // With 14 already stored, P fills the store and reading stops at Q, whose name comes
            // back with its blanks.
            EXPECT_EQ(r.name, "Q       ");
        }
    }
}

// ---- through the choosers --------------------------------------------------------

TEST(MatrixFileDialogs, ProposedNamesAndCancel) {
    // Answers menu choice 1, reading a file, then cancels the chooser.
    CalculatorFixture f("1\n!cancel\n");
    const fs::path dat = work_file(f.s, "MATRIX.DAT");
    // A MATRIX.DAT already on disk shows that cancelling a save leaves it alone.
    std::ofstream(dat) << "kept\n";
    MATRIX_FILE(f.s, f.store());
    EXPECT_NE(f.out.str().find("\"open matrix file\""), std::string::npos);
    EXPECT_NE(f.out.str().find("proposed: " + work_file(f.s, "JOHANSEN.MAT").string()), std::string::npos);
    EXPECT_EQ(f.store().MAT_COUNT, 0);

    // Choice 2 saves, and its chooser proposes MATRIX.DAT.
    f.answer("2\n!cancel\n");
    MATRIX_FILE(f.s, f.store());
    EXPECT_NE(f.out.str().find("\"open file to save matricies\""), std::string::npos);
    EXPECT_NE(f.out.str().find("proposed: " + dat.string()), std::string::npos);
    EXPECT_EQ(slurp(dat), "kept\n");  // Cancel writes nothing
    // Every scripted answer was used and none was left over.
    EXPECT_EQ(f.in.peek(), EOF);
}

TEST(MatrixFileDialogs, WriteThenReadTheProposedFiles) {
    // Enters matrix A, 1 x 2, ends the entry with a blank name, then chooses 2 and accepts the
    // proposed file with an empty answer.
    CalculatorFixture f(typed("A", 1, 2, {"1 2"}) + "\n2\n\n");
    MATRIX_ENTER(f.s, f.store());
    MATRIX_FILE(f.s, f.store());
    const fs::path dat = work_file(f.s, "MATRIX.DAT");
    // The first 22 bytes are the 20-column header and CR LF.
    EXPECT_EQ(slurp(dat).substr(0, 22), "A       " "     1" "     2" "\r\n");
    // Copied to the name proposed for reading, so that the next call reads it back.
    fs::copy_file(dat, work_file(f.s, "JOHANSEN.MAT"));
    f.answer("!cancel\n\n");  // Cancel in the menu reads
    MATRIX_FILE(f.s, f.store());
    // The matrix read from the file is appended after the A already entered.
    EXPECT_EQ(f.store().MAT_COUNT, 2);
    EXPECT_EQ(f.store().MAT_STORE(2)(1, 2), 2.0);
}

TEST(MatrixFileDialogs, ATruncatedSecondMatrixKeepsTheFirst) {
    CalculatorFixture f("1\n" + TEST_DIR + "/fixtures/matrix/truncated.mat\n");
    MATRIX_FILE(f.s, f.store());
    // The second matrix is cut short, so only FIRST, 2 x 3 with 6 as its last value, stays.
    ASSERT_EQ(f.store().MAT_COUNT, 1);
    EXPECT_EQ(f.store().MAT_NAMES(1), "FIRST");
    EXPECT_EQ(f.store().rows(1), 2);
    EXPECT_EQ(f.store().cols(1), 3);
    EXPECT_EQ(f.store().MAT_STORE(1)(2, 3), 6.0);
}

TEST(MatrixFileDialogs, FailuresAreShown) {
    // A file that cannot be opened brings the menu back.
    CalculatorFixture f;
    // The missing file is named, then choice 2 and a cancel; the menu is shown again after the
    // failure, so its text appears twice.
    f.answer("1\n" + (f.dir / "absent.mat").string() + "\n2\n!cancel\n");
    MATRIX_FILE(f.s, f.store());
    EXPECT_EQ(count(f.out.str(), "THE MATRIX FILE CANNOT BE OPENED"), 1);
    EXPECT_EQ(count(f.out.str(), "READ A MATRIX FILE"), 2);

    // Saving into a missing directory.
    f.answer("2\n" + (f.dir / "no" / "x.dat").string() + "\n");
    MATRIX_FILE(f.s, f.store());
    EXPECT_EQ(count(f.out.str(), "THE MATRIX FILE CANNOT BE OPENED FOR WRITING:"), 1);

    // A header declaring 16 rows is refused, and the message gives the name and size.
    std::ofstream(f.dir / "big.mat") << "BIG     " "    16" "     2\n";
    f.answer("1\n" + (f.dir / "big.mat").string() + "\n");
    MATRIX_FILE(f.s, f.store());
    EXPECT_EQ(count(f.out.str(), "MATRIX BIG IS 16x2; MAX SIZE=15x15"), 1);
}

// An unreadable or cut-short matrix file says where reading stopped and keeps the
// matrices read before; a FIFO is refused without waiting; a record past the length
// bound stops the reading like an unreadable one.
TEST(MatrixFileDialogs, ReadingThatStopsSaysWhereAndKeepsWhatWasRead) {
    // X is a complete 1 x 1 matrix in two records, placed before a broken one so that one matrix
    // is kept.
    const std::string X = "X       " "     1" "     1\n 1\n";
    struct Case {
        const char* what;
        std::string bytes;
        int kept;
        std::vector<std::string> says;
    } cases[] = {
        {"cut short", X + "Y       " "     2" "     2\n 5 6\n 7\n", 1,
         {"ERROR IN MATRIX FILE", "READING STOPPED IN MATRIX Y:", "THE FILE ENDS AFTER RECORD 5",
          "1 MATRICIES READ BEFORE IT ARE KEPT"}},
        {"unreadable value", X + "Y       " "     1" "     2\n 1 2x\n", 1,
         {"READING STOPPED IN MATRIX Y:", "RECORD 4 CANNOT BE READ"}},
        {"unreadable header", "X       " "     x" "     2\n 1 2\n", 0,
         {"READING STOPPED IN A HEADER (NAME, ROWS, COLUMNS):", "RECORD 1 CANNOT BE READ", "NO MATRIX WAS READ"}},
        {"a short row meets the next header", "X       " "     2" "     3\n 1 2\n 3 4 5\nY       " "     1" "     1\n",
         0, {"READING STOPPED IN MATRIX X:", "RECORD 4 CANNOT BE READ"}},
    };
    // In the cut-short case, records 1 and 2 are X, 3 is Y's header, and 4 and 5 its values, so
    // the file ends one value short of Y.
    for (const auto& c : cases) {
        CalculatorFixture f;
        // Written in binary so that the bytes, with their LF endings, reach the file unchanged.
        std::ofstream(f.dir / "m.mat", std::ios::binary) << c.bytes;
        f.answer("1\n" + (f.dir / "m.mat").string() + "\n");
        MATRIX_FILE(f.s, f.store());
        EXPECT_EQ(f.store().MAT_COUNT, c.kept) << c.what;
        for (const auto& line : c.says) EXPECT_NE(f.out.str().find(line), std::string::npos) << c.what << ": " << line;
    }
    {
        CalculatorFixture f;
        // After X, the file has a Y header and a record longer than the bound; the message names
        // record 4 and the bound, and X is kept.
        const auto p = testing::overlong_record_file(f.dir, "long.mat", X + "Y       " "     1" "     1\n");
        f.answer("1\n" + p.string() + "\n");
        MATRIX_FILE(f.s, f.store());
        EXPECT_EQ(f.store().MAT_COUNT, 1);
        EXPECT_NE(f.out.str().find("RECORD 4 IS LONGER THAN 1048576"), std::string::npos);
    }
    {
        CalculatorFixture f;
        const auto fifo = testing::make_fifo(f.dir, "pipe.mat");
        f.answer("1\n" + fifo.string() + "\n2\n!cancel\n");
        // The chooser must refuse the FIFO instead of blocking on it; the menu then comes back and
        // is cancelled.
        EXPECT_TRUE(testing::returns_without_waiting(fifo, [&] { MATRIX_FILE(f.s, f.store()); }));
        EXPECT_NE(f.out.str().find("NOT A REGULAR FILE"), std::string::npos);
        EXPECT_EQ(f.store().MAT_COUNT, 0);
    }
}

// ---- entry by hand -----------------------------------------------------------------

TEST(MatrixEntry, Cases) {
    struct Case {
        std::string input;  // ending with a blank name, which ends the entry
        std::vector<double> first_row;  // of the stored matrix; empty: nothing stored
        std::string message;
    } cases[] = {
        {"\n", {}, ""},
        {"!close\n", {}, ""},
        {typed("A", 2, 2, {"1 2", "3,4"}) + "\n", {1, 2}, ""},
        {typed("A", 1, 2, {"1 2 3"}) + "\n", {1, 2}, ""},  // values beyond the columns are ignored
        {"A\n!close\n3\n\n", {}, "A MATRIX HAS 1 TO 15 ROWS AND 1 TO 15 COLUMNS"},  // no rows
        {"A\n2\n16\n\n", {}, "A MATRIX HAS 1 TO 15 ROWS AND 1 TO 15 COLUMNS"},
        {"A\n-1\n2\n\n", {}, "A MATRIX HAS 1 TO 15 ROWS AND 1 TO 15 COLUMNS"},
        // A short field takes the next field's values, and the last row finds none.
        {typed("A", 2, 3, {"1 2", "3 4 5"}) + "\n", {}, "ERROR IN ENTERING MATRIX"},
        {typed("A", 2, 2, {"1 2", ""}) + "\n", {}, "ERROR IN ENTERING MATRIX"},  // an empty field ends the rows
        {typed("A", 1, 2, {"1 x"}) + "\n", {}, "ERROR IN ENTERING MATRIX"},
        {typed("A", 1, 2, {"1 NaN"}) + "\n", {}, "ERROR IN ENTERING MATRIX"},  // typed values are finite
    };
    // After an error the entry asks for a name again, so every script ends with the blank name
    // that stops it.
    for (const auto& c : cases) {
        CalculatorFixture f(c.input);
        MATRIX_ENTER(f.s, f.store());
        // Exactly one matrix is stored when a first row is expected, none otherwise.
        EXPECT_EQ(f.store().MAT_COUNT, c.first_row.empty() ? 0 : 1) << c.input;
        for (std::size_t j = 0; j < c.first_row.size(); ++j)
            EXPECT_EQ(f.store().MAT_STORE(1)(1, static_cast<long>(j + 1)), c.first_row[j]) << c.input;
        if (!c.message.empty()) {
            // The message is followed by OPERATION ABANDONED on the next line, exactly once.
            EXPECT_EQ(count(f.out.str(), c.message + "\n  OPERATION ABANDONED"), 1) << c.input;
            // Each error also shows its notice once.
            EXPECT_EQ(f.shown("OOOOOPS"), 1) << c.input;
        }
        // The input is fully consumed: no case stops early or waits for more.
        EXPECT_EQ(f.in.peek(), EOF) << c.input;
    }
}

TEST(MatrixEntry, ASharedNameIsAcceptedAndTheNewerFound) {
    // Two matrices named A, entered one after the other.
    CalculatorFixture f(typed("A", 1, 1, {"1"}) + typed("A", 1, 1, {"2"}) + "\n");
    MATRIX_ENTER(f.s, f.store());
    ASSERT_EQ(f.store().MAT_COUNT, 2);
    // find returns the newer A, whose value is 2.
    EXPECT_EQ(f.store().MAT_STORE(f.store().find("A"))(1, 1), 2.0);
}

TEST(MatrixEntry, AFullStoreAsksNothing) {
    CalculatorFixture f;
    // Fills the store to MAT_MAX with 1 x 1 matrices.
    for (int k = 1; k <= MAT_MAX; ++k) f.store().append("M", golden_values().view(), 1, 1);
    MATRIX_ENTER(f.s, f.store());
    EXPECT_EQ(count(f.out.str(), "MAXIMUM NUMBER OF MATRICIES ALLREADY EXISTS"), 1);
    // With the store full, the entry never asks for a name.
    EXPECT_EQ(count(f.out.str(), "INPUT THE NAME"), 0);
}

}  // namespace
}  // namespace velta
