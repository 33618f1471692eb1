// Matrix files ("MATRIX.DAT", "JOHANSEN.MAT") and matrices typed by hand, both filling
// the calculator's store. A matrix file is a sequence of matrices, each a header record
// (name in columns 1-8, rows in 9-14, columns in 15-20) followed by its rows, each row
// one free-format write (three values to a record). No count, heading or end marker.
// Nothing here writes outside the store's 15 positions of 15 x 15.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.hpp"
#include "core/session.hpp"
#include "matrix/calculator_store.hpp"

namespace velta {

// The records of one matrix in a matrix file: its header, then rows 1..rows of a's
// elements (i, 1..cols). Any writer of a matrix file lays its matrices out this way.
std::vector<std::string> matrix_file_records(std::string_view name, Mat1<const double> a, int rows,
                                             int cols);

// Writes every stored matrix, in store order, to a file the user named, opened through
// `f`; an empty store gives an empty file. False when the file cannot be opened
// (f.open_error() says why) or a write fails.
bool write_matrix_file(Session& s, RecordFile& f, const std::filesystem::path& path, const MatrixStore& store);

// How a reading of a matrix file ended.
struct MatrixFileReading {
    enum class End {
        complete,    // the end of the file after a whole matrix (or blank records)
        unreadable,  // a header or row that cannot be read, or a file cut short
        store_full,  // another matrix follows, but the store holds 15
        bad_size,    // a header with rows or columns outside 1..15
    };
    End end = End::complete;
    int added = 0;
    std::string name;   // the header that ended it (store_full, bad_size) or the matrix under way
    bool in_header = false;  // unreadable: the record is where a header was due
    int rows = 0, cols = 0;
    long record = 0;    // unreadable: the record where reading stopped (1 = the first),
                        // one past the last when the file is cut short
    bool cut_short = false;  // unreadable: the records ended (or the source stopped)
};

// The next record of a matrix file, or nullopt at its end.
using MatrixRecordSource = std::function<std::optional<std::string>()>;

// Appends the matrices of the records to the store. A matrix is stored only when its
// header and every row have been read; the one under way at the end is dropped, and
// those before it stay. Blank records where a header is due are passed over.
MatrixFileReading read_matrix_records(const MatrixRecordSource& next, MatrixStore& store);
MatrixFileReading read_matrix_records(const std::vector<std::string>& records, MatrixStore& store);

// "READ OR WRITE MATRICIES": reads a matrix file into the store, or writes the store to
// one. Cancelling a chooser abandons the reading or writing.
void MATRIX_FILE(Session& s, MatrixStore& store);

// "ENTER MATRICIES BY HAND": matrices typed row by row until a blank name or a full store.
void MATRIX_ENTER(Session& s, MatrixStore& store);

}  // namespace velta
