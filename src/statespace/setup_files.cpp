/*
 * Reads, writes and checks the set-up files. read_records loads a whole file within size bounds,
 * then parse_set_kal and parse_kal_matrix walk its records through one Cursor, mixing free-format
 * reads with fixed-column fields, and stop at the first problem with a KalFault naming file,
 * record and reason. read_kal_matrices parses the seven matrix files in parameter order, sized by
 * SET.KAL's counts, and resolves each variable name to a data column. check_squared_error_columns
 * tests the squared-error option against the session, and the writing helpers produce the records
 * these readers take back.
 */
#include "statespace/setup_files.hpp"

#include "core/edit.hpp"
#include "core/freefmt.hpp"
#include "core/records.hpp"
#include "core/text.hpp"
#include "shell/int_field.hpp"
#include "shell/var_lists.hpp"

namespace velta {

namespace {

struct FileInfo {
    std::string_view name;
    char letter;
};
// Entries follow KalFile's enumerator order, because kal_file_name and kal_letter index the table
// with index_of.
constexpr std::array<FileInfo, KAL_FILES> FILES = {{
    {"Z.KAL", 'Z'}, {"D.KAL", 'D'}, {"T.KAL", 'T'}, {"R.KAL", 'R'}, {"Q.KAL", 'Q'}, {"W.KAL", 'W'}, {"X.KAL", 'X'},
}};

// The records of one file taken in order, counting what has been taken so that a fault
// names its record. Free-format reads and fixed-field reads share it.
class Cursor {
public:
    explicit Cursor(const std::vector<std::string>& records) : records_(records) {}
    // A FreeReader built by reader() pulls from this same position, so the count covers
    // free-format and fixed-field reads alike.
    std::optional<std::string> take() {
        if (next_ >= records_.size()) return std::nullopt;
        return records_[next_++];
    }
    // After a take, this is the number, counting from 1, of the record just taken.
    int taken() const { return static_cast<int>(next_); }
    FreeReader reader() {
        return FreeReader([this] { return take(); });
    }
    // The first non-blank record not yet taken (0 when none).
    int first_unread_nonblank() const {
        for (std::size_t i = next_; i < records_.size(); ++i)
            if (records_[i].find_first_not_of(" \t") != std::string::npos) return static_cast<int>(i + 1);
        return 0;
    }

private:
    const std::vector<std::string>& records_;
    std::size_t next_ = 0;
};

KalFault fault_at(std::string_view file, int record, std::string reason) {
    return KalFault{std::string(file), record, std::move(reason), {}};
}

// The fault of a free-format read that did not complete.
KalFault read_fault(std::string_view file, const Cursor& c, ReadStatus st) {
    // At the end of the records the fault points past the last one taken, such as record 6 of a
    // five-record file; otherwise it points at the record whose value did not read.
    if (st == ReadStatus::eof) return fault_at(file, c.taken() + 1, "MISSING: THE FILE ENDS TOO EARLY");
    return fault_at(file, c.taken(), "UNREADABLE VALUE");
}

std::string range_text(std::string_view what, int lo, int hi) {
    return std::string(what) + " MUST LIE BETWEEN " + std::to_string(lo) + " AND " + std::to_string(hi);
}

// A header (I4,A40): the count in columns 1-4 and the title in the next 40.
std::optional<KalFault> read_header(std::string_view file, Cursor& c, int& count, FixedText<40>& title) {
    auto rec = c.take();
    if (!rec) return fault_at(file, c.taken() + 1, "MISSING: THE FILE ENDS TOO EARLY");
    // Padding to 44 lets a short record read with a blank title: "   2" gives a count of 2.
    const std::string r = pad(*rec, 44);
    auto n = read_int_field(std::string_view(r).substr(0, 4));
    if (!n) return fault_at(file, c.taken(), "UNREADABLE COUNT IN COLUMNS 1-4");
    // The same bound, KAL_MAX_PAR, holds for the maximized list and the variables list.
    if (*n < 0 || *n > KAL_MAX_PAR) return fault_at(file, c.taken(), range_text("THE COUNT", 0, KAL_MAX_PAR));
    count = *n;
    title = std::string_view(r).substr(4, 40);
    return std::nullopt;
}

std::optional<KalFault> check_position(std::string_view file, int record, KalPosition p, int rows, int cols) {
    // Positions count from 1, so a 0 or negative row or column is refused just like one beyond the
    // matrix.
    if (p.row >= 1 && p.row <= rows && p.col >= 1 && p.col <= cols) return std::nullopt;
    return fault_at(file, record,
                    Rec().text("(").I(0, p.row).text(",").I(0, p.col).text(") IS OUTSIDE THE").I(3, rows).text(" BY")
                        .I(3, cols).text(" MATRIX").str());
}

}  // namespace

std::string_view kal_file_name(KalFile f) { return FILES[index_of(f)].name; }
char kal_letter(KalFile f) { return FILES[index_of(f)].letter; }
bool kal_has_variables(KalFile f) { return f == KalFile::Z || f == KalFile::X; }

int kal_rows(KalFile f, int N, int M, int NX) {
    switch (f) {
        // Z is N by M, D N by NX, W N by N, T and Q M by M, R M by NX and X NX by 1; with N = 2, M
        // = 3 and NX = 1, R is 3 by 1.
        case KalFile::Z: case KalFile::D: case KalFile::W: return N;
        case KalFile::T: case KalFile::R: case KalFile::Q: return M;
        case KalFile::X: return NX;
    }
    // Reached only for a value outside the seven enumerators.
    return 0;
}

int kal_cols(KalFile f, int N, int M, int NX) {
    switch (f) {
        case KalFile::Z: case KalFile::T: case KalFile::Q: return M;
        case KalFile::D: case KalFile::R: return NX;
        case KalFile::W: return N;
        case KalFile::X: return 1;
    }
    return 0;
}

// ---- writing ----------------------------------------------------------------------

std::vector<std::string> kal_int_records(std::initializer_list<int> values) {
    FreeWriter w;
    for (int v : values) w.add(v);
    return w.finish();
}

std::vector<std::string> kal_row_records(std::span<const double> row) {
    FreeWriter w;
    for (double v : row) w.add(v);
    return w.finish();
}

std::string kal_name_record(const VarName& name) { return name.str(); }

std::string kal_header_record(int count, std::string_view title) {
    // The count fills columns 1-4 and the title is padded to 40, the layout read_header takes
    // back.
    return Rec().I(4, count).text(pad(title, 40)).str();
}

std::string kal_variable_record(int row, int col, const VarName& name) {
    // Row and column take four columns each and the name starts in column 9, where
    // parse_kal_matrix looks for them.
    return Rec().I(4, row).I(4, col).text(name.str()).str();
}

// ---- reading ----------------------------------------------------------------------

std::vector<std::string> kal_fault_lines(const KalFault& f) {
    std::vector<std::string> lines;
    // A fault with no heading of its own gets the generic one; a record of 0 marks a fault about
    // the whole file, so no record number is shown.
    lines.push_back(f.heading.empty() ? "ERROR IN DATA FILE " + f.file : f.heading);
    if (f.record > 0) lines.push_back("RECORD " + edit_I(f.record, 0) + ": " + f.reason);
    else lines.push_back(f.reason);
    return lines;
}

namespace {

struct FileRecords {
    std::optional<KalFault> fault;
    bool missing = false;  // the fault is that no file has the name
    std::vector<std::string> records;
};

// A whole set-up file, within bounds: a regular file of at most KAL_MAX_RECORDS
// records, none longer than KAL_MAX_RECORD characters.
FileRecords read_records(const std::filesystem::path& dir, std::string_view file) {
    FileRecords out;
    RecordFile f;
    f.limit_record_length(KAL_MAX_RECORD);
    if (!f.open(dir / file, RecordFile::Mode::read)) {
        out.missing = f.open_error() == RecordFile::OpenError::not_found;
        // Only a name that is not found counts as missing; read_set_kal turns that into its
        // missing outcome and any other open failure into a refusal.
        out.fault = fault_at(file, 0, out.missing ? "THE FILE IS NOT FOUND"
                                      : f.open_error() == RecordFile::OpenError::not_regular
                                          ? "NOT A REGULAR FILE (A FIFO, DEVICE OR DIRECTORY)"
                                          : "THE FILE CANNOT BE READ");
        return out;
    }
    while (auto r = f.read_record()) {
        // The check runs before each append, so exactly KAL_MAX_RECORDS records pass and one more
        // is refused.
        if (out.records.size() == KAL_MAX_RECORDS) {
            out.fault = fault_at(file, 0, "MORE THAN " + std::to_string(KAL_MAX_RECORDS) + " RECORDS");
            return out;
        }
        out.records.push_back(std::move(*r));
    }
    // The over-long record is the one after those read in full.
    if (f.too_long())
        out.fault = fault_at(file, static_cast<int>(f.records_read()) + 1,
                             "LONGER THAN " + std::to_string(KAL_MAX_RECORD) + " CHARACTERS");
    return out;
}

}  // namespace

SetKalReading parse_set_kal(const std::vector<std::string>& records) {
    SetKalReading out;
    SetKal& k = out.set;
    Cursor c(records);
    FreeReader r = c.reader();
    // When the dates or the counts do not read, the reading returns with its default outcome and
    // no fault.
    if (r.read({k.first_date, k.last_date}) != ReadStatus::ok) return out;
    k.dates_record = c.taken();
    if (r.read({k.N, k.M, k.NX}) != ReadStatus::ok) return out;

    // refuse sets both the outcome and the fault and returns the reading, so each check can return
    // its result directly.
    auto refuse = [&](std::string reason, int record) {
        out.outcome = SetKalReading::Outcome::refused;
        out.fault = fault_at(SET_KAL, record, std::move(reason));
        return out;
    };
    if (k.N < 1 || k.N > KAL_MAX_OBSERVED) return refuse(range_text("N", 1, KAL_MAX_OBSERVED), c.taken());
    if (k.M < 1 || k.M > KAL_MAX_STATES) return refuse(range_text("M", 1, KAL_MAX_STATES), c.taken());
    if (k.NX < 0 || k.NX > KAL_MAX_EXOGENOUS) return refuse(range_text("Q", 0, KAL_MAX_EXOGENOUS), c.taken());

    for (int i = 1; i <= k.N; ++i) {
        auto rec = c.take();
        if (!rec) return out;  // unreadable: the question comes again
        // Each observed name is a whole record taken straight from the cursor and cut to its first
        // 8 characters.
        k.observed.emplace_back(std::string_view(*rec).substr(0, std::min<std::size_t>(rec->size(), 8)));
    }

    int flag = 0;
    // A missing or unreadable flag counts as 0, while flag_record still notes where the read
    // stopped.
    k.flag_read = r.read({flag}) == ReadStatus::ok;
    k.flag_record = c.taken();
    k.flag = k.flag_read ? flag : 0;
    if (k.flag == 1) {
        for (int i = 1; i <= k.N; ++i) {
            auto rec = c.take();
            // With flag 1, one name per observed variable must follow; an early end or a blank
            // name is refused at the record concerned.
            if (!rec) return refuse("NAME OF SQUARED-ERROR COLUMN MISSING", c.taken() + 1);
            VarName name(std::string_view(*rec).substr(0, std::min<std::size_t>(rec->size(), 8)));
            if (name.blank()) return refuse("BLANK NAME OF A SQUARED-ERROR COLUMN", c.taken());
            k.garch_names.push_back(name);
            k.garch_name_records.push_back(c.taken());
        }
    }
    out.outcome = SetKalReading::Outcome::ok;
    return out;
}

SetKalReading read_set_kal(const std::filesystem::path& dir) {
    FileRecords r = read_records(dir, SET_KAL);
    if (r.fault) {
        SetKalReading out;
        out.outcome = r.missing ? SetKalReading::Outcome::missing : SetKalReading::Outcome::refused;
        out.fault = *r.fault;
        return out;
    }
    return parse_set_kal(r.records);
}

KalMatrixReading parse_kal_matrix(KalFile f, const std::vector<std::string>& records, int N, int M, int NX) {
    KalMatrixReading out;
    KalMatrixSetup& m = out.matrix;
    const std::string_view file = kal_file_name(f);
    m.rows = kal_rows(f, N, M, NX);
    m.cols = kal_cols(f, N, M, NX);
    // Every element starts at 0 before the row reads fill it.
    m.values.assign(static_cast<std::size_t>(m.rows * m.cols), 0.0);

    Cursor c(records);
    FreeReader reader = c.reader();
    // Rows section: one free-format read per row; a row of no values is one record.
    std::vector<double> row(static_cast<std::size_t>(m.cols));
    for (int i = 1; i <= m.rows; ++i) {
        std::fill(row.begin(), row.end(), 0.0);  // values a slash or null leaves out are 0
        std::vector<FreeTarget> targets(row.begin(), row.end());
        if (ReadStatus st = reader.read(targets); st != ReadStatus::ok) {
            out.fault = read_fault(file, c, st);
            return out;
        }
        // Values go in by columns, so in a 3-row matrix element (2, 3) lands at index 1 + 2*3 = 7.
        for (int j = 1; j <= m.cols; ++j) m.value(i, j) = row[static_cast<std::size_t>(j - 1)];
    }

    int n = 0;
    if (auto fault = read_header(file, c, n, m.max_title)) {
        out.fault = fault;
        return out;
    }
    for (int j = 1; j <= n; ++j) {
        KalPosition p;
        if (ReadStatus st = reader.read({p.row, p.col}); st != ReadStatus::ok) {
            out.fault = read_fault(file, c, st);
            return out;
        }
        // Each position is checked against the matrix size as soon as it is read, and the fault
        // points at the record just taken.
        if ((out.fault = check_position(file, c.taken(), p, m.rows, m.cols))) return out;
        m.maximized.push_back(p);
    }

    if (kal_has_variables(f)) {
        int v = 0;
        if (auto fault = read_header(file, c, v, m.var_title)) {
            out.fault = fault;
            return out;
        }
        for (int j = 1; j <= v; ++j) {
            auto rec = c.take();
            if (!rec) {
                out.fault = fault_at(file, c.taken() + 1, "MISSING: THE FILE ENDS TOO EARLY");
                return out;
            }
            // Row is in columns 1-4, column in 5-8 and name in 9-16; padding to 16 lets a short
            // record read with a blank name.
            const std::string r = pad(*rec, 16);
            auto row = read_int_field(std::string_view(r).substr(0, 4));
            auto col = read_int_field(std::string_view(r).substr(4, 4));
            if (!row || !col) {
                out.fault = fault_at(file, c.taken(), "UNREADABLE ROW OR COLUMN IN COLUMNS 1-8");
                return out;
            }
            // The data column stays 0 here; read_kal_matrices fills it by name.
            KalVariableElement e{{*row, *col}, VarName(std::string_view(r).substr(8, 8)), 0, c.taken()};
            if ((out.fault = check_position(file, c.taken(), e.at, m.rows, m.cols))) return out;
            m.variables.push_back(e);
        }
    }
    // A record left over means the lists were shifted (a blank line before a header
    // reads as a count of 0): refuse it rather than drop elements silently.
    if (int extra = c.first_unread_nonblank())
        out.fault = fault_at(file, extra, "UNEXPECTED RECORD AFTER THE LISTS");
    return out;
}

KalSetupReading read_kal_matrices(const std::filesystem::path& dir, const SetKal& set, Vec1<const VarName> names) {
    KalSetupReading out;
    // total counts maximized elements over every file parsed so far, so KAL_MAX_PAR binds all
    // seven files together.
    int total = 0;
    for (KalFile f : PARAMETER_ORDER) {
        const std::string_view file = kal_file_name(f);
        FileRecords r = read_records(dir, file);
        if ((out.fault = r.fault)) return out;
        KalMatrixReading m = parse_kal_matrix(f, r.records, set.N, set.M, set.NX);
        if ((out.fault = m.fault)) return out;

        // Record of the j-th maximized element: after the rows and the header.
        total += static_cast<int>(m.matrix.maximized.size());
        // The fault names the file that took the total past the limit.
        if (total > KAL_MAX_PAR) {
            out.fault = fault_at(file, 0, "MORE THAN " + std::to_string(KAL_MAX_PAR) +
                                              " ELEMENTS TO BE MAXIMIZED IN ALL FILES");
            return out;
        }
        for (KalVariableElement& e : m.matrix.variables) {
            // A return of 0 means no match among the first MAXVAR names, which refuses the set-up
            // under a heading of its own.
            e.column = find_name(names, e.name.str(), MAXVAR);
            if (e.column == 0) {
                out.fault = KalFault{std::string(file), e.record, "NO VARIABLE NAMED \"" + e.name.trimmed() + "\"",
                                     "VARIABLE IN DATA FILE " + std::string(file) + " NOT FOUND"};
                return out;
            }
        }
        // A matrix is stored only after it has parsed and its names have resolved, and the SET.KAL
        // part is stored only once all seven files pass.
        out.setup[f] = std::move(m.matrix);
    }
    out.setup.set = set;
    return out;
}

std::optional<KalFault> check_squared_error_columns(const Session& s, const SetKal& set, int NF) {
    if (set.flag <= 0) return std::nullopt;
    const int flag_record = set.flag_record;
    // The GARCH option takes exactly one observed variable and at least two exogenous ones.
    if (set.flag == 1 && (set.N != 1 || set.NX < 2))
        return fault_at(SET_KAL, flag_record, "THE GARCH OPTION NEEDS N = 1 AND Q AT LEAST 2");
    // The N squared-error columns must fit after the NVAR columns in use and stay below CNST_COL.
    if (s.NVAR + set.N >= CNST_COL)
        return fault_at(SET_KAL, flag_record,
                        "NO ROOM FOR " + std::to_string(set.N) + " SQUARED-ERROR COLUMNS BELOW 80");
    // The sample must end by observation MAXOBS - 1, and the fault points at the dates record.
    if (NF > MAXOBS - 1)
        return fault_at(SET_KAL, set.dates_record, "SQUARED ERRORS NEED A SAMPLE ENDING BY OBS " + std::to_string(MAXOBS - 1));
    // Names given for the squared-error columns must not already be variables; the fault points at
    // that name's record.
    for (std::size_t i = 0; i < set.garch_names.size(); ++i)
        if (find_variable(s, set.garch_names[i].str(), MAXVAR) != 0)
            return fault_at(SET_KAL, set.garch_name_records[i],
                            std::string("\"") + set.garch_names[i].trimmed() + "\" IS ALREADY A VARIABLE");
    return std::nullopt;
}

}  // namespace velta
