// Text record files: the output file, the results file, the fields scratch file and
// every data, matrix and set-up file. Records are written with CR LF; reading accepts
// LF or CR LF. A failed write is remembered so that no caller reports success falsely.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

class RecordFile {
public:
    enum class Mode { read, write, update };  // update: read and write, replaced on open

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& o) noexcept;
    RecordFile& operator=(RecordFile&& o) noexcept;
    ~RecordFile();

    // Opens path; write and update replace old contents. False when it cannot be opened.
    bool open(const std::filesystem::path& path, Mode mode);
    // Closes; false when a write failed since opening (or the close itself failed).
    bool close();
    bool is_open() const { return f_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // One record: the text, then CR LF.
    bool write_record(std::string_view text);
    // Next record without its line end; nullopt at end of file.
    std::optional<std::string> read_record();
    void rewind();
    bool write_failed() const { return failed_; }
    bool flush();

private:
    std::FILE* f_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
};

// Reads every record of a file (LF or CR LF); nullopt when it cannot be opened.
std::optional<std::vector<std::string>> read_all_records(const std::filesystem::path& path);

}  // namespace velta
