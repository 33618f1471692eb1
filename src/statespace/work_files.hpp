// Direct-access work files of fixed-length binary records ("TEMPREG.1" of 240 bytes,
// "TEMPREG.2" of 7200): record n (from 1) lies at byte (n - 1) x length. Opening
// creates a missing file and keeps an existing one's records.
#pragma once

#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "core/records.hpp"

namespace velta {

inline constexpr std::size_t TEMPREG1_RECORD = 240;   // 30 doubles
inline constexpr std::size_t TEMPREG2_RECORD = 7200;  // 900 doubles

class DirectAccessFile {
public:
    DirectAccessFile() = default;
    DirectAccessFile(const DirectAccessFile&) = delete;
    DirectAccessFile& operator=(const DirectAccessFile&) = delete;
    ~DirectAccessFile() { close(); }

    // False when the file cannot be opened or created, or is not a regular file (never
    // waited on), or is one of the `held` files; open_error() says why. `empty`: an
    // existing file loses its records.
    bool open(const std::filesystem::path& path, std::size_t record_length, bool empty = false,
              std::span<const HeldFile> held = {});
    RecordFile::OpenError open_error() const { return error_; }
    void close();
    bool is_open() const { return f_ != nullptr; }
    // The open file as the system knows it; nullopt when closed.
    std::optional<FileIdentity> identity() const { return identity_of(f_); }
    std::size_t record_length() const { return length_; }

    // Writes record n from `values` (at most one record's worth; the rest of the
    // record is zero bytes). False on failure.
    bool write(long n, std::span<const double> values);
    // Reads record n into `values` (at most one record's worth). False when the record
    // lies beyond the end of the file or cannot be read.
    bool read(long n, std::span<double> values);

private:
    std::FILE* f_ = nullptr;
    std::size_t length_ = 0;
    RecordFile::OpenError error_ = RecordFile::OpenError::none;
    std::vector<unsigned char> record_;  // one record, reused
};

}  // namespace velta
