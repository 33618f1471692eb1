// Free-format (list-directed) records: the graph file, the fields scratch file, matrix
// rows, set-up files and the values shown in and read back from dialog fields.
// Writing lays items out in fixed columns; reading takes values separated by blanks or
// commas. Records carry no line end here: callers write and read them through record
// files, and every reader strips a trailing CR so that LF and CR LF files read alike.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_text.hpp"

namespace velta {

// ---- writing ----------------------------------------------------------------

// One item as a free-format write lays it out, without the record's leading blank.
std::string free_item(double v);  // 25 columns, 15 significant digits, exponent D+ddd
std::string free_item(float v);   // 15 columns, 6 significant digits, exponent E+dd
std::string free_item(int v);     // 12 columns

// Builds the records of one free-format write. Each record begins with one blank and
// holds at most 80 columns; an item that would pass column 80 starts a new record.
class FreeWriter {
public:
    static constexpr std::size_t record_width = 80;

    FreeWriter& add(double v) { return place(free_item(v)); }
    FreeWriter& add(float v) { return place(free_item(v)); }
    FreeWriter& add(int v) { return place(free_item(v)); }
    // Text stands unchanged, unquoted. A text longer than a record can hold runs on
    // into further records.
    FreeWriter& add(std::string_view text);

    // The records of this write (at least one); the writer is then empty again.
    std::vector<std::string> finish();

private:
    FreeWriter& place(std::string item);
    std::size_t room() const;
    std::vector<std::string> records_;
};

// ---- reading ----------------------------------------------------------------

enum class ReadStatus { ok, error, eof };

// Where one value of a read goes: int, double, float or text. A text target of fixed
// length is padded with blanks or cut to that length, as a Fortran CHARACTER variable.
class FreeTarget {
public:
    FreeTarget(int& v) : kind_(Kind::integer), p_(&v) {}          // NOLINT: targets list
    FreeTarget(double& v) : kind_(Kind::real64), p_(&v) {}        // NOLINT
    FreeTarget(float& v) : kind_(Kind::real32), p_(&v) {}         // NOLINT
    FreeTarget(std::string& s) : kind_(Kind::text), p_(&s) {}     // NOLINT: takes the text as read
    FreeTarget(std::string& s, std::size_t length) : kind_(Kind::text), p_(&s), length_(length) {}
    template <std::size_t N>
    FreeTarget(FixedText<N>& t) : kind_(Kind::text), p_(&t), assign_(&assign_fixed<N>) {}  // NOLINT

    enum class Kind { integer, real64, real32, text };
    Kind kind() const { return kind_; }
    // The double this target stores into, or nullptr for another kind.
    double* real64() const { return kind_ == Kind::real64 ? static_cast<double*>(p_) : nullptr; }
    // Stores a value already checked to fit this target; false when the text does not
    // read as this target's type (numeric targets only).
    bool store(std::string_view value) const;

private:
    template <std::size_t N>
    static void assign_fixed(void* p, std::string_view v) { *static_cast<FixedText<N>*>(p) = v; }

    Kind kind_;
    void* p_;
    std::size_t length_ = std::string::npos;
    void (*assign_)(void*, std::string_view) = nullptr;
};

// One call of read() is one READ statement: it starts on the next record, takes as many
// records as its targets need, and drops the rest of its last record. Blank records are
// skipped. A slash ends the read; a null value (two commas with nothing between, or a
// leading comma) leaves its target unchanged, as does the end of the read for the targets
// after a slash. On error or eof, targets already read keep their new values and the
// others are unchanged.
class FreeReader {
public:
    using Source = std::function<std::optional<std::string>()>;  // next record, or none
    // Puts the next record into its argument; false when there is none. The reader hands
    // it the same string each time, so a source that reuses its storage allocates nothing
    // per record.
    using FillSource = std::function<bool(std::string&)>;
    explicit FreeReader(Source next_record);
    explicit FreeReader(FillSource next_record) : next_(std::move(next_record)) {}

    ReadStatus read(std::initializer_list<FreeTarget> targets);
    ReadStatus read(const std::vector<FreeTarget>& targets);

private:
    FillSource next_;
    std::string record_;  // the record being read
};

// A reader over the lines of a stream (LF or CR LF).
FreeReader free_reader(std::istream& in);
// A reader over records held in memory, taken in order.
FreeReader free_reader(std::vector<std::string> records);

// Reads of one text taken as a single record (an internal file, as dialog fields are
// read). A blank text is eof.
ReadStatus read_free(std::string_view record, std::initializer_list<FreeTarget> targets);
ReadStatus read_int_from(std::string_view record, int& v);
ReadStatus read_double_from(std::string_view record, double& v);
ReadStatus read_text_from(std::string_view record, std::string& s, std::size_t length);

}  // namespace velta
