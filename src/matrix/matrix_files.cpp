/*
 * Reads and writes matrix files and takes matrices typed by hand, appending each fully read matrix
 * to the calculator's MatrixStore. File records go through a counting wrapper so that a failure
 * can name the record where reading stopped. A header is parsed by fixed columns, then each row is
 * read free-format into a fresh zeroed scratch array, and the matrix is appended only when every
 * row has been read. Writing lays out each stored matrix as a header followed by free-format rows,
 * the layout that read_matrix_records expects. MATRIX_FILE and MATRIX_ENTER drive the dialogs
 * through the Session's prompt lines.
 */
#include "matrix/matrix_files.hpp"

#include <cmath>
#include <optional>

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/paths.hpp"
#include "core/records.hpp"
#include "core/text.hpp"
#include "shell/dialogs.hpp"
#include "shell/user_files.hpp"
#include "shell/windows.hpp"

namespace velta {
namespace {

constexpr std::string_view TITLE = "MATRIX";
constexpr std::string_view ENTRY_ERROR_TITLE = "OOOOOPS";

// Header record: name (A8), rows (I6), columns (I6), from column 1.
constexpr std::size_t NAME_COLS = 8, SIZE_COLS = 6;

struct Header {
    VarName name;
    int rows = 0, cols = 0;
};

// A fixed-column integer field as formatted input reads it: blanks are ignored and an
// all-blank field is 0. Anything but an optional sign and digits is unreadable.
std::optional<int> header_number(std::string_view field) {
    std::string digits;
    for (char c : field)
        if (c != ' ') digits += c;
    std::size_t i = digits.empty() || (digits[0] != '+' && digits[0] != '-') ? 0 : 1;
    // After blanks are dropped, a lone sign is unreadable and an empty field is 0; for example "
    // -12  " gives "-12", i starts at 1, v becomes 12 and the result is -12.
    if (i == digits.size()) return digits.empty() ? std::optional<int>(0) : std::nullopt;
    int v = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
        v = v * 10 + (digits[i] - '0');  // at most six characters: no overflow
    }
    return digits[0] == '-' ? -v : v;
}

std::optional<Header> read_header(std::string_view record) {
    // A short record is padded to 20 columns first so that both size fields can be cut from it.
    const std::string r = pad(record, NAME_COLS + 2 * SIZE_COLS);
    auto rows = header_number(std::string_view(r).substr(NAME_COLS, SIZE_COLS));
    auto cols = header_number(std::string_view(r).substr(NAME_COLS + SIZE_COLS, SIZE_COLS));
    if (!rows || !cols) return std::nullopt;
    return Header{VarName(r.substr(0, NAME_COLS)), *rows, *cols};
}

// Rows 1..rows of `a`, each one free-format read of `cols` values. `a` comes in zeroed,
// so a value that a read leaves unset (a null value, or the values after a slash) is 0,
// never what an earlier matrix left there.
bool read_rows(FreeReader& in, Mat1<double> a, int rows, int cols) {
    std::vector<FreeTarget> targets;
    for (int i = 1; i <= rows; ++i) {
        // One target list is reused: each read fills exactly one row's cols elements, and a failed
        // row fails the whole matrix.
        targets.clear();
        for (int j = 1; j <= cols; ++j) targets.emplace_back(a(i, j));
        if (in.read(targets) != ReadStatus::ok) return false;
    }
    return true;
}

// A matrix typed in takes finite numbers only (a file may hold what a computation gave).
bool finite_rows(Mat1<const double> a, int rows, int cols) {
    // Only the rows x cols block is checked; the rest of the zeroed array is ignored.
    for (int j = 1; j <= cols; ++j)
        for (int i = 1; i <= rows; ++i)
            if (!std::isfinite(a(i, j))) return false;
    return true;
}

void write_file(Session& s, const MatrixStore& store) {
    auto path = ask_save_file(s, work_file(s, "MATRIX.DAT").string(), "open file to save matricies", TITLE);
    // A cancelled chooser writes nothing and shows nothing.
    if (!path) return;
    RecordFile f;
    if (write_matrix_file(s, f, *path, store)) return;
    // An open failure and a failed write or close get different messages.
    if (f.open_error() != RecordFile::OpenError::none)
        show_message(s, TITLE, file_not_written_lines("THE MATRIX FILE CANNOT BE OPENED FOR WRITING:", *path, f.open_error()));
    else
        show_message(s, TITLE, {"THE MATRIX FILE COULD NOT BE WRITTEN", *path});
}

// `too_long`: the reading stopped at a record longer than the bound.
void report_reading(Session& s, const MatrixFileReading& r, bool too_long) {
    const std::string name = trim_right(r.name);
    if (r.end == MatrixFileReading::End::unreadable) {
        const std::string what = r.in_header ? "A HEADER (NAME, ROWS, COLUMNS)" : "MATRIX " + name;
        std::string where;
        // The too-long test comes first, so an over-long record is reported as such and not as a
        // cut-short file.
        if (too_long) where = "RECORD " + std::to_string(r.record) + " IS LONGER THAN " + std::to_string(MAX_RECORD_LENGTH);
        else if (r.cut_short) where = "THE FILE ENDS AFTER RECORD " + std::to_string(r.record - 1);
        else where = "RECORD " + std::to_string(r.record) + " CANNOT BE READ";
        show_message(s, TITLE, {"ERROR IN MATRIX FILE", "READING STOPPED IN " + what + ":", where,
                                r.added == 0 ? "NO MATRIX WAS READ"
                                             : std::to_string(r.added) + " MATRICIES READ BEFORE IT ARE KEPT"});
    } else if (r.end == MatrixFileReading::End::store_full)
        show_message(s, TITLE, {"MAXIMUM NUMBER OF MATRICIES ALLREADY EXISTS",
                                "MATRIX " + name + " AND THOSE AFTER IT ARE NOT READ"});
    else if (r.end == MatrixFileReading::End::bad_size)
        show_message(s, TITLE, {"MATRIX " + name + " IS " + std::to_string(r.rows) + "x" +
                                    std::to_string(r.cols) + "; MAX SIZE=15x15",
                                "IT AND THE MATRICIES AFTER IT ARE NOT READ"});
}

// False when the file cannot be opened: the menu comes again.
bool read_file(Session& s, MatrixStore& store) {
    // Returning true when the chooser is cancelled makes MATRIX_FILE return instead of showing its
    // menu again.
    auto path = ask_file_name(s, work_file(s, "JOHANSEN.MAT").string(), "open matrix file", FileChooser::open);
    if (!path) return true;
    RecordFile f;
    if (!f.open(*path, RecordFile::Mode::read)) {
        auto lines = file_not_opened_lines(*path, f.open_error(), "");
        lines.insert(lines.begin(), "THE MATRIX FILE CANNOT BE OPENED");
        show_message(s, TITLE, lines);
        return false;
    }
    const MatrixFileReading r = read_matrix_records([&f] { return f.read_record(); }, store);
    // f.too_long() tells the report whether the stop came at a record over the length bound.
    report_reading(s, r, f.too_long());
    return true;
}

}  // namespace

