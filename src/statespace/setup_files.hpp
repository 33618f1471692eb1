// The one reader and the one writer of the state-space set-up files ("SET.KAL" and the
// seven matrix files). The reader takes a whole file, checks every count, position and
// name against the model's limits before anything is used, and reports the first fault
// with its file and record; it never changes the session. The writer builds records;
// the set-up dialogs decide when to write them.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "statespace/setup.hpp"

namespace velta {

// ---- writing ----------------------------------------------------------------------

// Integers as one free-format write (records 1, 2 and the flag of "SET.KAL", the
// maximized lists).
std::vector<std::string> kal_int_records(std::initializer_list<int> values);
// One matrix row as one free-format write: three values a record.
std::vector<std::string> kal_row_records(std::span<const double> row);
// A name record (A8).
std::string kal_name_record(const VarName& name);
// A list header (I4,A40).
std::string kal_header_record(int count, std::string_view title);
// An element set as a variable (I4,I4,A8).
std::string kal_variable_record(int row, int col, const VarName& name);
// What a field of four columns holds; a row or column outside would be written as
// asterisks.
inline constexpr int KAL_FIELD_MIN = -999, KAL_FIELD_MAX = 9999;

// ---- reading ----------------------------------------------------------------------

// Bounds of what a reader takes in: a set-up file is small text.
inline constexpr std::size_t KAL_MAX_RECORDS = 10000;
inline constexpr std::size_t KAL_MAX_RECORD = 4096;

// Why a file was refused. record 0: the file as a whole.
struct KalFault {
    std::string file;
    int record = 0;
    std::string reason;
    std::string heading;  // the first message line when not "ERROR IN DATA FILE <file>"
};
// The lines of the message that shows a fault (each within 60 characters).
std::vector<std::string> kal_fault_lines(const KalFault& f);
inline constexpr std::string_view KAL_FAULT_TITLE = "OOOOOPS";

struct SetKalReading {
    // missing: no file of that name; unreadable: a record up to the last observed name
    // unreadable; refused: a file that cannot be taken in (not a regular file, past the
    // bounds) or that is outside what a model may be.
    enum class Outcome { ok, missing, unreadable, refused } outcome = Outcome::unreadable;
    SetKal set;
    KalFault fault;
};
SetKalReading parse_set_kal(const std::vector<std::string>& records);
SetKalReading read_set_kal(const std::filesystem::path& dir);

struct KalMatrixReading {
    std::optional<KalFault> fault;
    KalMatrixSetup matrix;
};
// One matrix file of a model of N, M and NX. Names of a variables list are not looked
// up here.
KalMatrixReading parse_kal_matrix(KalFile f, const std::vector<std::string>& records, int N, int M, int NX);

struct KalSetupReading {
    std::optional<KalFault> fault;
    KalSetup setup;
};
// The seven matrix files of the model that `set` describes, in parameter order, with
// at most KAL_MAX_PAR elements to be maximized in all and every variable name found in
// `names` (columns 1..80, the highest-numbered match).
KalSetupReading read_kal_matrices(const std::filesystem::path& dir, const SetKal& set,
                                  Vec1<const VarName> names);

// The squared-error columns that a flag above 0 reserves after NVAR: checked before
// anything is reserved. NF is the last observation of the sample.
std::optional<KalFault> check_squared_error_columns(const Session& s, const SetKal& set, int NF);

}  // namespace velta
