// Text record files: the output file, the results file, the fields scratch file and
// every data, matrix and set-up file. Records are written with CR LF; reading accepts
// LF or CR LF. A failed write is remembered so that no caller reports success falsely.
// A file opened for reading, or a work file opened for writing, is a regular file (a
// FIFO, device or directory is refused, never waited on); no file is ever opened
// for writing as a FIFO, nor as one of the files the caller says the run holds open;
// and no record read grows past a bound: a file without line ends cannot take the memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace velta {

// Far above any record the program writes or reads (a data record holds a few hundred
// characters); a longer one ends the reading of its file as an unreadable record.
inline constexpr std::size_t MAX_RECORD_LENGTH = std::size_t{1} << 20;

class RecordFile {
public:
    // update: read and write, replaced on open; create_new: write a file that must not
    // exist yet (the open fails when anything has that name).
    enum class Mode { read, write, update, create_new };
    // Why the last open failed.
    using OpenError = velta::OpenError;

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& o) noexcept;
    RecordFile& operator=(RecordFile&& o) noexcept;
    ~RecordFile();

    // Opens path; write and update replace old contents. False when it cannot be opened;
    // for reading, also when it is not a regular file (checked without blocking); for
    // writing, also when it is one of the help texts, a FIFO or a directory (refused at
    // once, never waited on), or one of the `held` files; a device may be written.
    bool open(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held = {});
    // The same for a work file of the program: for writing too only a regular file or
    // a new one; anything else of that name is refused (not_regular).
    bool open_work(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held = {});
    // Opens a work file for write or update as a new file made in place of the old one,
    // which is removed, never truncated: on ext4 a file cut to length zero is forced to
    // disk when next closed, and cutting it again waits for that, once per window. A
    // name held by anything but a regular file, or naming a `held` file, is refused,
    // never removed.
    bool open_anew(const std::filesystem::path& path, Mode mode, std::span<const HeldFile> held = {});
    OpenError open_error() const { return open_error_; }
    // Closes; false when a write failed since opening (or the close itself failed).
    bool close();
    bool is_open() const { return f_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // The open file as the system knows it; nullopt when closed.
    std::optional<FileIdentity> identity() const { return identity_of(f_); }

    // One record: the text, then CR LF.
    bool write_record(std::string_view text);
    // Next record without its line end; nullopt at end of file, and also at a record
    // longer than the bound, which too_long() then reports (nothing more is read).
    std::optional<std::string> read_record();
    // The same into `line`, whose storage is reused; false where the above gives nullopt.
    bool read_record(std::string& line);
    bool too_long() const { return too_long_; }
    // Records returned by read_record since opening or rewinding.
    long records_read() const { return records_read_; }
    // The bound on the length of a record read (MAX_RECORD_LENGTH unless set).
    void limit_record_length(std::size_t n) { max_length_ = n; }
    void rewind();
    bool write_failed() const { return failed_; }
    bool flush();

private:
    bool open_as(const std::filesystem::path& path, Mode mode, bool regular_only, std::span<const HeldFile> held);

    std::FILE* f_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
    OpenError open_error_ = OpenError::none;
    bool too_long_ = false;
    long records_read_ = 0;
    std::size_t max_length_ = MAX_RECORD_LENGTH;

    // Reading takes the file in blocks; records are cut from the block in memory.
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;
    enum class Access { none, read, write };  // the last operation, to position between them
    bool fill_block();
    std::unique_ptr<char[]> block_;
    std::size_t block_pos_ = 0, block_end_ = 0;
    Access last_ = Access::none;
};

// Reads every record of a file (LF or CR LF); nullopt when it cannot be opened or a
// record is longer than MAX_RECORD_LENGTH.
std::optional<std::vector<std::string>> read_all_records(const std::filesystem::path& path);

}  // namespace velta