std::vector<std::string> matrix_file_records(std::string_view name, Mat1<const double> a, int rows,
                                             int cols) {
    std::vector<std::string> out{
        Rec().A(NAME_COLS, pad(name, NAME_COLS)).I(SIZE_COLS, rows).I(SIZE_COLS, cols).str()};
    for (int i = 1; i <= rows; ++i) {
        // Each row gets its own writer, so every row starts on a new record and may run over
        // several.
        FreeWriter w;
        for (int j = 1; j <= cols; ++j) w.add(a(i, j));
        for (auto& r : w.finish()) out.push_back(std::move(r));
    }
    return out;
}

bool write_matrix_file(Session& s, RecordFile& f, const std::filesystem::path& path, const MatrixStore& store) {
    if (!open_user_file(s, f, path)) return false;
    for (int k = 1; k <= store.MAT_COUNT; ++k)
        for (const auto& r : matrix_file_records(store.MAT_NAMES(k), store.MAT_STORE(k).view(), store.rows(k),
                                                 store.cols(k)))
            f.write_record(r);
    // The result of close decides success, so a failure at close is reported like a failed write.
    return f.close();
}

MatrixFileReading read_matrix_records(const MatrixRecordSource& next, MatrixStore& store) {
    using End = MatrixFileReading::End;
    MatrixFileReading result;
    long taken = 0;  // records handed out so far
    bool ended = false;
    // taken counts the records delivered, including row records read through rows_in, and ended is
    // set once the source gives nullopt.
    const MatrixRecordSource counted = [&]() -> std::optional<std::string> {
        auto r = next();
        if (r) ++taken;
        else ended = true;
        return r;
    };
    FreeReader rows_in(counted);
    const auto unreadable = [&](bool in_header) {
        result.end = End::unreadable;
        result.in_header = in_header;
        // When the records ran out, the stop is one past the last record: a 2x2 header at record
        // 1, one row record and then the end give taken 2 and record 3, reported as "ENDS AFTER
        // RECORD 2".
        result.record = ended ? taken + 1 : taken;
        result.cut_short = ended;
        return result;
    };
    for (;;) {
        std::optional<std::string> header;
        // Blank records where a header is due are skipped; running out of records here is a clean
        // end, leaving end as complete.
        while ((header = counted()) && is_blank(*header)) {}
        if (!header) return result;
        auto h = read_header(*header);
        if (!h) {
            result.name.clear();
            return unreadable(true);
        }
        result.name = h->name.str();
        result.rows = h->rows;
        result.cols = h->cols;
        // The store is tested only after a header has been read, so a full store is reported only
        // when another matrix actually follows.
        if (store.full()) {
            result.end = End::store_full;
            return result;
        }
        if (!storable_size(h->rows) || !storable_size(h->cols)) {
            result.end = End::bad_size;
            return result;
        }
        // A new zeroed array for each matrix keeps values that a read leaves unset at 0.
        Array2<double> m(MAT_MAX, MAT_MAX, 0.0);
        if (!read_rows(rows_in, m.view(), h->rows, h->cols)) return unreadable(false);
        // The matrix is appended only here, after every row has been read; a failure before this
        // point drops it and keeps the earlier matrices.
        store.append(h->name, m.view(), h->rows, h->cols);
        ++result.added;
    }
}

MatrixFileReading read_matrix_records(const std::vector<std::string>& records, MatrixStore& store) {
    std::size_t at = 0;
    return read_matrix_records(
        [&]() -> std::optional<std::string> {
            if (at >= records.size()) return std::nullopt;
            return records[at++];
        },
        store);
}

void MATRIX_FILE(Session& s, MatrixStore& store) {
    for (;;) {
        s.PROMPT_LINES(1) = "READ A MATRIX FILE";
        s.PROMPT_LINES(2) = "WRITE A MATRIX FILE";
        int choice = 1;  // Cancel (0) and OK with nothing chosen read
        CHOOSE_LINE(s, 2, choice, TITLE);
        // Choice 2 writes and returns; any other choice reads.
        if (choice == 2) {
            write_file(s, store);
            return;
        }
        // A file that cannot be opened brings the menu back.
        if (read_file(s, store)) return;
    }
}

void MATRIX_ENTER(Session& s, MatrixStore& store) {
    for (;;) {
        // The store is tested on each pass, so entry stops as soon as the store fills.
        if (store.full()) {
            show_message(s, TITLE, {"MAXIMUM NUMBER OF MATRICIES ALLREADY EXISTS"});
            return;
        }
        VarName name;
        s.PROMPT_LINES(1) = "INPUT THE NAME OF THE NEW MATRIX";
        s.PROMPT_LINES(2) = "  <RETURN> FOR MATRIX MENU";
        ASK_TEXT(s, TITLE, 2, name);
        if (name.blank()) return;

        int rows = 0, cols = 0;
        s.PROMPT_LINES(1) = "FIRST DEFINE THE SIZE OF THE MATRIX";
        s.PROMPT_LINES(2) = "HOW MANY ROWS ARE THERE";
        ASK_INTEGER(s, TITLE, 2, rows);
        s.PROMPT_LINES(2) = "HOW MANY COLUMNS ARE THEIR";
        ASK_INTEGER(s, TITLE, 2, cols);
        // A bad size abandons this matrix only; the loop then asks for a new name.
        if (!storable_size(rows) || !storable_size(cols)) {
            show_message(s, ENTRY_ERROR_TITLE, {"A MATRIX HAS 1 TO 15 ROWS AND 1 TO 15 COLUMNS",
                                                "OPERATION ABANDONED"});
            continue;
        }

        s.PROMPT_LINES(1) = "NOW INPUT THE MATRIX ROW BY ROW";
        ASK_FIELDS_TO_SCRATCH(s, TITLE, 1, rows);
        Array2<double> m(MAT_MAX, MAT_MAX, 0.0);
        FreeReader typed([&s] { return s.fields.read_record(); });
        // A row that cannot be read, or any value that is not finite, rejects the whole matrix,
        // and the loop asks again.
        if (!read_rows(typed, m.view(), rows, cols) || !finite_rows(m.view(), rows, cols)) {
            show_message(s, ENTRY_ERROR_TITLE, {"ERROR IN ENTERING MATRIX", "OPERATION ABANDONED"});
            continue;
        }
        store.append(name, m.view(), rows, cols);
    }
}

}  // namespace velta
